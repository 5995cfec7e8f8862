#pragma once
// The order lines of a period grouped with a subtotal per group: by product (the product
// auxiliary, with the average unit cost) and by cost centre (with the orders each takes part in).

#include "core/condiciones.h"
#include "core/sesion.h"
#include "purchasing/corrida_reporte_compras.h"

namespace provexa::compras {

// Lines of non-cancelled orders of the period and the product range, by product, order and line;
// lines of a quantity below 0.001 are left out.
CondicionSQL ConsultaAuxiliarProductos(const CriteriosReporteCompras& c);
FinReporteCompras ImprimeAuxiliarProductos(const ConexionRef& con, const CriteriosReporteCompras& c);

// Lines of non-cancelled orders of the period and the cost-centre levels typed, by cost centre,
// order and line.
CondicionSQL ConsultaOrdenesPorCentroCosto(const CriteriosReporteCompras& c);
FinReporteCompras ImprimeOrdenesPorCentroCosto(const ConexionRef& con, const CriteriosReporteCompras& c);

}  // namespace provexa::compras
