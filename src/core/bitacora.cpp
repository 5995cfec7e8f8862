/*
 * Writes an audit row through a stored procedure on the caller's connection and turns the outcome
 * into a bool. With an application running, the scratch release before the call and the pointer
 * reset after it take effect on that application's thread only.
 */
#include "core/bitacora.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QSysInfo>
#include <QThread>

#include "core/basedatos.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/procedimientos.h"

namespace provexa {

namespace {

const QString kTituloError = QStringLiteral("Error in  RecordTrace");

// Back to the default arrow, as after any logged action (only on the user-interface thread).
void PunteroNormal()
{
    // The cast gives null for an application without a user interface, which has no pointer to
    // restore.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) return;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace

QString NombreEstacionSistema()
{
    // Cut first and trimmed after, so a blank left at the cut goes too.
    return QSysInfo::machineHostName().left(30).trimmed();
}

bool RecordTrace(sql::Conexion& con, long usuario, int modulo, long accion, const QString& texto)
{
    const QString estacion = NombreEstacionSistema();
    // The scratch objects belong to the user-interface thread.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) LiberaRecordsetGlobal();
    const auto rs = sql::EjecutaProcedimiento(
        con, QStringLiteral("BIT_InsertarRegistroBitacora"),
        {modulo, QDateTime::currentDateTime(), qint64(usuario), qint64(accion), texto, estacion});
    PunteroNormal();
    if (!rs) {
        // The connection's first error is preferred; Err() serves when that list is empty.
        const QString descripcion = con.Errors().isEmpty() ? sql::Err().Description : con.Errors().first().descripcion;
        Mensaje(descripcion, Icono::Critico, kTituloError);
        return false;
    }
    return true;
}

}  // namespace provexa
