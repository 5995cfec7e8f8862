#pragma once
// The passwords of the authorisation road: the sub-direction's and the direction's (one per
// direction), the purchasing office's and the stock purchase's. Each is kept in its one-line
// password file of the program folder (as a hash; an older scrambled line is accepted once
// and replaced). Besides it a master password is accepted in any letter case; the masters are
// program settings holding hashes ("Autorizacion/..."), never the password itself: the
// purchasing and stock masters whole, and for the two direction dialogs the hash of a prefix
// that the typed text must be followed by the direction key to match.

#include <QString>

#include "core/archivo_psw.h"

namespace provexa::solicitudes {

enum class ClaveDialogo { Subdireccion, Direccion, Compras, Stock };

class ClaveAutorizacion {
public:
    // Reads the dialog's file (created empty when missing): the password in force for this
    // opening. `direccion` names the direction of the two direction dialogs.
    explicit ClaveAutorizacion(ClaveDialogo dialogo, int direccion = 0);

    // The typed text is accepted when, trimmed, it is the kept password (letter case counts),
    // or when its upper-case form is the master. A file without a password accepts only the
    // master. An older scrambled file is replaced by the hash of its password once it is
    // accepted. A refusal is written to the log (never what was typed).
    bool Acepta(const QString& tecleado);

    // Writes `nueva` (trimmed) as the kept password. It counts from the next opening: this one
    // keeps the password it read. False when the file could not be written.
    bool Cambia(const QString& nueva);

    // No password was set yet for this dialog (its file is empty): only the master opens it.
    bool SinContrasena() const { return contenido_.vacio; }
    // What the dialog tells while no password was set: the master to type (for a direction,
    // followed by its key), where the administrator sets it, and how the first password is set.
    QString AyudaPrimeraContrasena() const;

    QString Archivo() const { return archivo_; }
    // The file of a dialog in the program folder: "AutSDIR<key>.PSW", "AutDIR<key>.PSW",
    // "AutCOMPRAS.PSW", "AutSTOCK.PSW".
    static QString NombreArchivo(ClaveDialogo dialogo, int direccion);

private:
    bool EsMaestra(const QString& texto) const;

    ClaveDialogo dialogo_;
    int direccion_;
    QString archivo_;
    ContenidoPSW contenido_;
};

}  // namespace provexa::solicitudes
