#pragma once
// The kardex report: every kardex movement of the selected products in a date range, warehouse
// by warehouse and product by product, with the existence and cost the kardex rows hold, and
// each product's entries and exits of the range. It computes no opening balance.
//
// The supplier relation joins only when the report groups by supplier, so a product with two
// suppliers lists (and counts) each movement once, or once under each supplier when grouped so.

#include <QDate>

#include "accountinglink/contexto_sesion.h"
#include "inventory/reports/filtro_stock.h"
#include "inventory/reports/impresion_stock.h"

namespace provexa::inventario {

inline const QString kTituloKardex = QStringLiteral("Kardex de Productos");

// Prints the report through gImpresora. The lists and the warehouse field are written back
// normalised.
ResultadoReporteStock ImprimeKardex(const ContextoSesion& ctx, FiltroStock& f, const QDate& desde, const QDate& hasta);

// Kinds 99 (count adjustments) and below 11 are entries; every other kind is an exit.
constexpr bool EsEntradaKardex(int tipo) { return tipo == 99 || tipo < 11; }

}  // namespace provexa::inventario
