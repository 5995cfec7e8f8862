#include "core/servidor_bd.h"

#include "core/basedatos.h"
#include "core/bitacora.h"
#include "platform/sql/mantenimiento_bd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace provexa {
namespace {

void AgregaEstacion(QString& lista, const QString& estacion)
{
    const QString nombre = estacion.trimmed();
    if (nombre.isEmpty() || lista.contains(nombre, Qt::CaseInsensitive)) return;
    if (!lista.isEmpty()) lista += QStringLiteral(", ");
    lista += nombre;
}

}  // namespace

bool EsBaseDatosSistema(const QString& nombre) { return sql::EsBaseDatosDelSistema(nombre); }

QStringList NombresBasesDatos(const ConexionRef& con, bool incluirSistema, bool soloAccesibles, bool* ok)
{
    if (ok) *ok = false;
    LiberaRecordsetGlobal();
    if (!con) return {};
    QStringList todos;
    if (con->motor() == sql::Motor::SQLite) {
        todos = sql::ArchivosBaseDatosDeCarpeta(con->datos().archivo, soloAccesibles);
    } else {
        QString texto = QStringLiteral("SELECT datname AS name FROM pg_database");
        if (soloAccesibles) texto += QStringLiteral(" WHERE datallowconn AND has_database_privilege(datname, 'CONNECT')");
        texto += QStringLiteral(" ORDER BY datname");
        gRecordset = con->Ejecuta(texto);
        if (!gRecordset) return {};
        for (; !gRecordset->EOF_(); gRecordset->MoveNext()) todos << gRecordset->Campo(QStringLiteral("name")).toString();
        LiberaRecordsetGlobal();
    }
    QStringList nombres;
    for (const QString& n : todos)
        if (incluirSistema || !EsBaseDatosSistema(n)) nombres << n;
    if (ok) *ok = true;
    return nombres;
}

QString UsuariosConectadosBD(const QVariant&, const QString& nombreBD, const ConexionRef& con, bool unoPorLinea)
{
    LiberaRecordsetGlobal();
    if (!con) return {};
    const QString buscada = nombreBD.trimmed().toUpper();
    QString lista;
    if (con->motor() == sql::Motor::SQLite) {
        // No session list: only this workstation's own session on its open database is known.
        if (QFileInfo(con->datos().archivo).fileName().toUpper() == buscada)
            AgregaEstacion(lista, gNombreComputadora.trimmed().isEmpty() ? NombreEstacionSistema() : gNombreComputadora);
    } else {
        // The workstation a session declares as its application name, else the client's host.
        gRecordset = con->Ejecuta(QStringLiteral(
            "SELECT datname AS DBName, COALESCE(NULLIF(application_name, ''), NULLIF(client_hostname, ''), "
            "host(client_addr), '') AS HostName FROM pg_stat_activity WHERE datname IS NOT NULL ORDER BY pid"));
        if (!gRecordset) return {};
        for (; !gRecordset->EOF_(); gRecordset->MoveNext())
            if (gRecordset->Campo(QStringLiteral("DBName")).toString().trimmed().toUpper() == buscada)
                AgregaEstacion(lista, gRecordset->Campo(QStringLiteral("HostName")).toString());
        LiberaRecordsetGlobal();
    }
    if (unoPorLinea) lista.replace(QLatin1Char(','), QLatin1Char('\n'));
    return lista;
}

}  // namespace provexa
