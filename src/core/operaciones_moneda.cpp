/*
 * Works on amounts as whole ten-thousandths in 64 bits, with 128 bits for the intermediate steps
 * of a quotient. DivideMoneda and MultiplicaMoneda replace a result outside the type with
 * MonedaExcedida, while SumaCifras and RestaCifras pass on an absent figure; CabeEnColumna is the
 * test for both cases. Mas and Menos only assert that nothing overflowed.
 */
#include "core/operaciones_moneda.h"

#include <cstdint>
#include <optional>

#include <QtGlobal>

namespace provexa {
namespace {

bool EsNegativaOperacion(Moneda x) { return x.Diezmilesimos() < 0; }

// a ÷ b to `decimales` (b not 0): none when the quotient leaves the money type.
std::optional<Moneda> DivisionOperacion(Moneda a, Moneda b, int decimales)
{
    // 1 ÷ 8 to 2 decimals: unidad is 100, num 100000000 and den 8000000, so q is 12 with remainder
    // 4000000; twice that reaches den, q becomes 13 and r is 1300, which is 0.13.
    int64_t unidad = 1;
    for (int i = decimales; i < 4; ++i) unidad *= 10;
    // a/b in units of the last kept decimal: (a·10⁴) / (b·unidad), exact in 128 bits.
    __int128 num = static_cast<__int128>(a.Diezmilesimos()) * 10000;
    __int128 den = static_cast<__int128>(b.Diezmilesimos()) * unidad;
    // Signs come off first because % follows the sign of num and the half test needs both sides
    // positive.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negativo = num < 0;
    if (negativo) num = -num;
    __int128 q = num / den;
    if ((num % den) * 2 >= den) ++q;  // half away from zero
    if (negativo) q = -q;
    const __int128 r = q * unidad;
    if (r > INT64_MAX || r < INT64_MIN) return std::nullopt;
    return Moneda::DeDiezmilesimos(static_cast<int64_t>(r));
}

}  // namespace

Moneda MonedaExcedida(bool negativa)
{
    // About 4.6 times the largest NUMERIC(18,4) figure.
    constexpr int64_t kExcedida = INT64_MAX / 2;
    return Moneda::DeDiezmilesimos(negativa ? -kExcedida : kExcedida);
}

Moneda DivideMoneda(Moneda a, Moneda b, int decimales)
{
    if (b.Diezmilesimos() == 0) return {};
    return DivisionOperacion(a, b, decimales)
        .value_or(MonedaExcedida(EsNegativaOperacion(a) != EsNegativaOperacion(b)));
}

Moneda MultiplicaMoneda(Moneda a, Moneda b)
{
    return Moneda::Producto(a, b).value_or(MonedaExcedida(EsNegativaOperacion(a) != EsNegativaOperacion(b)));
}

bool CabeEnColumna(const std::optional<Moneda>& m) { return m && Moneda::CabeColumna(*m); }

std::optional<Moneda> SumaCifras(const std::optional<Moneda>& a, const std::optional<Moneda>& b)
{
    return a && b ? Moneda::Suma(*a, *b) : std::nullopt;
}

std::optional<Moneda> RestaCifras(const std::optional<Moneda>& a, const std::optional<Moneda>& b)
{
    return a && b ? Moneda::Resta(*a, *b) : std::nullopt;
}

Moneda Mas(Moneda a, Moneda b)
{
    int64_t r = 0;
    // Q_ASSERT_X compiles away in release builds, so there the caller alone keeps the contract.
    const bool fuera = __builtin_add_overflow(a.Diezmilesimos(), b.Diezmilesimos(), &r);
    Q_ASSERT_X(!fuera, "Mas", "una suma de cifras de columna salió del tipo de importe");
    (void)fuera;
    return Moneda::DeDiezmilesimos(r);
}

Moneda Menos(Moneda a, Moneda b)
{
    int64_t r = 0;
    const bool fuera = __builtin_sub_overflow(a.Diezmilesimos(), b.Diezmilesimos(), &r);
    Q_ASSERT_X(!fuera, "Menos", "una resta de cifras de columna salió del tipo de importe");
    (void)fuera;
    return Moneda::DeDiezmilesimos(r);
}

}  // namespace provexa
