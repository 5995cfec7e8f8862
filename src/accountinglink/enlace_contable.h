#pragma once
// The connection to the accounting product's database (gConexionContable), opened on demand from
// the company's link setting `EMP_DBaseContableCta` by the piece of work that needs it (a
// window's handler, a run, a payout, a report: its ContextoSesion's AlcanceContable) and closed
// at that work's end. The look-ups take the connection they run on and never open or close it.
// Statements on it run one by one, never inside a transaction.
//
// The setting is a list of tokens separated by single blanks (two blanks give an empty token):
//   0  the kind: 1 a database file, any other number a database server ("2" as the company
//      data editor writes it)
//   1  file: the database file (relative to the program folder when not absolute), the whole
//      rest of the setting, blanks included;
//      server: "host[:port]" ("[address]:port" for an IPv6 address)
//   2  server: empty (an earlier version kept the user here, in the earlier cipher's "@...@")
//   3  server: empty (the password, likewise)
//   4  server: the database name
// The login and password of a server link are this workstation's, kept sealed apart from the
// company database (core/accesos_enlace.h), which every workstation's login reads.
// A setting of fewer than two tokens means the company has no accounting database.

#include <QString>
#include <QStringList>
#include <optional>

#include "core/sesion.h"

namespace provexa {

// Native error recorded on the accounting connection when the database file of a kind-1 link
// is not there (a missing file is never created empty) or is not a database: the link cannot
// work with it, and the login turns it off for the session.
constexpr long kBaseContableNoEncontrada = -534774783;

// Whether token 0 names a database file (its number is 1).
bool EsEnlaceArchivo(const QString& tipo);
// The setting split at every blank; for a file, the kind and the whole path.
QStringList TokensEnlaceContable(const QString& ajuste);
// The database file that token 1 of a kind-1 link names: relative paths start at the program
// folder.
QString ArchivoEnlaceContable(const QString& token);

// The setting's fields as a person types them: a file, or a server with its login (in clear)
// and database.
struct EnlaceContable {
    bool servidor = false;  // kind 2; else kind 1, a file
    QString ruta{};         // kind 1
    QString servidorConta{}, usuario{}, contrasena{}, base{};  // kind 2
};
// The longest path a file link can name: the setting, "1 " and the path, fits the company
// column (VARCHAR(255)).
constexpr int kLargoRutaEnlaceContable = 255 - 2;
// The setting text: "1 " + trimmed path, or "2 " + server + two empty tokens + database, each
// trimmed. The login goes to this workstation's accesses: GuardaAccesoEnlaceContable.
QString EscribeEnlaceContable(const EnlaceContable& e);
// Keeps a server link's login and password for this workstation (an empty pair removes it).
// False when they could not be kept (the log says why).
bool GuardaAccesoEnlaceContable(const EnlaceContable& e);
// The fields of a stored setting (login and password this workstation's, or those of an
// earlier version's setting deciphered); nothing when it has fewer than two tokens. A kind
// other than 1 reads as a server.
std::optional<EnlaceContable> LeeEnlaceContable(const QString& ajuste);
// A session's setting written by an earlier version, whose login and password are in it in the
// earlier cipher: when this installation still has that key, they move to this workstation's
// accesses and the row of company `empresa` keeps the setting without them (the session's too).
// Said in the log either way.
void SellaEnlaceContableAnterior(sql::Conexion& con, int empresa);

// The session's accounting link (its connection object, its scopes, its error dialogs) belongs
// to the program's main thread. On it: true. Off it: false, having logged the refusal of
// `operacion` and left MensajeFueraDeHiloContable in Err() (3709); nothing of the link is
// touched and no dialog shown. Every door of the link below asks it first, so another thread
// gets a failed operation (a closed link, an empty look-up) instead of sharing the session's.
bool EnlaceContableEnSuHilo(const QString& operacion);
// "La conexión con Vantrel de la sesión sólo se usa desde el hilo principal del programa ..."
QString MensajeFueraDeHiloContable(const QString& operacion);

// Opens the accounting connection when it is closed. With fewer than two tokens the setting is
// emptied in memory (the company row keeps it) and nothing is opened. A failure is reported
// (ManejaErrorBD and the link message, or the one of a server that does not answer) and
// leaves the connection closed; callers then test
// ConexionContableAbierta(). gContabilidadDisponible tells whether the attempt raised no error.
void AbreConexionContable();
// Closes the accounting connection when it is open. Only the session's own steps (the login's
// check of the link, logout, the company switch) and the scope that opened it call it: a close
// anywhere else would pull the connection from under a piece of work that holds it.
void CierraConexionContable();

// The accounting connection for the length of one piece of work, made where it starts (a
// window's handler, a session run, a payout, a report): opened when closed (a failure is told by
// AbreConexionContable), kept open while the scope lives, and closed at its end only when this
// scope opened it. Scopes nest: an inner one finds the connection open and leaves it to the outer.
class AlcanceContable {
public:
    AlcanceContable();
    ~AlcanceContable();
    AlcanceContable(const AlcanceContable&) = delete;
    AlcanceContable& operator=(const AlcanceContable&) = delete;
    // The session's accounting connection (not open when the company has none or its opening
    // failed).
    const ConexionRef& contable() const;
    bool abierta() const;

private:
    bool abrio_ = false;
    bool enSuHilo_ = true;  // made off the link's thread: it holds nothing
};
// The kind of the setting without touching the connection: 1 a file, 2 a server, 0 any other
// number; an empty setting or a kind that is not a number is reported and gives 0.
int TipoBaseContable();

bool ConexionContableAbierta();

// A connection of its own to the accounting database that a link setting names, opened, for
// work outside a session (the import of accounting data). Empty, with the reason in Spanish in
// `error`, when the setting names none or it cannot be opened; a missing database file is never
// created.
ConexionRef AbreBaseContableDeAjuste(const QString& ajuste, QString& error);

// The message shown when the accounting connection cannot be opened.
QString MensajeConexionContable();
// The one shown in its place when the opening failed because the server did not answer (it
// was restarting or down, or the network failed): the link's setting is not at fault.
QString MensajeSinRespuestaContable();

// The message of a window whose work needs the accounting database when the company has none
// (no link, or its database was not found at login).
QString MensajeSinBaseContable();
// For a window's look-up, after AbreConexionContable: true when the connection is open. Else
// the user is told why, once: a failed opening was reported by AbreConexionContable; a company
// without accounting database gets MensajeSinBaseContable, titled `titulo`.
bool ConexionContableParaVentana(const QString& titulo = {});

// The accounting step of the login. Starts the session's accounting values afresh (link off,
// no masks); then, when the company works with the accounting link: opens the accounting
// database; one that cannot be opened (a missing file, a file that is not a database, a server
// that refuses the connection, a setting that cannot be read) is told once, with where it was
// looked for and why, and the link is off for the rest of the session. Otherwise it loads the
// cost-centre and account masks, rewrites the company's level tables, sets gEnlaceContableOK,
// gNivelesCuenta and gNivelesCCosto, and closes the connection. False when a statement on the
// company database failed (already reported through ManejaErrorBD); the accounting database's
// own failures never stop a login.
bool EnlazaContabilidadAlIniciarSesion();

// Raises the subscript error (9, "Subíndice fuera del intervalo") on the error object: a
// link setting or a mask with fewer parts than its reader needs.
void LevantaSubindiceFuera();

}  // namespace provexa
