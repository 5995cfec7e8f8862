#pragma once
// The purchase-order reports of the criteria windows, one line per order or per direction:
//   - orders made (SRepOrdenesREALIZADAS): every order of the period, cancelled ones marked
//     "Canc.", totals of the active and the cancelled, a summary by request type;
//   - orders by request type (SRepxTipoGLOBAL) and by direction and type
//     (SRepGlobalxTipoDIRECC): the non-cancelled orders by type, each subtotal's share of all
//     non-cancelled orders of the period;
//   - order totals by type and direction (SRepGlobalxDIRECCION): per type one line per
//     direction with its count of orders and amount;
//   - orders by department (SRepOrdComPorDeptoProd): the orders of one direction by department,
//     with their products or one line per order.
// Each reads one statement and prints through the report printer.

#include "purchasing/corrida_reporte_compras.h"

namespace provexa::compras {

// The statements, for the tests and the benchmark.
CondicionSQL ConsultaOrdenesRealizadas(const CriteriosReporteCompras& c);
CondicionSQL ConsultaOrdenesPorTipo(const CriteriosReporteCompras& c, bool porDireccion);
CondicionSQL ConsultaGlobalPorDireccion(const CriteriosReporteCompras& c);
CondicionSQL ConsultaOrdenesPorDepartamento(const CriteriosReporteCompras& c);

// With a warehouse, the user's warehouse rule first (its message shown): Rehusado.
FinReporteCompras ImprimeOrdenesRealizadas(const ConexionRef& con, const CriteriosReporteCompras& c);
FinReporteCompras ImprimeOrdenesPorTipo(const ConexionRef& con, const CriteriosReporteCompras& c);
FinReporteCompras ImprimeOrdenesPorDireccionYTipo(const ConexionRef& con, const CriteriosReporteCompras& c);
FinReporteCompras ImprimeGlobalPorDireccion(const ConexionRef& con, const CriteriosReporteCompras& c);
// Without a direction: the direction field's message, Rehusado, before any statement.
FinReporteCompras ImprimeOrdenesPorDepartamento(const ConexionRef& con, const CriteriosReporteCompras& c);
// The same report with one line per order and its total (the form's "Sin detalle de productos").
FinReporteCompras SinDetalleProducto(const ConexionRef& con, CriteriosReporteCompras c);

namespace textos {
inline const QString kDireccionRequerida =
    QStringLiteral("La clave de la Direccón es Requerida, para seleccionar Departamentos");
}

}  // namespace provexa::compras
