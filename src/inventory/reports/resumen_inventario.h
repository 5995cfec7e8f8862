#pragma once
// The inventory movements summary: per product, in units and amounts, the balance the day
// before the range, the range's entries and exits and the balance at its end, with the average
// cost, classification headings when grouped by a level, and a general total. The balances are
// the kardex balances at those dates and the movements the range's kardex rows, so each line
// adds up: a count adjustment (kind 99) counts with the entries by its signed quantity.

#include <QDate>

#include "accountinglink/contexto_sesion.h"
#include "inventory/reports/filtro_stock.h"
#include "inventory/reports/impresion_stock.h"

namespace provexa::inventario {

inline const QString kTituloResumenInventario = QStringLiteral("Resúmen de Inventarios");

// The lists, warehouses and existence classes of the filter (the classes on the final
// existence); the grouping is the filter's mode: a classification level prints the level
// headings (the level only chooses the sort), any other mode none. The lists and the warehouse
// field are written back normalised.
ResultadoReporteStock ImprimeResumenInventario(const ContextoSesion& ctx, FiltroStock& f, const QDate& desde, const QDate& hasta);

}  // namespace provexa::inventario
