#pragma once
// The total of a list of asset amounts, for the query, its report and the custody receipt.

#include <optional>

#include "core/valores.h"

namespace provexa::activos {

// The exact sum of `importe(x)` over the items; no result when it falls outside the money
// type, so a total is never shown with an amount silently left out of it.
template <typename Lista, typename Importe>
std::optional<Moneda> SumaImportesActivos(const Lista& lista, Importe importe)
{
    Moneda total;
    for (const auto& x : lista) {
        const std::optional<Moneda> suma = Moneda::Suma(total, importe(x));
        if (!suma) return std::nullopt;
        total = *suma;
    }
    return total;
}

}  // namespace provexa::activos
