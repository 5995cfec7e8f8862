#pragma once
// The checked codes of the program settings (Provexa.conf): passwords the program only checks,
// kept there as Argon2id hashes (the masters of the authorisation dialogs and of the company
// chooser, the maintenance password, and any such code a later version adds). The shipped
// values are the same on every installation: the administrator replaces each with the
// command "provexa --clave <Seccion/Clave>", and an administrator's login warns while any
// shipped value is still in place.

#include <QString>
#include <QStringList>
#include <functional>

class QTextStream;

namespace provexa {

// Whether a setting holds a checked code: its value (the folder's, or the shipped one) is an
// Argon2id hash, or empty (a code not set yet). Cipher keys, logins and numbers are not.
bool EsClaveVerificada(const QString& clave);

// Every checked code of the settings.
QStringList ClavesVerificadas();

// The checked codes that still hold the value the program ships.
QStringList ClavesDeFabrica();

// Writes the hash of `valor` as the checked code `clave`. A master is accepted in any letter
// case, so its hash is of the upper-case text; the users' codes (section "Usuarios"), the
// receipt window's mode passwords (section "Recibos") and the database initialisation's
// password (section "Administracion") are checked exactly as typed. False with the reason in *error when the key is no checked code or
// the value is empty.
bool FijaClaveVerificada(const QString& clave, const QString& valor, QString* error = nullptr);

// Whether the code holds a value of the administrator's own (not the shipped one, not empty).
bool ClaveFijadaPorAdministrador(const QString& clave);
// Whether `valor`, typed as the code is checked, is its current value.
bool CompruebaClaveVerificada(const QString& clave, const QString& valor);

// The command "--clave <Seccion/Clave>": when the code holds a value the administrator set,
// first asks for it; then asks for the new value twice through `lee` (given the prompt; it
// reads without echo on a terminal) and writes its hash into Provexa.conf. Every change, and
// every refusal for a wrong current value, goes to the program log (the code's name and the
// system user, never a value). Says what happened on `salida`; the program's exit code: 0
// written, 1 not written (wrong current value, the entries differ, the value is empty, the
// file could not be written), 2 no such code.
int ComandoClave(const QString& clave, const std::function<QString(const QString& indicacion)>& lee,
                 QTextStream& salida);

// One line of the command's input: shows `indicacion` on `error`, then reads from `descriptor`
// up to the line's end, without echo on a terminal. Each call takes exactly one line, so two
// lines piped into the command answer its two questions.
QString LeeLineaSinEco(int descriptor, const QString& indicacion, QTextStream& error);

// The warning of an administrator's login while shipped codes are in place (empty when none).
QString AvisoClavesDeFabrica();

namespace textos {
inline const QString kTituloClavesDeFabrica = QStringLiteral("Contraseñas maestras");
}  // namespace textos

}  // namespace provexa
