#pragma once
// Quotients and products of amounts that never wrap round and never fall to 0 when they leave the
// money type: such a figure stays beyond every column, with its sign, so the check made where it
// is written (a column's precision) refuses it. Used where a cost, a share or a running figure is
// worked out from other amounts (the stock engine, the receipts, the stock reports).

#include <optional>

#include "core/valores.h"

namespace provexa {

// A figure beyond every column, with its sign: half the type's limit, so that rounding it or
// adding a column's figure to it cannot overflow.
Moneda MonedaExcedida(bool negativa);

// a ÷ b rounded half away from zero to `decimales` (0 to 4) on the currency type; 0 when b is 0.
// A quotient beyond the money type is MonedaExcedida with its sign, never 0.
Moneda DivideMoneda(Moneda a, Moneda b, int decimales);
// a × b on the currency type (four decimals, ties to even); beyond the type's range,
// MonedaExcedida with its sign, as DivideMoneda.
Moneda MultiplicaMoneda(Moneda a, Moneda b);

// Whether an amount (none: a sum or product that left the amounts' range) fits a NUMERIC(18,4)
// column: the check every figure worked out from others passes before it is written.
bool CabeEnColumna(const std::optional<Moneda>& m);

// Sum and difference of two figures of which either may be unknown (a sum that left the money
// type, a value never read): none when either is unknown or the result leaves the type, so that
// a total built from them prints blank rather than short or wrapped round.
std::optional<Moneda> SumaCifras(const std::optional<Moneda>& a, const std::optional<Moneda>& b);
std::optional<Moneda> RestaCifras(const std::optional<Moneda>& a, const std::optional<Moneda>& b);

// Sum and difference of two figures, each within a NUMERIC(18,4) column, taken once (a budget
// figure, an order line's quantities): their result is at most a few times the column's maximum,
// far inside the money type, so there is no overflow to report. A total built by adding row
// after row is not such a figure: it is summed with TotalExacto. A call outside this contract
// stops a debug build.
Moneda Mas(Moneda a, Moneda b);
Moneda Menos(Moneda a, Moneda b);

}  // namespace provexa
