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
    const int dosPuntos = origen.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const int puerto = dosPuntos > 0 ? origen.mid(dosPuntos + 1).toInt(&ok) : 0;
    d.servidor = ok ? origen.left(dosPuntos) : origen;
    if (ok) d.puerto = puerto;
    d.base = InitialCatalog.trimmed();
    d.usuario = UserID;
    d.contrasena = Password;
    return d;
}

bool sAdo::Conectar(sql::ConexionRef& conexion)
{
    auto con = std::make_shared<sql::Conexion>(DatosDeConexion());
    const bool ok = con->Abre();
    conexion_ = con;
    conexion = con;
    return ok;
}

void sAdo::Desconectar()
{
    if (conexion_) conexion_->Cierra();
}

sAdo& AdoPrincipal()
{
    static sAdo ado;
    return ado;
}

}  // namespace provexa::datos
