#pragma once
// Percentages of amounts, exact on the money type: what a tax, a discount or an advance is of a
// base, and what an advance is of its base as a percentage. Each keeps the rounding of the
// documents that use it (receipts: ties to even; requests' advances: halves away from zero).

#include <optional>

#include "core/valores.h"

namespace provexa {

// `base` × `porcentaje` / 100 on the money type (four decimals, ties to even); no result when it
// falls outside the type's range. The receipts' discounts and taxes.
std::optional<Moneda> PorcentajeDe(Moneda base, Moneda porcentaje);

// The advance and its percentage on one base: the amount of a percentage, and the percentage of
// an amount, exactly to four decimals (halves away from zero): nothing when the result lies past
// the money type, or for a percentage when the base is not above 0.
std::optional<Moneda> ImporteDePorcentaje(Moneda base, Moneda porcentaje);
std::optional<Moneda> PorcentajeDeImporte(Moneda base, Moneda importe);

}  // namespace provexa
