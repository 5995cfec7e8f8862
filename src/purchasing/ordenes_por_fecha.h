#pragma once
// The orders-by-date report's query: the non-cancelled orders whose date of elaboration,
// release or payment falls in a period, one row per order and live paid mark, optionally only
// the released or unreleased, paid or unpaid ones, optionally only those of some major
// accounts. The report's print run reads these rows.

#include <QDate>
#include <QString>

#include "core/condiciones.h"
#include "core/sesion.h"
#include "purchasing/cabeza_reportes_ordenes.h"

namespace provexa::compras {

enum class EstadoOrdenesFecha { NoLiberadas, Liberadas, NoPagadas, Pagadas, Todas };  // OpEstado(0..4)
enum class TipoFechaOrdenes { Elaboracion, Liberacion, Pago };                         // OpFechaDe(0..2)

struct FiltroOrdenesPorFecha {
    EstadoOrdenesFecha estado = EstadoOrdenesFecha::Todas;  // read only by elaboration date
    TipoFechaOrdenes fecha = TipoFechaOrdenes::Elaboracion;
    QDate inicial, final_;  // each day whole
    QString cuentas;        // major accounts: a list of numbers and ranges ("5100,5200-5299")
};

// One statement, rows by order folio. An order without a paid mark (or whose marks are all
// cancelled) has an empty payment date; the direction's own row names the direction; orders
// without request, direction or supplier are not listed.
CondicionSQL ConsultaOrdenesPorFecha(const FiltroOrdenesPorFecha& filtro);

// Prints the report: one line per row with the three dates (a release or payment date not past
// 01/01/1900 left blank), the supplier and the payment's journal entry and amount, and the
// total of the paid amounts. No row, or a failed statement: "No se encontraron coincidencias
// para mostrar" and no document.
FinReporteOrdenes ImprimeOrdenesPorFecha(const ConexionRef& con, const FiltroOrdenesPorFecha& filtro);

}  // namespace provexa::compras
