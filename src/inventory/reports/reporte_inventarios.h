#pragma once
// The existence report: every selected product in every warehouse at a date, valued at the
// kardex cost of that date (or without cost), with warehouse headings, the chosen grouping and
// its subtotals, a total per warehouse and a general total.

#include <QDate>

#include "accountinglink/contexto_sesion.h"
#include "inventory/reports/filtro_stock.h"
#include "inventory/reports/impresion_stock.h"

namespace provexa::inventario {

// "Valuar a": only "Sin Costo" changes the printout; the others print the kardex cost.
enum class Valuacion { SinCosto, CostoPromedio, UltimaCompra, PrecioVenta };

inline const QString kTituloReporteInventarios = QStringLiteral("Relación de Existencias");

// Prints the report through gImpresora. A product list of more than two characters shows the
// products whatever their existence: "Con Existencia" and "Negativos" stay ticked, "Sin
// Existencia" takes part in the statement and is left as it was.
ResultadoReporteStock ImprimeReporteInventarios(const ContextoSesion& ctx, FiltroStock& f, const QDate& fecha, Valuacion valuacion);

}  // namespace provexa::inventario
