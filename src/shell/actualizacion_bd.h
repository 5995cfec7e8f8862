#pragma once
// The database update at login. Each release carries the complete definition of a company
// database (the embedded install script). A marker in the company database holds the
// fingerprint of the script last applied there; when the script differs, the login offers to
// rebuild the company database from it: a new database is created, the whole script run in
// it, the old data copied in (constraints checked at the end), every area's seed run for the
// rows still missing, the old database backed up, and the new one put in its place.
//
// The old database is never touched unless all of that worked: on any failure the new one is
// removed, the old one stays as it was, the failures are written to an error log file in the
// program folder, and the old database keeps its marker (the question comes again at the next
// administrator's login).
// Other workstations connected to the company block the update, and none gets in while it runs
// (a server database is shut to new connections, an embedded one's login finds a lock file
// held); anything another program still saved into the old database keeps the old one.
//
// The engine's steps (the turn, the copy of the rows, the swap, the backup, the rests of a run
// that died) are platform/sql/backup's (reconstruccion_bd.h); this file decides what to do, fills
// the new database and tells the user.

#include <QDateTime>
#include <QString>
#include <functional>

#include "platform/sql/backup/reconstruccion_bd.h"
#include "shell/empresas.h"
#include "shell/inicio_sesion.h"
#include "shell/sesiones.h"

namespace provexa {

// The fingerprint of a script as the marker keeps it: its lines, each trimmed, so blanks at
// either end of a line change nothing and a line more or less does.
QString HuellaGuion(const QString& guion);
// Whether the company database open on `con` was last brought to a script other than `guion`:
// its marker (GEN_MarcaActualizacion, kept in the database itself, so no file a workstation
// holds decides it) is missing or holds another fingerprint. False when it cannot be read.
bool ActualizacionNecesaria(sql::Conexion& con, const QString& guion);
// The same for the company's database, opened as the login opens it; false when it cannot be.
bool ActualizacionNecesaria(const CEmpresa& e, const QString& guion);
// Writes the marker of `guion` into the database open on `con` (replaced whole, in one transaction).
bool EscribeMarcadorActualizacion(sql::Conexion& con, const QString& guion);

// A PostgreSQL database found shut to new connections while no update of it runs (the program
// that shut it died during the run) is opened again, and the log says so. True when it was.
// `interrumpida` (when given) tells whether it was found so, whatever the owner's login box
// answered: false when another workstation's update holds it.
bool ReabreBaseDeActualizacionInterrumpida(const sql::DatosConexion& datos, bool* interrumpida = nullptr);

// Removes what an update of the company's database that died half-way left behind, when no
// update of it runs (see platform/sql/backup/restos_actualizacion.h), and names it in the program log. What was
// removed. The login runs it before it offers the update; the update runs it itself.
QStringList RetiraRestosDeActualizacion(const CEmpresa& e);

// A PostgreSQL database name the program creates, renames or drops: a letter or "_", then
// letters, digits or "_", at most 63 characters.
bool NombreBaseValido(const QString& nombre);
// The statement that creates PostgreSQL database `nombre` (already checked): from template0,
// with a fixed collation and character type, so text sorts the same on every server.
QString SentenciaCreaBasePG(const QString& nombre);

using EstadoActualizacion = sql::EstadoReconstruccion;

struct ResultadoRebuild {
    EstadoActualizacion estado = EstadoActualizacion::Fallida;
    QString respaldo;     // the backup file written
    QString bitacora;     // the error log file written (failures only)
    QString textoErrores; // what went wrong
    std::vector<OcupanteBase> conectados;  // who blocked it (UsuariosConectados)
    bool archivoAbierto = false;           // an embedded database another program held open
};

// Progress of a run: percentage and what is being done (a table name during the copy).
using AvanceActualizacion = sql::AvanceCopia;

// Rebuilds the company database from `guion` as described above. The backup goes to the
// company's backup folder (EMP_RutaFisicaRespaldo of company 1), or to the program folder when
// none is set (after saying so). The rebuilt database carries the marker of `guion`.
ResultadoRebuild ReconstruyeBaseDatos(const CEmpresa& e, const QString& guion, const AvanceActualizacion& avance = {});

// The whole step of the login: decides, asks, runs (the rebuilt database carries the marker).
// The login runs it only for an administrator.
// A run refused because others are connected names each of them (user, workstation, since
// when) and offers to ask this program's workstations among them to leave.
// `alIniciar` runs once the user said Yes, before the run (the login hides itself and shows the
// progress window). A failed run says so and lets the login go on with the old database.
ResultadoActualizacion PasoActualizacion(const CEmpresa& e, const AvanceActualizacion& avance = {},
                                         const std::function<void()>& alIniciar = {});

namespace textos {
inline const QString kTituloActualizacion = QStringLiteral("ACTUALIZACION DE BASE DE DATOS");
inline const QString kTituloActualizacionAcento = QStringLiteral("ACTUALIZACIÓN DE LA BASE DE DATOS");
inline const QString kUsuariosConectados = QStringLiteral(
    "El proceso de actualización de la base de datos no se puede llevar a cabo ya que existe uno o más usuarios "
    "conectados al sistema, verifique...");
inline const QString kPideSalida = QStringLiteral(
    "¿Desea pedir a esas estaciones que salgan del sistema? Cada una verá un aviso y su sesión se cerrará en el "
    "próximo minuto; intente la actualización de nuevo después.");
inline const QString kSalidaPedidaEnviada = QStringLiteral(
    "Se pidió a las estaciones que salgan del sistema. Intente la actualización de nuevo en un par de minutos.");
inline const QString kSalidaNoPedida = QStringLiteral("No se pudo pedir a las estaciones que salgan del sistema.");
// The embedded database is held open by a program with no session (a workstation back at its
// login screen with an earlier release, a client program).
inline const QString kArchivoAbierto = QStringLiteral(
    "Otro programa tiene abierta la base de datos sin una sesión del sistema (por ejemplo, una estación que volvió "
    "a la pantalla de entrada sin salir del programa). Pida en cada estación que salgan del programa; no se copió "
    "nada.");
inline const QString kConfigureRutas = QStringLiteral(
    "Configure las Rutas de Respaldo en (Datos Generales - Empresa - Comportamiento - Directorios para Respaldo) ");
// A user who is not an administrator logs in while the company's database awaits its update.
inline const QString kActualizacionPendiente = QStringLiteral(
    "La base de datos de la empresa %1 debe actualizarse para esta versión del programa. Sólo un administrador "
    "del sistema puede hacerlo: pida a un administrador que entre a la empresa para llevar a cabo la "
    "actualización.");
// A workstation that tries to enter while another one updates the database.
inline const QString kBaseEnActualizacion = QStringLiteral(
    "La base de datos %1 de la empresa %2 se está actualizando desde otra estación y no admite conexiones mientras "
    "tanto, para que nada de lo que se grabe se pierda. Intente entrar de nuevo cuando la actualización termine.");
// The database an update that did not finish left shut, and the owner's login was not given.
inline const QString kBaseCerradaPorActualizacion = QStringLiteral(
    "La base de datos %1 de la empresa %2 quedó cerrada a las conexiones por una actualización que no terminó. "
    "Sólo el usuario propietario de la base de datos en el servidor puede abrirla de nuevo: escriba su usuario y su "
    "contraseña cuando el sistema los pida, o pida al administrador del servidor que entre a la empresa.");
inline const QString kOperacionActualizacion = QStringLiteral("la actualización de la base de datos");
inline const QString kOperacionReabrir =
    QStringLiteral("abrir de nuevo la base de datos que dejó cerrada una actualización que no terminó");
inline const QString kEncabezadoErrores = QStringLiteral("ERRORES EN LA ACTUALIZACIÓN");
inline const QString kDiscoLleno = QStringLiteral(
    "El disco está lleno: no se pudo escribir %1. Libere espacio en el disco y vuelva a intentar la actualización.");
inline const QString kActualizacionFallida = QStringLiteral(
    "No se pudo llevar a cabo la actualización de la base de datos; la base de datos quedó como estaba. "
    "Los errores se registraron en ");
inline const QString kActualizacionFallidaSinBitacora = QStringLiteral(
    "No se pudo llevar a cabo la actualización de la base de datos; la base de datos quedó como estaba. "
    "No se pudo escribir la bitácora de errores en la carpeta del programa; los errores fueron:\r\n");
}  // namespace textos

}  // namespace provexa
