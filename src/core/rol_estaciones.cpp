#include "core/rol_estaciones.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <sodium.h>

#include "platform/sql/capacidades.h"
#include "platform/sql/recordset.h"
#include "platform/sql/transaccion.h"

namespace provexa {

namespace {

constexpr int kLargoRol = 63;
// The column of GEN_Empresa with the supervisor password's hash, as the catalogue names it.
const QString kColumnaClaveSupervisor = QStringLiteral("emp_clavesupervisorbodega");
const QString kFuncionPrimerUsuario = QStringLiteral("provexa_primer_usuario");

QString Huella(const QString& texto, int largo)
{
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha1).toHex().left(largo));
}

// Lower case letters, digits and "_" only: a role name that never needs more than its quotes.
QString Limpio(const QString& texto)
{
    QString t = texto.toLower();
    t.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    return t;
}

QString Recorta(const QString& texto, int largo)
{
    if (texto.size() <= largo) return texto;
    return texto.left(largo - 9) + QLatin1Char('_') + Huella(texto, 8);
}

QString Cita(const QString& identificador)
{
    QString t = identificador;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString Uno(sql::Conexion& con, const QString& consulta, const QVariantList& valores, bool& ok)
{
    const sql::RecordsetRef rs = con.Ejecuta(consulta, valores);
    ok = rs != nullptr;
    return rs && !rs->EOF_() ? rs->Campo(0).toString() : QString();
}

bool ExisteRol(sql::Conexion& con, const QString& rol, bool& ok)
{
    return Uno(con, QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {rol}, ok).toInt() > 0;
}

// For a login role that exists already, the attributes only a superuser may take away that
// it has (" NOSUPERUSER" …): naming one of them in ALTER ROLE needs a superuser even when the
// role lacks it, and a site's owner is usually a login with CREATEDB and CREATEROLE only. An
// empty text when it has none of them; nothing when the role does not exist.
std::optional<QString> AtributosQueQuitar(sql::Conexion& con, const QString& rol, bool& ok)
{
    const sql::RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT rolsuper, rolreplication, rolbypassrls FROM pg_roles WHERE rolname = ?"), {rol});
    ok = rs != nullptr;
    if (!rs || rs->EOF_()) return std::nullopt;
    QString atributos;
    if (rs->Campo(0).toBool()) atributos += QStringLiteral(" NOSUPERUSER");
    if (rs->Campo(1).toBool()) atributos += QStringLiteral(" NOREPLICATION");
    if (rs->Campo(2).toBool()) atributos += QStringLiteral(" NOBYPASSRLS");
    return atributos;
}

QString BaseActual(sql::Conexion& con, bool& ok)
{
    return Uno(con, QStringLiteral("SELECT current_database()"), {}, ok);
}

// 32 random bytes, in hex: a password of letters and digits only, so it travels inside a
// statement and the company list as it is.
QString ContrasenaAleatoria()
{
    if (sodium_init() < 0) return {};
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex());
}

}  // namespace

QString RolEstaciones(const QString& base)
{
    const QString sufijo = QStringLiteral("_estaciones");
    return Recorta(Limpio(base.trimmed()), kLargoRol - int(sufijo.size())) + sufijo;
}

QString LoginEstacion(const QString& base, const QString& estacion)
{
    // The hash tells apart workstations whose names only differ in what the name cannot keep.
    const QString nombre = Recorta(Limpio(base.trimmed()), 36) + QLatin1Char('_') +
                           Limpio(estacion.trimmed()).left(18) + QLatin1Char('_') + Huella(estacion.trimmed().toLower(), 6);
    return nombre.left(kLargoRol);
}

bool ExisteRolEstaciones(sql::Conexion& con, bool* ok)
{
    bool bien = false;
    const QString base = BaseActual(con, bien);
    const bool existe = bien && ExisteRol(con, RolEstaciones(base), bien);
    if (ok) *ok = bien;
    return existe;
}

bool OtorgaDerechosEstaciones(sql::Conexion& con, const QString& base)
{
    if (!sql::TieneLoginsDeServidor(con.motor())) return true;
    bool ok = false;
    const QString actual = BaseActual(con, ok);
    if (!ok) return false;
    const QString rol = RolEstaciones(base.isEmpty() ? actual : base);
    if (!ExisteRol(con, rol, ok)) return ok;
    const QString esquema = Uno(con, QStringLiteral("SELECT current_schema()"), {}, ok);
    if (!ok) return false;
    const QString r = Cita(rol), e = Cita(esquema), b = Cita(actual);
    QStringList sentencias = {
        // Only the company's own workstations (and its owner) reach the database: the login of
        // another company's workstation is refused at the door.
        QStringLiteral("REVOKE CONNECT, TEMPORARY ON DATABASE %1 FROM PUBLIC").arg(b),
        QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(b, r),
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(e, r),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2").arg(e, r),
        QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(e, r),
        QStringLiteral("GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %1 TO %2").arg(e, r),
    };
    // A company without users lets whoever enters in as its administrator: its first user is
    // the one change of the users the workstations' login makes, through this function, which
    // writes only while there is no user at all.
    sentencias << QStringLiteral(
                      "CREATE OR REPLACE FUNCTION %1.%2(p_nombre VARCHAR, p_clave VARCHAR, p_grupo VARCHAR, p_marca VARCHAR) "
                      "RETURNS INTEGER LANGUAGE plpgsql SECURITY DEFINER SET search_path = %1, pg_temp AS $f$ "
                      "BEGIN "
                      "LOCK TABLE AU_Usuario IN EXCLUSIVE MODE; "
                      "IF EXISTS (SELECT 1 FROM AU_Usuario) THEN RETURN 0; END IF; "
                      "IF NOT EXISTS (SELECT 1 FROM AU_GrupoUsuarios WHERE Grupo_ID = 1) THEN "
                      "INSERT INTO AU_GrupoUsuarios (Grupo_ID, Grupo_Nombre, grupo_su) VALUES (1, p_grupo, p_marca); "
                      "END IF; "
                      "INSERT INTO AU_Usuario (Usuario_ID, Usuario_Nombre, Usuario_Password, Usuario_Vigente, Usuario_Almacen, "
                      "Usuario_RememberLastCaptured, Grupo_ID) VALUES (1, p_nombre, p_clave, 1, 0, 0, 1); "
                      "RETURN 1; "
                      "END $f$")
                      .arg(e, kFuncionPrimerUsuario)
               << QStringLiteral("REVOKE ALL ON FUNCTION %1.%2(VARCHAR, VARCHAR, VARCHAR, VARCHAR) FROM PUBLIC")
                      .arg(e, kFuncionPrimerUsuario)
               << QStringLiteral("GRANT EXECUTE ON FUNCTION %1.%2(VARCHAR, VARCHAR, VARCHAR, VARCHAR) TO %3")
                      .arg(e, kFuncionPrimerUsuario, r);
    for (const QString& tabla : TablasDeDerechos()) {
        sentencias << QStringLiteral("REVOKE INSERT, UPDATE, DELETE ON %1.%2 FROM %3").arg(e, tabla, r);
        if (tabla == QLatin1String("GEN_BitacoraClaves"))
            sentencias << QStringLiteral("GRANT INSERT ON %1.%2 TO %3").arg(e, tabla, r);
    }
    // Whether an update is due is read from the database: a workstation that removed or changed
    // the marker would have the next administrator's login asked for the owner's, or skip an update.
    sentencias << QStringLiteral("REVOKE INSERT, UPDATE, DELETE ON %1.GEN_MarcaActualizacion FROM %2").arg(e, r);
    // The company's row is the daily work's (its counters, the company data editor) except for
    // the supervisor password's hash: the group may change every other column, each one named
    // from the catalogue as it stands now, so a column a later update adds is granted by that
    // update's own run of this. Without INSERT or DELETE the row cannot be made again with
    // another hash either.
    const QString columnas = Uno(con,
                                 QStringLiteral("SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) FROM pg_attribute "
                                                "WHERE attrelid = to_regclass(?) AND attnum > 0 AND NOT attisdropped AND "
                                                "attname <> ?"),
                                 {e + QStringLiteral(".gen_empresa"), kColumnaClaveSupervisor}, ok);
    if (!ok) return false;
    sentencias << QStringLiteral("REVOKE INSERT, UPDATE, DELETE ON %1.GEN_Empresa FROM %2").arg(e, r)
               << QStringLiteral("REVOKE UPDATE (%1) ON %2.GEN_Empresa FROM %3").arg(kColumnaClaveSupervisor, e, r);
    if (!columnas.isEmpty()) sentencias << QStringLiteral("GRANT UPDATE (%1) ON %2.GEN_Empresa TO %3").arg(columnas, e, r);
    // A user's right is held on an option for the window its internal name opens: a workstation
    // that renamed, renumbered or removed an option would open any window through one it may
    // use. It adds a company's first menu (the options and their pictures); the menu's changes
    // go over the owner's login. A table's UPDATE taken away takes its columns' with it, so the
    // picture's is given after.
    sentencias << QStringLiteral("REVOKE UPDATE, DELETE ON %1.AU_OpcionesMenu FROM %2").arg(e, r)
               << QStringLiteral("GRANT UPDATE (Menu_Imagen) ON %1.AU_OpcionesMenu TO %2").arg(e, r);
    // All at once: the daily writes are given on every table first and taken back from the
    // rights' tables after, so a run stopped in between (a failure, or another workstation
    // reading the rights meanwhile) must never be seen.
    sql::Transaccion t(con);
    if (!t) return false;
    for (const QString& s : sentencias)
        if (con.EjecutaCambio(s) < 0) return false;
    // The log's numbering is drawn, never set: a workstation that moved it back would make every
    // later entry collide with an earlier one.
    const QString secuencia =
        Uno(con, QStringLiteral("SELECT pg_get_serial_sequence(?, 'bcl_id')"), {e + QStringLiteral(".gen_bitacoraclaves")}, ok);
    if (!ok) return false;
    if (!secuencia.isEmpty() && con.EjecutaCambio(QStringLiteral("REVOKE UPDATE ON SEQUENCE %1 FROM %2").arg(secuencia, r)) < 0)
        return false;
    return t.Confirma();
}

const QStringList& TablasDeDerechos()
{
    static const QStringList tablas = {QStringLiteral("AU_Usuario"), QStringLiteral("AU_GrupoUsuarios"),
                                       QStringLiteral("AU_DerechosUsuario"), QStringLiteral("GEN_Claves"),
                                       QStringLiteral("GEN_BitacoraClaves")};
    return tablas;
}

std::optional<bool> CreaPrimerUsuarioEnServidor(sql::Conexion& con, const QString& nombre, const QString& clave,
                                                const QString& grupo, const QString& marca)
{
    const sql::RecordsetRef rs =
        con.Ejecuta(QStringLiteral("SELECT %1(?, ?, ?, ?)").arg(kFuncionPrimerUsuario), {nombre, clave, grupo, marca});
    if (!rs || rs->EOF_()) return std::nullopt;
    return rs->Campo(0).toInt() == 1;
}

bool PuedeCambiarDerechos(sql::Conexion& con, bool* ok)
{
    if (ok) *ok = true;
    if (!sql::TieneLoginsDeServidor(con.motor())) return true;
    const sql::RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT has_table_privilege('GEN_Claves', 'UPDATE') AND "
                                                            "has_table_privilege('AU_Usuario', 'UPDATE') AND "
                                                            "has_table_privilege('GEN_BitacoraClaves', 'DELETE') AND "
                                                            // A database of the menus alone has no company row.
                                                            "CASE WHEN to_regclass('GEN_Empresa') IS NULL THEN TRUE "
                                                            "ELSE has_column_privilege('GEN_Empresa', '%1', 'UPDATE') END")
                                                 .arg(kColumnaClaveSupervisor));
    if (ok) *ok = rs != nullptr;
    return rs && !rs->EOF_() && rs->Campo(0).toBool();
}

std::optional<LoginBD> PreparaLoginEstacion(sql::Conexion& con, const QString& estacion)
{
    bool ok = false;
    const QString base = BaseActual(con, ok);
    if (!ok) return std::nullopt;
    const QString grupo = RolEstaciones(base);
    const bool hayGrupo = ExisteRol(con, grupo, ok);
    if (!ok) return std::nullopt;
    if (!hayGrupo && con.EjecutaCambio(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(Cita(grupo))) < 0) return std::nullopt;
    if (!OtorgaDerechosEstaciones(con, base)) return std::nullopt;
    LoginBD login{LoginEstacion(base, estacion), ContrasenaAleatoria()};
    if (login.contrasena.isEmpty()) return std::nullopt;
    const std::optional<QString> atributos = AtributosQueQuitar(con, login.usuario, ok);
    if (!ok) return std::nullopt;
    // The password is hex, so it cannot end the literal; the statement is never logged.
    const QString sentencia =
        !atributos
            ? QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE INHERIT PASSWORD '%2'")
                  .arg(Cita(login.usuario), login.contrasena)
            : QStringLiteral("ALTER ROLE %1 LOGIN%2 NOCREATEDB NOCREATEROLE INHERIT PASSWORD '%3'")
                  .arg(Cita(login.usuario), *atributos, login.contrasena);
    if (con.EjecutaCambio(sentencia) < 0) return std::nullopt;
    if (con.EjecutaCambio(QStringLiteral("GRANT %1 TO %2").arg(Cita(grupo), Cita(login.usuario))) < 0) return std::nullopt;
    return login;
}

}  // namespace provexa
