#pragma once
// A server link to an accounting database as the program keeps it: the company's setting names
// the server and the database, and this workstation keeps the login (core/accesos_enlace.h).

#include <QString>

#include "core/accesos_enlace.h"
#include "platform/sql/conexion.h"

namespace provexa::pruebas {

// The login a site gives a link, on a database of the test server reached as its superuser
// (`administrador`): no superuser, no CREATEROLE, owner of nothing, with the use of that
// database's tables (those made later by the superuser too). The same role for every test; on
// SQLite `administrador` itself.
inline sql::DatosConexion LoginDeEnlacePrueba(const sql::DatosConexion& administrador)
{
    if (administrador.motor != sql::Motor::PostgreSQL) return administrador;
    const QString rol = QStringLiteral("provexa_prueba_enlace");
    sql::Conexion c(administrador);
    if (!c.Abre()) return administrador;
    // Another test program may be making it at the same moment: a refusal here is that.
    c.EjecutaCambio(QStringLiteral("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN "
                                   "CREATE ROLE %1 LOGIN PASSWORD 'EnlaceDePrueba1'; END IF; END$$")
                        .arg(rol));
    for (const QString& g : {QStringLiteral("GRANT USAGE, CREATE ON SCHEMA public TO %1"),
                             QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1"),
                             QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1"),
                             QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT ALL ON TABLES TO %1"),
                             QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT ALL ON SEQUENCES TO %1")})
        c.EjecutaCambio(g.arg(rol));
    c.Cierra();
    sql::DatosConexion d = administrador;
    d.usuario = rol;
    d.contrasena = QStringLiteral("EnlaceDePrueba1");
    return d;
}

// The setting of kind `tipo` for the database of `d`, its login kept for this workstation.
inline QString AjusteServidorContable(const sql::DatosConexion& d, const QString& tipo = QStringLiteral("2"))
{
    const QString servidor = QStringLiteral("%1:%2").arg(d.servidor).arg(d.puerto);
    GuardaAccesoEnlace(kEnlaceContable, servidor, d.base, {d.usuario, d.contrasena});
    return tipo + QLatin1Char(' ') + servidor + QStringLiteral("   ") + d.base;
}

}  // namespace provexa::pruebas
