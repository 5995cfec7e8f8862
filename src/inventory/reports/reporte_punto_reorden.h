#pragma once
// The reorder-point report: the products whose existence at a date stands in the chosen
// relation to their maximum, minimum or reorder point, with the three levels and the existence.
// Products without a reorder point, and existences below a thousandth that are not 0, are
// left out.

#include <QDate>

#include "accountinglink/contexto_sesion.h"
#include "inventory/reports/filtro_stock.h"
#include "inventory/reports/impresion_stock.h"

namespace provexa::inventario {

// The nine comparisons in the order of their options: > = < the maximum, the minimum and the
// reorder point.
constexpr int kComparaciones = 9;
constexpr int kMenorReorden = 8;  // selected when the form opens
QString TextoComparacion(int comparacion);  // the option's caption ("< P. Reorden")

inline const QString kTituloPuntoReorden =
    QStringLiteral("Reporte de Existencias contra Máximo, Mínimo o  Punto de Reorden");

ResultadoReporteStock ImprimeReportePuntoReorden(const ContextoSesion& ctx, FiltroStock& f, const QDate& fecha, int comparacion,
                                                 const QDate& hoy = QDate::currentDate());

}  // namespace provexa::inventario
