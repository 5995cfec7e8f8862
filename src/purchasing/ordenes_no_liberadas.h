#pragma once
// Orders not released: the purchase orders elaborated in a period that are neither released
// nor cancelled, one line per order with its amount including tax, and a general total.

#include <QDate>

#include "core/condiciones.h"
#include "core/sesion.h"
#include "purchasing/cabeza_reportes_ordenes.h"

namespace provexa::compras {

inline const QString kTituloNoLiberadas = QStringLiteral("Ordenes Compra NO Liberadas");

// The orders with their amounts; a start before 1900 (or none) is 1 January 1900, such an end
// today. Orders without lines are not listed.
CondicionSQL ConsultaOrdenesNoLiberadas(const QDate& inicial, const QDate& final_);

// Prints the report; the title names the dates as typed. No order: the not-found message.
FinReporteOrdenes ImprimeOrdenesNoLiberadas(const ConexionRef& con, const QDate& inicial, const QDate& final_);

}  // namespace provexa::compras
