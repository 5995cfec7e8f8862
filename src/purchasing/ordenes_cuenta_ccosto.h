#pragma once
// Purchase orders by account and cost centre: the lines of the orders made in a period, grouped
// by cost centre and budget account (or by account within cost centre), with quantity,
// subtotal, tax and total per line and summed per account, per cost centre and in all. Accounts
// and cost centres are narrowed level by level, each level box a list of values and ranges.

#include <QDate>
#include <QStringList>

#include "core/condiciones.h"
#include "core/sesion.h"
#include "purchasing/cabeza_reportes_ordenes.h"

namespace provexa::compras {

struct FiltroOrdenesCuentaCCosto {
    QDate inicial, final_;  // as typed: no start is 1 January 1900, no end selects nothing
    QStringList nivelesCuenta, nivelesCCosto;
    bool porCCosto = false;  // cost centre, account, date; else account, cost centre, date
};

// One statement: the lines of the non-cancelled orders elaborated in the period (tied to a
// request, of a product that exists), narrowed by the level boxes, in the chosen order.
CondicionSQL ConsultaOrdenesCuentaCCosto(const FiltroOrdenesCuentaCCosto& filtro);

// Prints the report. With the budget checked by account and cost centre, lines of cost centres
// the user may not see are left out and count in no total. No line: the not-found message.
FinReporteOrdenes ImprimeOrdenesCuentaCCosto(const ConexionRef& con, const FiltroOrdenesCuentaCCosto& filtro);

}  // namespace provexa::compras
