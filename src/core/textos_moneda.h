#pragma once
// Amounts as the windows, grids and printouts show them, written from the exact digits of the
// money type: a double carries 15 or 16 of them and a column holds 18. A window's texts are what
// its save reads, once, into the document it stores: a document loaded and saved again stores
// what its cells show, so a picture that drops digits drops them there. A purchase receipt's
// posting and printout take its document's values (inventory/receipts/documento_entrada.h), not
// these texts.

#include <QString>
#include <optional>

#include "core/valores.h"

namespace provexa {

// An amount through a number picture ("###,##0.0000", "#,##0.00"), exact for any value.
QString ImagenMoneda(Moneda m, const QString& imagen);
// A number as a cell holds it: no grouping, no trailing zeros ("134.064", "0").
QString TextoCeldaNumero(Moneda m);
// The same for a total: blank when it has no amount.
QString TextoCeldaNumero(const std::optional<Moneda>& m);

}  // namespace provexa
