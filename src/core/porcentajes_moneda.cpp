/*
 * Multiplies ten-thousandth amounts in 128 bits and scales the product back with a single
 * rounding: PorcentajeDe rounds by hand, the other two leave it to Moneda::Cociente.
 */
#include "core/porcentajes_moneda.h"

#include <cstdint>

namespace provexa {

std::optional<Moneda> PorcentajeDe(Moneda base, Moneda porcentaje)
{
    // ten-thousandths × ten-thousandths / 100 is 10^6 times too fine.
    const __int128 p = __int128(base.Diezmilesimos()) * porcentaje.Diezmilesimos();
    constexpr __int128 escala = 1000000;
    __int128 q = p / escala;
    const __int128 r = p % escala;
    const __int128 ar = r < 0 ? -r : r;
    // 5 % of 0.0030 is 30 × 50000 = 1500000: q is 1 with an exact tie, and being odd it becomes 2.
    // The step takes its sign from p because q may be 0.
    if (2 * ar > escala || (2 * ar == escala && (q % 2) != 0)) q += p < 0 ? -1 : 1;
    if (q > INT64_MAX || q < INT64_MIN) return std::nullopt;
    return Moneda::DeDiezmilesimos(int64_t(q));
}

std::optional<Moneda> ImporteDePorcentaje(Moneda base, Moneda porcentaje)
{
    // base × percentage / 100, both on four decimals.
    return Moneda::Cociente(__int128(base.Diezmilesimos()) * porcentaje.Diezmilesimos(), __int128(100) * 10000);
}

std::optional<Moneda> PorcentajeDeImporte(Moneda base, Moneda importe)
{
    if (!(base > Moneda())) return std::nullopt;
    return Moneda::Cociente(__int128(importe.Diezmilesimos()) * 100 * 10000, base.Diezmilesimos());
}

}  // namespace provexa
