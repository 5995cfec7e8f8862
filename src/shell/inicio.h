#pragma once
// Start-up checks that need no window: the workstation's regional settings and the random
// pause of the splash sequence.

#include <QLocale>
#include <QString>

namespace provexa {

struct RevisionRegional {
    bool fechaIncorrecta = false;   // short date is not day/month/year with "/"
    bool numeroIncorrecto = false;  // decimal symbol is not "." or thousands separator is not ","
};

RevisionRegional RevisaConfiguracionRegional(const QLocale& local);

// The regional settings the program works with: the workstation's, except that a C or POSIX
// locale (fresh installs, servers: no regional settings chosen at all) means Spanish (Mexico).
QLocale LocalDelPrograma(const QLocale& sistema);

// Shows the messages of the check (the date one first). Returns false when the program must
// end (wrong number symbols).
bool AvisaConfiguracionRegional(const QLocale& local);

// When the program folder's Provexa.conf has lines that cannot be read (their settings then
// take the shipped values), says which file and lines, in a message and in the log. Returns
// whether it had to.
bool AvisaConfiguracionIlegible();

// A pause of 100 to 299 milliseconds.
int PausaAleatoria();

namespace textos {
inline const QString kTituloConfiguracion = QStringLiteral("Provexa - Archivo de configuración");
inline const QString kTituloRegional = QStringLiteral("Provexa - Error en configuración regional");
inline const QString kFechaRegional =
    QStringLiteral("Revisar configuración regional sea ESPAÑOL(México), formato de fecha 'DD/MM/YYYY'");
inline const QString kNumeroRegional = QStringLiteral(
    "Revisar configuración regional sea ESPAÑOL(México), símbolo decimal (PUNTO)  y símbolo de separación de "
    "miles (COMA) , corrija y vuelva a intentar entrar al sistema");
}  // namespace textos

}  // namespace provexa
