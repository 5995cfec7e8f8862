#include "core/login_dueno.h"

#include "platform/dialogs/dialogos.h"
#include "platform/programa/secreto.h"
#include "platform/sql/capacidades.h"
#include "platform/sql/recordset.h"

namespace provexa {

bool EsDuenoDeBase(const sql::DatosConexion& datos, const QString& base)
{
    if (!sql::TieneLoginsDeServidor(datos.motor)) return true;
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
    if (!sql::TieneLoginsDeServidor(datos.motor)) return datos;
    const QString nombre = base.isEmpty() ? datos.base : base;
    std::optional<LoginTecleado> login = PideLogin(textos::kPideDueno.arg(operacion, nombre), textos::kTituloDueno);
    if (!login) return std::nullopt;
    // The typed password goes into the connection data as one text of its own, which the caller
    // wipes; what the login box handed over is wiped here unless someone else still holds it.
    sql::DatosConexion dueno = datos;
    dueno.usuario = login->usuario;
    dueno.contrasena = CopiaPropia(login->contrasena);
    if (login->contrasena.isDetached()) BorraTexto(login->contrasena);
    if (!login->usuario.isEmpty() && EsDuenoDeBase(dueno, nombre)) return dueno;
    BorraTexto(dueno.contrasena);
    if (!login->usuario.isEmpty()) Mensaje(textos::kNoEsDueno.arg(login->usuario, nombre), Icono::Critico, textos::kTituloDueno);
    return std::nullopt;
}

std::optional<sql::DatosConexion> DatosDelDueno(const sql::DatosConexion& datos, const QString& operacion,
                                                const QString& base)
{
    if (!sql::TieneLoginsDeServidor(datos.motor) || EsDuenoDeBase(datos, base.isEmpty() ? datos.base : base)) {
        // The stored login: a copy of its password of its own, so the caller's wiping of what it
        // was handed leaves the company list's as it is.
        sql::DatosConexion propios = datos;
        propios.contrasena = CopiaPropia(datos.contrasena);
        return propios;
    }
    return PideDatosDelDueno(datos, operacion, base);
}

}  // namespace provexa
