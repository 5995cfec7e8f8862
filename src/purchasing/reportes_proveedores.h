#pragma once
// The purchase-order reports printed as small documents per order and the supplier ranking:
//   - order fulfilment (ReporteOrdenesCompra): per line the quantities ordered, returned or
//     cancelled, supplied and pending, with the value of what is pending; by a list of orders,
//     or by period, supplier and fulfilment state;
//   - orders by supplier (ReporteOrdenesPorProveedor): per line quantity, price, amount and the
//     request's remarks, from COM_ReporteOrdenesProveedor;
//   - principal suppliers (SRepPrincPROVEEDORES): the suppliers of a period ranked by what was
//     bought from them, from COM_SRepPrincProveedores, the first N numbered.

#include <QDate>
#include <QString>

#include "core/condiciones.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "purchasing/corrida_reporte_compras.h"

namespace provexa::compras {

// --- Order fulfilment ---

enum class EstadoSurtido { Todas, NoSurtidas, Parciales, Totales };  // Option1(0..3)

// The stored quantities of an order line.
struct CantidadesSurtido {
    Moneda ordenada, entrada, devuelta, cancelada, saldo, precio;
};
// What the report prints of it.
struct LineaSurtido {
    Moneda saldo, surtida, pendiente, valorPendiente, devueltaCancelada;
    bool valorCabe = true;  // false: the pending value does not fit an amount
};
// The balance is the stored one, recomputed (ordered - received + returned - cancelled) when
// nothing was received and nothing is stored; supplied is ordered - balance (ordered when the
// balance is 0), capped at the ordered quantity with the balance then 0; pending is the balance
// less the cancelled quantity, valued at the unit price.
LineaSurtido CalculaSurtido(const CantidadesSurtido& c);
// A line the state option lets through (by the balance above).
bool PasaEstadoSurtido(EstadoSurtido estado, const CantidadesSurtido& c, const LineaSurtido& l);

struct FiltroSurtidoOrdenes {
    QString ordenes;  // a list of folios and ranges ("5,7-9"); when given, nothing else applies
    RangoFechasReporte fechas;
    int proveedor = 0;  // 0: every supplier
    EstadoSurtido estado = EstadoSurtido::NoSurtidas;
};

// The statement; `listaNormalizada` receives the orders list as the report names it (empty
// without one).
CondicionSQL ConsultaSurtidoOrdenes(const FiltroSurtidoOrdenes& f, QString* listaNormalizada = nullptr);
// Prints the report. `listaNormalizada` as above, for the window's field.
FinReporteCompras ImprimeSurtidoOrdenes(const ConexionRef& con, const FiltroSurtidoOrdenes& f,
                                        QString* listaNormalizada = nullptr);

// --- Orders by supplier ---

FinReporteCompras ImprimeOrdenesPorProveedor(const ConexionRef& con, const RangoFechasReporte& fechas, int proveedor);

// --- Principal suppliers ---

// `cuantos` below 1: every supplier.
FinReporteCompras ImprimePrincipalesProveedores(const ConexionRef& con, const RangoFechasReporte& fechas, int cuantos);

// COM_ReporteOrdenesProveedor and COM_SRepPrincProveedores.
void RegistraProcedimientosReportesProveedores();

namespace textos {
inline const QString kSinRegistros =
    QStringLiteral("No se encontraron REGISTROS con los criterios seleccionados, verifique...");
}

}  // namespace provexa::compras
