#pragma once
// The budget look of a new order before its dialog: with the accounting link on and the request
// asking for it, each line to order is priced on its account and cost centre and the budget
// lines are summed per pair, so the user learns of a shortfall before filling in the order.
// It only informs: the check that binds runs under the budget lock when the order is saved.

#include <vector>

#include "budget/validacion_orden.h"
#include "platform/sql/conexion.h"
#include "purchasing/orden_compra.h"

namespace provexa::compras::orden {

// Whether the check applies to the quotation `llave` and, when it does, its budget lines (lines
// with a quantity above 0; a service names its line, numbered from 1). False after a failure
// (errors on the connection).
bool LineasPresupuestoPrevio(sql::Conexion& con, const LlaveCotizacion& llave, const std::vector<RenglonOrden>& renglones,
                             bool& aplica, std::vector<LineaPresupuestoOrden>& lineas);

}  // namespace provexa::compras::orden
