#pragma once
// The purchase-order log: a control sheet of the orders issued in a period, one line per order
// (date, folio, supplier, amount) followed by blank fields where the budget office, the
// administrative and general directions and the receiver write their initials, date and hour
// by hand, and a total of the orders and their amount.

#include "core/sesion.h"
#include "purchasing/filtros_reportes_compras.h"

namespace provexa::compras {

enum class FinBitacora { Impreso, SinDatos, Falla };

// The statement of the log: the lines of the orders of the period, neither cancelled nor of
// folio 0, by date, folio and line.
CondicionSQL ConsultaBitacoraOrdenes(const RangoFechasReporte& fechas);

// Prints the log on the report printer, reading the lines once and summing each order's lines
// as they come. No order: the not-found message. A failed statement has been reported by the
// database-error handler and ends the job.
FinBitacora ImprimeBitacoraOrdenes(const ConexionRef& con, const RangoFechasReporte& fechas);

}  // namespace provexa::compras
