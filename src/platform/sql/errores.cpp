#include "platform/sql/errores.h"

#include <QSqlError>

namespace provexa::sql {
namespace {

struct Regla {
    Motor motor;
    const char* codigo;      // exact code, or a prefix ending in '*'
    const char* textoClave;  // when set, the engine's text must contain it
    long nativo;
    long hresult;
    // The user's reading of the error, for errors whose server text would reach him in the
    // server's English (the SQLSTATE stays in `codigoMotor`).
    const char* espanol = nullptr;
};

// The one table. SQLite codes are extended result codes; PostgreSQL codes are SQLSTATEs.
const Regla kReglas[] = {
    // SQLite
    {Motor::SQLite, "787", nullptr, nativo::kConflictoReferencia, hresult::kViolacionIntegridad},
    {Motor::SQLite, "275", nullptr, nativo::kConflictoReferencia, hresult::kViolacionIntegridad},
    {Motor::SQLite, "1555", nullptr, nativo::kClaveDuplicada, hresult::kViolacionIntegridad},
    {Motor::SQLite, "2067", nullptr, nativo::kClaveDuplicada, hresult::kViolacionIntegridad},
    {Motor::SQLite, "1299", nullptr, nativo::kNuloNoPermitido, hresult::kViolacionIntegridad},
    {Motor::SQLite, "1", "no such table", nativo::kObjetoInexistente, hresult::kObjetoInexistente},
    {Motor::SQLite, "1", "no such column", nativo::kColumnaInexistente, hresult::kErroresEnComando},
    {Motor::SQLite, "1", nullptr, nativo::kSintaxis, hresult::kErroresEnComando},
    {Motor::SQLite, "5", nullptr, nativo::kTiempoBloqueo, hresult::kFallaNoEspecificada},
    {Motor::SQLite, "6", nullptr, nativo::kTiempoBloqueo, hresult::kFallaNoEspecificada},
    {Motor::SQLite, "517", nullptr, nativo::kTiempoBloqueo, hresult::kFallaNoEspecificada},
    // The disk or the memory of the workstation that keeps the file ran out.
    {Motor::SQLite, "13", nullptr, nativo::kRecursoAgotado, hresult::kFallaNoEspecificada},
    {Motor::SQLite, "7", nullptr, nativo::kRecursoAgotado, hresult::kFallaNoEspecificada},
    {Motor::SQLite, "14", nullptr, nativo::kServidorInaccesible, hresult::kFallaNoEspecificada},
    {Motor::SQLite, "26", nullptr, nativo::kServidorInaccesible, hresult::kFallaNoEspecificada},
    // PostgreSQL
    {Motor::PostgreSQL, "23503", nullptr, nativo::kConflictoReferencia, hresult::kViolacionIntegridad},
    {Motor::PostgreSQL, "23514", nullptr, nativo::kConflictoReferencia, hresult::kViolacionIntegridad},
    {Motor::PostgreSQL, "23505", nullptr, nativo::kClaveDuplicada, hresult::kViolacionIntegridad},
    {Motor::PostgreSQL, "23502", nullptr, nativo::kNuloNoPermitido, hresult::kViolacionIntegridad},
    // A value its column cannot hold: the saves refuse it first, naming the field; these texts
    // are for a statement that reached the server all the same.
    {Motor::PostgreSQL, "22001", nullptr, nativo::kValorNoCabe, hresult::kErroresEnComando,
     "Un texto es más largo de lo que admite su campo; no se guardó nada."},
    {Motor::PostgreSQL, "22003", nullptr, nativo::kValorNoCabe, hresult::kErroresEnComando,
     "Una cantidad es mayor de lo que admite su campo; no se guardó nada."},
    {Motor::PostgreSQL, "22P02", nullptr, nativo::kValorNoCabe, hresult::kErroresEnComando,
     "Un valor no tiene la forma que su campo pide (un número, una fecha); no se guardó nada."},
    {Motor::PostgreSQL, "22007", nullptr, nativo::kValorNoCabe, hresult::kErroresEnComando,
     "Una fecha no es válida; no se guardó nada."},
    {Motor::PostgreSQL, "22008", nullptr, nativo::kValorNoCabe, hresult::kErroresEnComando,
     "Una fecha está fuera del rango que se puede guardar; no se guardó nada."},
    {Motor::PostgreSQL, "22021", nullptr, nativo::kValorNoCabe, hresult::kErroresEnComando,
     "Un texto contiene caracteres que no se pueden guardar; no se guardó nada."},
    // The server ran out of disk, memory or connections: the user is told so in his words.
    {Motor::PostgreSQL, "53*", nullptr, nativo::kRecursoAgotado, hresult::kFallaNoEspecificada},
    {Motor::PostgreSQL, "42601", nullptr, nativo::kSintaxis, hresult::kErroresEnComando},
    {Motor::PostgreSQL, "42P01", nullptr, nativo::kObjetoInexistente, hresult::kObjetoInexistente},
    {Motor::PostgreSQL, "42703", nullptr, nativo::kColumnaInexistente, hresult::kErroresEnComando},
    {Motor::PostgreSQL, "42*", nullptr, nativo::kErrorGeneral, hresult::kErroresEnComando},
    {Motor::PostgreSQL, "3D000", nullptr, nativo::kBaseDatosInexistente, hresult::kFallaNoEspecificada},
    {Motor::PostgreSQL, "55006", nullptr, nativo::kBaseDatosEnUso, hresult::kFallaNoEspecificada},
    {Motor::PostgreSQL, "40P01", nullptr, nativo::kBloqueoInterbloqueo, hresult::kFallaNoEspecificada},
    {Motor::PostgreSQL, "40001", nullptr, nativo::kBloqueoInterbloqueo, hresult::kFallaNoEspecificada},
    {Motor::PostgreSQL, "55P03", nullptr, nativo::kTiempoBloqueo, hresult::kFallaNoEspecificada},
    {Motor::PostgreSQL, "28*", nullptr, nativo::kAccesoDenegado, hresult::kAutenticacionFallida},
    {Motor::PostgreSQL, "08*", nullptr, nativo::kConexionPerdida, hresult::kFallaNoEspecificada},
    {Motor::PostgreSQL, "57P0*", nullptr, nativo::kConexionPerdida, hresult::kFallaNoEspecificada},
    {Motor::PostgreSQL, "55000", "not currently accepting connections", nativo::kConexionPerdida,
     hresult::kFallaNoEspecificada},
    // No SQLSTATE at all: the client library lost the server.
    {Motor::PostgreSQL, "", nullptr, nativo::kConexionPerdida, hresult::kFallaNoEspecificada},
};

const char* const kNadaPerdidoRecurso = "La operación no se completó y no se perdió nada de lo que ya estaba guardado";

bool Coincide(const char* patron, const QString& codigo)
{
    const QString p = QString::fromLatin1(patron);
    if (p.endsWith(QLatin1Char('*'))) return codigo.startsWith(p.chopped(1));
    return codigo == p;
}

}  // namespace

QString TextoRecursoAgotado(Motor motor, const QString& codigo)
{
    const QString nada = QString::fromUtf8(kNadaPerdidoRecurso);
    if (motor == Motor::SQLite) {
        if (codigo == QLatin1String("13"))
            return nada + QStringLiteral(": el disco de esta estación, donde está la base de datos, está lleno. El "
                                         "administrador debe liberar espacio en ese disco; después se puede repetir la "
                                         "operación.");
        if (codigo == QLatin1String("7"))
            return nada + QStringLiteral(": esta estación se quedó sin memoria. El administrador debe liberar memoria en "
                                         "ella; después se puede repetir la operación.");
        return {};
    }
    if (codigo == QLatin1String("53100"))
        return nada + QStringLiteral(": el disco del servidor de la base de datos está lleno. El administrador debe "
                                     "liberar espacio en ese disco; después se puede repetir la operación.");
    if (codigo == QLatin1String("53200"))
        return nada + QStringLiteral(": el servidor de la base de datos se quedó sin memoria. El administrador debe "
                                     "liberar memoria en el servidor; después se puede repetir la operación.");
    if (codigo == QLatin1String("53300"))
        return nada + QStringLiteral(": el servidor de la base de datos no admite más conexiones. El administrador debe "
                                     "cerrar las que sobran o aumentar el límite del servidor; después se puede repetir "
                                     "la operación.");
    if (codigo.startsWith(QLatin1String("53")))
        return nada + QStringLiteral(": el servidor de la base de datos se quedó sin recursos. El administrador debe "
                                     "revisarlo; después se puede repetir la operación.");
    return {};
}

namespace {

// The SQLSTATE a client's words stand for, for a failure that came with none: a refused
// connection or one cut by the server's own limits.
QString EstadoDeTextoServidor(const QString& texto)
{
    const auto dice = [&](const char* frase) { return texto.contains(QLatin1String(frase), Qt::CaseInsensitive); };
    if (dice("No space left on device") || dice("could not extend file")) return QStringLiteral("53100");
    if (dice("out of memory")) return QStringLiteral("53200");
    if (dice("too many clients") || dice("remaining connection slots are reserved") || dice("too many connections"))
        return QStringLiteral("53300");
    return {};
}

}  // namespace

QString TextoFallaServidorMantenimiento(const QString& textoServidor)
{
    // The client's own output file that could not be written is the workstation's disk, told
    // by whoever writes it.
    if (textoServidor.contains(QLatin1String("output file"), Qt::CaseInsensitive)) return {};
    const QString estado = EstadoDeTextoServidor(textoServidor);
    if (!estado.isEmpty()) return TextoRecursoAgotado(Motor::PostgreSQL, estado);
    const auto dice = [&](const char* frase) { return textoServidor.contains(QLatin1String(frase), Qt::CaseInsensitive); };
    if (dice("connection refused") || dice("could not connect") || dice("server closed the connection") ||
        dice("no route to host") || dice("could not translate host name") || dice("connection to server") ||
        dice("terminating connection") || dice("the database system is shutting down") ||
        dice("the database system is starting up") || dice("timeout expired"))
        return QStringLiteral("No se pudo llegar al servidor de la base de datos: está apagado o no se alcanza por la "
                              "red. No se perdió nada de lo que ya estaba guardado; se puede repetir cuando el servidor "
                              "vuelva a estar en marcha (el administrador del servidor puede decir cuándo).");
    return {};
}

ErrorTraducido TraduceError(Motor motor, const QSqlError& e, bool alAbrir)
{
    ErrorTraducido t;
    const QString codigo = e.nativeErrorCode().trimmed();
    QString texto = e.databaseText().trimmed();
    if (texto.isEmpty()) texto = e.driverText().trimmed();
    t.error.descripcion = texto;
    t.error.codigoMotor = codigo;
    if (alAbrir) {
        // The client library gives no SQLSTATE for a failed connection: what went wrong is told
        // by its message. Wrong credentials, a missing database and an unknown or refusing host
        // are not an unreachable server.
        const auto dice = [&](const char* frase) { return texto.contains(QLatin1String(frase), Qt::CaseInsensitive); };
        const bool postgres = motor == Motor::PostgreSQL;
        const bool credenciales =
            postgres && (codigo.startsWith(QLatin1String("28")) || dice("password authentication failed") ||
                         (dice("role \"") && dice("does not exist")) || dice("no pg_hba.conf entry"));
        const bool sinBase =
            postgres && !credenciales && (codigo == QLatin1String("3D000") || (dice("database \"") && dice("does not exist")));
        const bool sinServidor = postgres && (dice("could not translate host name") || dice("connection refused") ||
                                              dice("no route to host") || dice("name or service not known"));
        // A server out of connections, memory or disk refuses the session with its own words.
        if (postgres) {
            const QString estado = codigo.startsWith(QLatin1String("53")) ? codigo : EstadoDeTextoServidor(texto);
            if (!estado.isEmpty()) {
                t.error.nativo = nativo::kRecursoAgotado;
                t.error.codigoMotor = estado;
                t.error.descripcion = TextoRecursoAgotado(motor, estado);
                return t;
            }
        }
        // The update at login shuts the database to new connections while it copies it.
        const bool cerrada =
            postgres && (dice("is not currently accepting connections") || dice("no está aceptando conexiones"));
        // The server's own words for a shut database would reach the user in English.
        if (cerrada && !credenciales)
            t.error.descripcion = QStringLiteral(
                "La base de datos no admite conexiones: se está actualizando, o la dejó cerrada una actualización que no "
                "terminó.");
        t.error.nativo = credenciales ? nativo::kAccesoDenegado
                         : cerrada    ? nativo::kBaseDatosEnActualizacion
                         : sinBase    ? nativo::kBaseDatosInexistente
                         : sinServidor ? nativo::kServidorDesconocido
                                       : nativo::kServidorInaccesible;
        t.hresult = credenciales ? hresult::kAutenticacionFallida : hresult::kFallaNoEspecificada;
        return t;
    }
    for (const auto& r : kReglas) {
        if (r.motor != motor || !Coincide(r.codigo, codigo)) continue;
        if (r.textoClave && !texto.contains(QLatin1String(r.textoClave), Qt::CaseInsensitive)) continue;
        t.error.nativo = r.nativo;
        t.hresult = r.hresult;
        if (r.espanol) t.error.descripcion = QString::fromUtf8(r.espanol);
        if (r.nativo == nativo::kRecursoAgotado) t.error.descripcion = TextoRecursoAgotado(motor, codigo);
        return t;
    }
    t.error.nativo = nativo::kErrorGeneral;
    return t;
}

bool EsDiscoLleno(const ErrorBD& e)
{
    // SQLITE_FULL, and PostgreSQL's class 53 "disk full".
    return e.codigoMotor == QLatin1String("13") || e.codigoMotor == QLatin1String("53100");
}

ErrorEjecucion& Err()
{
    // Per thread: a worker thread with its own connection keeps its own error.
    static thread_local ErrorEjecucion err;
    return err;
}

}  // namespace provexa::sql
