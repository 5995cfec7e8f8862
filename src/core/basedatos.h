#pragma once
// Running statements and stored procedures with one error handler for the whole program.
//
// The caller's side of the handler, used by every routine that touches the database: on a
// failure set the retry flag to false and the native-error output to 0, call ManejaErrorBD with
// the connection in use, roll back an open transaction, then try the failed statement again
// only when the flag came back true (at most ten times in a row), else leave; 547 in the
// native-error output is a reference conflict that the caller explains in its own message.

#include "core/sesion.h"

#include <QVariantList>
#include <optional>

namespace provexa {

constexpr int kMaxReintentos = 10;

// Runs a stored procedure (esProcedimiento) or an SQL text with its positional values on the
// connection given. Returns the first result set (closed when there are no rows), or an empty
// reference when it failed, after the handler has spoken to the user. A lost connection that
// the user asks to retry is reopened and the command tried again, at most ten times.
RecordsetRef EjecutaSP(const ConexionRef& con, bool esProcedimiento, const QString& texto,
                       const QVariantList& valores = {});

// One statement on `con` with the handler's retry: a failure goes to ManejaErrorBD and is tried
// again while the user asks for it, at most ten times. Empty after a failure (already reported).
RecordsetRef LeeConReintento(const ConexionRef& con, const QString& sql, const QVariantList& valores = {});
// Whether the statement returns a row, read as LeeConReintento; nothing after a failure.
std::optional<bool> ExisteConReintento(const ConexionRef& con, const QString& sql, const QVariantList& valores = {});

// The central database-error handler. `con` empty: the main connection. A lost connection that
// the user asks to retry is opened again here, with any other connection of the session that
// was lost with it; when a transaction was in progress on it the retry is refused (the flag
// comes back false) and the user is told that the operation was not saved.
void ManejaErrorBD(const ConexionRef& con, bool& reintentar, long& errorNativo);
void ManejaErrorBD(const ConexionRef& con = {});

// A save (a write sequence in its transaction, already rolled back) failed on `con`. When it
// failed because the connection was lost (the server restarted, the network failed), the user is
// asked, as every reader asks, whether to connect again; on Yes the connection (and any other of
// the session's lost with it) is opened again and the user is told that nothing of the operation
// was saved (kOperacionInterrumpida); otherwise that it was not saved and can be repeated once the
// connection is back (kOperacionSinConexion). True then: the caller tells nothing more of the
// failure (the server's own words would tell the user nothing). False for any other failure,
// which the caller tells as its own.
bool ReportaGuardadoCortado(const ConexionRef& con);

// Closes the scratch recordset and drops both scratch objects.
void LiberaRecordsetGlobal();

using sql::CierraRecordset;
using sql::CierraRs;

// Defers (habilita false) or restores (true) the checking of the foreign keys until the end of
// the caller's transaction on that connection; other workstations are never affected.
bool HabilitaRelacion(const ConexionRef& con, const QString& tabla, bool habilita);

// The message texts of the handler, exact.
namespace textos {
inline const QString kConexionPerdida =
    QStringLiteral("Se perdio la conexión con la base de datos.  ¿Desea intentar conectarse de nuevo...? ");
inline const QString kTituloConexion = QStringLiteral("ERROR DE CONEXION");
inline const QString kServidorInaccesible = QStringLiteral(
    "No se pudo establecer la conexión con el servidor de SQL especificado, favor de verificar  ");
inline const QString kTituloServidor = QStringLiteral("Error de conexión al servidor");
inline const QString kClaveDuplicada = QStringLiteral(
    "La clave/código que intenta registrar ya existe, imposible duplicar el registro.  Favor de verificar su captura");
inline const QString kTituloAccesoBD = QStringLiteral("Error de Acceso a la Base de Datos");
inline const QString kTituloEjecucion = QStringLiteral("Error de ejecución del Programa");
inline const QString kComunicacionPerdida = QStringLiteral(
    "Se ha perdido la comunicación con el servidor que contiene la base de datos. Favor de verificar su red");
inline const QString kTituloComunicacion = QStringLiteral("ERROR");
inline const QString kOperacionInterrumpida = QStringLiteral(
    "Se restableció la conexión con la base de datos, pero la operación que estaba en curso se interrumpió y no se "
    "guardó nada de ella. Favor de repetirla.");
inline const QString kOperacionSinConexion = QStringLiteral(
    "Se perdió la conexión con la base de datos y la operación que estaba en curso se interrumpió; no se guardó nada de "
    "ella. Favor de repetirla cuando se restablezca la conexión.");
}  // namespace textos

}  // namespace provexa
