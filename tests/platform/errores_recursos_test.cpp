// The server's refusals at the opening of a session that would reach the user in the client
// library's English: out of connections, memory or disk, and a database shut by an update.

#include <gtest/gtest.h>

#include <QSqlError>

#include "platform/sql/errores.h"

using namespace provexa::sql;

TEST(ErroresAlAbrir, LosRechazosDelServidorSeLeenEnEspanol)
{
    const struct {
        const char* servidor;
        long nativo;
        QString texto;
    } casos[] = {
        {"FATAL:  sorry, too many clients already", nativo::kRecursoAgotado,
         TextoRecursoAgotado(Motor::PostgreSQL, QStringLiteral("53300"))},
        {"FATAL:  remaining connection slots are reserved for non-replication superuser connections",
         nativo::kRecursoAgotado, TextoRecursoAgotado(Motor::PostgreSQL, QStringLiteral("53300"))},
        {"FATAL:  out of memory", nativo::kRecursoAgotado, TextoRecursoAgotado(Motor::PostgreSQL, QStringLiteral("53200"))},
        {"FATAL:  database \"muni\" is not currently accepting connections", nativo::kBaseDatosEnActualizacion,
         QStringLiteral("La base de datos no admite conexiones: se está actualizando, o la dejó cerrada una "
                        "actualización que no terminó.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.servidor);
        const ErrorTraducido t =
            TraduceError(Motor::PostgreSQL, QSqlError(QString(), QString::fromUtf8(c.servidor), QSqlError::ConnectionError), true);
        EXPECT_EQ(t.error.nativo, c.nativo);
        EXPECT_EQ(t.error.descripcion, c.texto);
    }
    // A wrong password is still a wrong password.
    const ErrorTraducido clave = TraduceError(
        Motor::PostgreSQL,
        QSqlError(QString(), QStringLiteral("FATAL:  password authentication failed for user \"x\""), QSqlError::ConnectionError),
        true);
    EXPECT_EQ(clave.error.nativo, nativo::kAccesoDenegado);
}
