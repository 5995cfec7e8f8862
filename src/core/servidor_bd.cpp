#include "core/servidor_bd.h"

#include "core/basedatos.h"
#include "core/bitacora.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace provexa {
namespace {

// An embedded database is a file that starts with the SQLite header.
bool EsArchivoSQLite(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

QStringList BasesDeCarpeta(const sql::Conexion& con, bool soloAccesibles)
{
    const QString archivo = con.datos().archivo;
    if (archivo.isEmpty() || archivo == QLatin1String(":memory:")) return {};
    const QFileInfo propio(archivo);
    QStringList nombres;
    const QFileInfoList archivos = propio.absoluteDir().entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : archivos) {
        const bool esPropio = fi.absoluteFilePath() == propio.absoluteFilePath();
        if (!esPropio && !EsArchivoSQLite(fi.absoluteFilePath())) continue;
        if (soloAccesibles && !fi.isReadable()) continue;
        nombres << fi.fileName();
    }
    return nombres;
}

void AgregaEstacion(QString& lista, const QString& estacion)
{
    const QString nombre = estacion.trimmed();
    if (nombre.isEmpty() || lista.contains(nombre, Qt::CaseInsensitive)) return;
    if (!lista.isEmpty()) lista += QStringLiteral(", ");
    lista += nombre;
}

}  // namespace

bool EsBaseDatosSistema(const QString& nombre)
{
    static const QStringList sistema = {
        QStringLiteral("MASTER"),   QStringLiteral("MODEL"),     QStringLiteral("MSDB"),
        QStringLiteral("NORTHWIND"), QStringLiteral("PUBS"),     QStringLiteral("TEMPDB"),
        QStringLiteral("POSTGRES"), QStringLiteral("TEMPLATE0"), QStringLiteral("TEMPLATE1")};
    return sistema.contains(nombre.trimmed().toUpper());
}

QStringList NombresBasesDatos(const ConexionRef& con, bool incluirSistema, bool soloAccesibles, bool* ok)
{
    if (ok) *ok = false;
    LiberaRecordsetGlobal();
    if (!con) return {};
    QStringList todos;
    if (con->motor() == sql::Motor::SQLite) {
        todos = BasesDeCarpeta(*con, soloAccesibles);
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
