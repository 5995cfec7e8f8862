/*
 * Builds the connection data from the control's four text properties, opens the connection and
 * shares it with the caller. DataSource alone chooses the engine: the "sqlite:" prefix, in any
 * case, leads to a file, anything else to a PostgreSQL server.
 */
#include "platform/datos/sado.h"

#include "platform/programa/carpeta.h"

#include <QDir>

namespace provexa::datos {

sql::DatosConexion sAdo::DatosDeConexion() const
{
    const QString origen = DataSource.trimmed();
    if (origen.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        QString carpeta = origen.mid(7).trimmed();
        if (carpeta.isEmpty() || QDir::isRelativePath(carpeta)) carpeta = CarpetaPrograma() + carpeta;
        return sql::DatosConexion::SQLite(QDir(carpeta).filePath(InitialCatalog.trimmed()));
    }
    sql::DatosConexion d;
    d.motor = sql::Motor::PostgreSQL;
    d.EstableceServidor(origen);
    d.base = InitialCatalog.trimmed();
    d.usuario = UserID;
    d.contrasena = Password;
    return d;
}

bool sAdo::Conectar(sql::ConexionRef& conexion)
{
    auto con = std::make_shared<sql::Conexion>(DatosDeConexion());
    const bool ok = con->Abre();
    // Both references are set even when opening failed, because the errors are read from the
    // connection object.
    conexion_ = con;
    conexion = con;
    return ok;
}

void sAdo::Desconectar()
{
    // The reference is kept, and whoever received it from Conectar may hold the same object, now
    // closed.
    if (conexion_) conexion_->Cierra();
}

sAdo& AdoPrincipal()
{
    static sAdo ado;
    return ado;
}

}  // namespace provexa::datos
