#include "platform/sql/importes_exactos.h"

#include <charconv>
#include <cstdio>

namespace provexa::sql {

QVariant ValorDecimal(qint64 diezmilesimos, Motor motor)
{
    // Below 2^53 ten-thousandths the count is exact in a double and the quotient is rounded once.
    constexpr qint64 kExacto = qint64(1) << 53;
    if (motor == Motor::SQLite && diezmilesimos > -kExacto && diezmilesimos < kExacto) return double(diezmilesimos) / 10000.0;
    const quint64 a = diezmilesimos < 0 ? quint64(0) - quint64(diezmilesimos) : quint64(diezmilesimos);
    char texto[32];
    const int n = std::snprintf(texto, sizeof texto, "%s%llu.%04llu", diezmilesimos < 0 ? "-" : "",
                                (unsigned long long)(a / 10000), (unsigned long long)(a % 10000));
    if (motor == Motor::SQLite) {
        // Above it, the count itself would be rounded before the division: the double nearest
        // the decimal, read from its text.
        double v = 0;
        std::from_chars(texto, texto + n, v);
        return v;
    }
    return QString::fromLatin1(texto, n);
}

QString DiezmilesimosSQL(const QString& columna, Motor motor)
{
    if (motor == Motor::SQLite) return columna;
    return QStringLiteral("CAST(%1 * 10000 AS BIGINT)").arg(columna);
}

}  // namespace provexa::sql
