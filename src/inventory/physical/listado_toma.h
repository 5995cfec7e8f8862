#pragma once
// The physical count sheet: one line per product with its theoretical existence at a date and
// a rule where the count is written by hand, with a total per group and a general total.

#include <QDate>

#include "accountinglink/contexto_sesion.h"
#include "inventory/reports/filtro_stock.h"
#include "inventory/reports/impresion_stock.h"

namespace provexa::inventario {

inline const QString kTituloListadoToma = QStringLiteral("Listado para la toma de INVENTARIO FISICO");

ResultadoReporteStock ImprimeListadoTomaInvFisico(const ContextoSesion& ctx, FiltroStock& f, const QDate& fecha,
                                                  const QDate& hoy = QDate::currentDate());

}  // namespace provexa::inventario
