#pragma once
// The database of a benchmark: a SQLite file in a temporary folder, or, when PROVEXA_PG names a
// PostgreSQL server, a schema of its own there, dropped at the end.

#include <QCoreApplication>
#include <QTemporaryDir>

#include "platform/sql/conexion.h"

namespace provexa::bench {

struct BaseBench {
    QTemporaryDir carpeta;
    sql::ConexionRef con;
    QString esquema;
    bool pg = false;

    explicit BaseBench(const QString& archivo)
    {
        const QString url = qEnvironmentVariable("PROVEXA_PG");
        pg = !url.isEmpty();
        if (!pg) {
            con = std::make_shared<sql::Conexion>(sql::DatosConexion::SQLite(carpeta.filePath(archivo)));
            con->Abre();
            return;
        }
        esquema = QStringLiteral("bench_%1").arg(QCoreApplication::applicationPid());
        auto admin = std::make_shared<sql::Conexion>(sql::DatosConexion::PostgreSQL(url));
        admin->Abre();
        admin->Ejecuta(QStringLiteral("CREATE SCHEMA ") + esquema);
        auto datos = sql::DatosConexion::PostgreSQL(url);
        datos.opciones = QStringLiteral("options=-csearch_path=") + esquema;
        con = std::make_shared<sql::Conexion>(datos);
        con->Abre();
    }
    ~BaseBench()
    {
        if (esquema.isEmpty()) return;
        con.reset();
        auto admin = std::make_shared<sql::Conexion>(sql::DatosConexion::PostgreSQL(qEnvironmentVariable("PROVEXA_PG")));
        if (admin->Abre()) admin->Ejecuta(QStringLiteral("DROP SCHEMA ") + esquema + QStringLiteral(" CASCADE"));
    }
};

}  // namespace provexa::bench
