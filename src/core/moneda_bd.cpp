#include "core/moneda_bd.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/sql/importes_exactos.h"

namespace provexa {
namespace {

// A plain decimal text ("-12.345678", no exponent) to four decimals, ties to even; no result
// beyond the money type.
std::optional<Moneda> DiezmilesimosDeTexto(const char* p, const char* fin)
{
    const bool negativo = p < fin && *p == '-';
    if (negativo) ++p;
    __int128 d = 0;
    int decimales = 0, siguiente = 0;
    bool resto = false, punto = false;
    for (; p < fin; ++p) {
        if (*p == '.') {
            punto = true;
            continue;
        }
        const int c = *p - '0';
        if (!punto || decimales < 4) {
            d = d * 10 + c;
            if (d > std::numeric_limits<int64_t>::max()) return std::nullopt;
            if (punto) ++decimales;
        } else if (decimales++ == 4) {
            siguiente = c;
        } else {
            resto = resto || c != 0;
        }
    }
    for (int i = std::min(decimales, 4); i < 4; ++i) d *= 10;
    if (siguiente > 5 || (siguiente == 5 && (resto || d % 2 != 0))) ++d;
    if (d > std::numeric_limits<int64_t>::max()) return std::nullopt;
    return Moneda::DeDiezmilesimos(int64_t(negativo ? -d : d));
}

}  // namespace

std::optional<Moneda> MonedaDeReal(double v)
{
    if (!std::isfinite(v)) return std::nullopt;
    const double a = std::fabs(v);
    if (a < 1e11) {
        // Most figures are a stored amount within a few units of the last place of a whole count
        // of ten-thousandths: that count, which the 15-digit reading below gives too.
        const double e = v * 10000.0;
        const double n = std::nearbyint(e);
        if (std::fabs(e) < 0x1p40 && std::fabs(e - n) <= 0x1p-16) return Moneda::DeDiezmilesimos(int64_t(n));
        return QuitaComasMoneda(QVariant(v));
    }
    if (a >= 1e15) return std::nullopt;
    char texto[40];
    const std::to_chars_result r = std::to_chars(texto, texto + sizeof texto, v, std::chars_format::fixed);
    if (r.ec != std::errc()) return std::nullopt;
    return DiezmilesimosDeTexto(texto, r.ptr);
}

Moneda LeeMoneda(const QVariant& v)
{
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: return TextoAMoneda(v.toString());
    case QMetaType::Double:
    case QMetaType::Float: return MonedaDeReal(v.toDouble()).value_or(Moneda());
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt: return MonedaDeEntero(v.toLongLong());
    default: return MonedaDeReal(v.toDouble()).value_or(Moneda());
    }
}

std::optional<Moneda> ImporteSumadoLeido(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double) return v.isNull() ? Moneda() : MonedaDeReal(v.toDouble());
    if (!Moneda::DeDobleEnRango(NuloADoble(v))) return std::nullopt;
    return LeeMoneda(v);
}

Moneda MonedaDeEntero(qint64 n)
{
    // Exact in ten-thousandths while it fits; beyond that no amount (0), as any figure past
    // the money type reads.
    constexpr qint64 kMayor = std::numeric_limits<qint64>::max() / 10000;
    if (n >= -kMayor && n <= kMayor) return Moneda::DeDiezmilesimos(n * 10000);
    return Moneda();
}

QVariant ValorMoneda(Moneda m, sql::Motor motor) { return sql::ValorDecimal(m.Diezmilesimos(), motor); }

}  // namespace provexa
