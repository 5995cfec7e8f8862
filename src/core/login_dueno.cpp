#include "core/login_dueno.h"

#include "platform/dialogs/dialogos.h"
#include "platform/sql/recordset.h"

namespace provexa {

bool EsDuenoDeBase(const sql::DatosConexion& datos, const QString& base)
{
    if (datos.motor != sql::Motor::PostgreSQL) return true;
    sql::DatosConexion mantenimiento = datos;
    mantenimiento.base = QStringLiteral("postgres");
    sql::Conexion con(mantenimiento);
    if (!con.Abre()) return false;
    const sql::RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT r.rolsuper, r.rolcreatedb, "
                       "(SELECT COUNT(*) FROM pg_database d WHERE d.datname = ?), "
                       "(SELECT COUNT(*) FROM pg_database d WHERE d.datname = ? AND pg_has_role(current_user, d.datdba, 'USAGE')) "
                       "FROM pg_roles r WHERE r.rolname = current_user"),
        {base, base});
    bool dueno = false;
    if (rs && !rs->EOF_()) {
        const bool existe = rs->Campo(2).toLongLong() > 0;
        dueno = rs->Campo(0).toBool() || (existe ? rs->Campo(3).toLongLong() > 0 : rs->Campo(1).toBool());
    }
    con.Cierra();
    return dueno;
}

std::optional<sql::DatosConexion> PideDatosDelDueno(const sql::DatosConexion& datos, const QString& operacion,
                                                    const QString& base)
{
    if (datos.motor != sql::Motor::PostgreSQL) return datos;
    const QString nombre = base.isEmpty() ? datos.base : base;
    const std::optional<LoginTecleado> login = PideLogin(textos::kPideDueno.arg(operacion, nombre), textos::kTituloDueno);
    if (!login || login->usuario.isEmpty()) return std::nullopt;
    sql::DatosConexion dueno = datos;
    dueno.usuario = login->usuario;
    dueno.contrasena = login->contrasena;
    if (EsDuenoDeBase(dueno, nombre)) return dueno;
    Mensaje(textos::kNoEsDueno.arg(login->usuario, nombre), Icono::Critico, textos::kTituloDueno);
    return std::nullopt;
}

std::optional<sql::DatosConexion> DatosDelDueno(const sql::DatosConexion& datos, const QString& operacion,
                                                const QString& base)
{
    if (datos.motor != sql::Motor::PostgreSQL || EsDuenoDeBase(datos, base.isEmpty() ? datos.base : base)) return datos;
    return PideDatosDelDueno(datos, operacion, base);
}

}  // namespace provexa
