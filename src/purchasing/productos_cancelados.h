#pragma once
// Cancelled order lines: the cancellations recorded in a period, order by order (its folio,
// date, supplier, who cancelled, the reason and date of its first cancellation in line order),
// each cancelled line with its quantity and amounts, a total per order and a general total.

#include <QDate>

#include "core/sesion.h"
#include "purchasing/cabeza_reportes_ordenes.h"

namespace provexa::compras {

inline const QString kTituloProductosCancelados = QStringLiteral("Reporte de Productos Cancelados");

// Prints the report; a start before 1900 (or none) is 1 January 1900, such an end today, and the
// end day is whole. The title names the dates as typed. No cancellation: the not-found message.
FinReporteOrdenes ImprimeProductosCancelados(const ConexionRef& con, const QDate& inicial, const QDate& final_);

}  // namespace provexa::compras
