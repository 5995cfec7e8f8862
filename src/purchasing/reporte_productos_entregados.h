#pragma once
// Products requested (request lines) or bought (order lines) for one warehouse in a period
// against what the warehouse delivered through its requisitions: a summary of requested,
// delivered and balance per product, account and cost centre, or each delivery in detail,
// optionally with its cost and amount.

#include <QStringList>

#include "core/condiciones.h"
#include "core/sesion.h"
#include "purchasing/filtros_reportes_compras.h"

namespace provexa::compras {

struct CriteriosProductosEntregados {
    bool comprados = false;  // order lines instead of request lines
    bool detalle = false;    // each delivery instead of one line per base line
    bool importes = false;   // the detail with cost and amount
    enum Agrupacion { CuentaProducto, CCostoProducto, ProductoCCosto } agrupacion = CuentaProducto;
    RangoFechasReporte fechas;  // the days as typed, no wide bounds
    int almacen = 0;
    QString productos;          // codes in the list syntax; empty: all
    QStringList nivelesCuenta, nivelesCCosto;
    QString filtroCuenta, filtroCCosto;  // the level boxes as the head lines show them
    QString titulo;                      // the window's caption, for its messages
};

enum class FinProductosEntregados { Impreso, SinDatos, SinCCostos, Falla };

// The base lines: per account, cost centre, budget item and product, the quantity requested or
// bought, in the grouping's order.
CondicionSQL ConsultaBaseProductosEntregados(const CriteriosProductosEntregados& c);
// Every requisition line of the warehouse and period (of the products listed), by product,
// folio and date: what the base lines are matched against.
CondicionSQL ConsultaEntregas(const CriteriosProductosEntregados& c);

FinProductosEntregados ImprimeProductosEntregados(const ConexionRef& con, const CriteriosProductosEntregados& c);

namespace textos {
inline const QString kNoHayRegistros = QStringLiteral("No hay Registros que procesar.");
inline const QString kTituloErrorEntregados = QStringLiteral("IMPRESION DE PRODUCTOS SOLCITADOS Y ENTREGADOS");
}  // namespace textos

}  // namespace provexa::compras
