#include "core/rol_estaciones.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <sodium.h>

#include "platform/sql/recordset.h"

namespace provexa {

namespace {

constexpr int kLargoRol = 63;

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
    if (con.motor() != sql::Motor::PostgreSQL) return true;
    bool ok = false;
    const QString actual = BaseActual(con, ok);
    if (!ok) return false;
    const QString rol = RolEstaciones(base.isEmpty() ? actual : base);
    if (!ExisteRol(con, rol, ok)) return ok;
    const QString esquema = Uno(con, QStringLiteral("SELECT current_schema()"), {}, ok);
    if (!ok) return false;
    const QString r = Cita(rol), e = Cita(esquema);
    const QStringList sentencias = {
        QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(Cita(actual), r),
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(e, r),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2").arg(e, r),
        QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(e, r),
        QStringLiteral("GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %1 TO %2").arg(e, r),
    };
    for (const QString& s : sentencias)
        if (con.EjecutaCambio(s) < 0) return false;
    return true;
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
    const bool hayLogin = ExisteRol(con, login.usuario, ok);
    if (!ok) return std::nullopt;
    // The password is hex, so it cannot end the literal; the statement is never logged.
    const QString sentencia = QStringLiteral("%1 ROLE %2 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE INHERIT PASSWORD '%3'")
                                  .arg(hayLogin ? QStringLiteral("ALTER") : QStringLiteral("CREATE"), Cita(login.usuario),
                                       login.contrasena);
    if (con.EjecutaCambio(sentencia) < 0) return std::nullopt;
    if (con.EjecutaCambio(QStringLiteral("GRANT %1 TO %2").arg(Cita(grupo), Cita(login.usuario))) < 0) return std::nullopt;
    return login;
}

}  // namespace provexa
