#pragma once
// The totals of a purchase order: each line's amount and tax from its quantity, price and rate,
// with the one-cent balance on the line and again on the order's totals; the cent corrections
// the user makes by hand on the subtotal and the tax; the checks run before an order is issued
// and the audit text of an order.

#include <QString>
#include <optional>
#include <vector>

#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "purchasing/orden_compra.h"

namespace provexa::compras::orden {

struct TotalesOrden {
    Moneda subtotal, impuesto, total;              // the labels
    Moneda sumaSubtotal, sumaImpuesto, sumaTotal;  // the sums of the lines
    // False when a line's amount or a total leaves the money type: the figures are then no
    // amount to show, print or save.
    bool cabe = true;
    // A quotation whose total is below 0.001 has no prices and gives no order.
    bool SinPrecios() const { return cabe && sumaTotal < Moneda::DeDiezmilesimos(10); }
    bool operator==(const TotalesOrden&) const = default;
};

// Works out every line's amount, tax and total and the order's totals. `decimales` is
// PAR_DecimalesRedondeo: taxes keep two decimals when it is 2, four otherwise. Without
// `redondeaImporte` the tax is taken from quantity × price before that is rounded to cents.
TotalesOrden CalculaTotales(std::vector<RenglonOrden>& renglones, int decimales, bool redondeaImporte = true);

// The tax of a line's amount at `tasa` percent: R (cents when `decimales` is 2, else four
// decimals, away from zero from 0.4997 of a cent or 0.497 of a ten-thousandth, as Redondea2 and
// Redondea4 round) of the exact product of the amount and the rate as stored
// (the rate is kept unrounded: a quoted tax over its amount must give that tax back). No result
// when it leaves the money type; 0 for a rate of 0 or less.
std::optional<Moneda> ImpuestoOrden(Moneda importe, double tasa, int decimales);

// A correction by one cent up (`sentido` > 0) or down of a subtotal or tax label; never below 0.
Moneda CorrigeCentavo(Moneda valor, int sentido);

// The quantity typed for a line: above the quoted quantity it is refused and the quoted one
// comes back (`rechazo` Mayor); below 0 it is refused and the line keeps the quantity it had
// (`rechazo` Negativa).
enum class RechazoCantidad { Ninguno, Mayor, Negativa };
Moneda CantidadAdmitida(const RenglonOrden& r, Moneda tecleada, RechazoCantidad& rechazo);

// A line to order with a price of 0 or less: false, with the message shown by the caller.
bool VerificarPrecioCero(const std::vector<RenglonOrden>& renglones);

enum class CantidadPedida { Admitida, Excedida, Falla };
// Asks COM_ValidaProductoNoIncluidoEnOC for every line to order whether the request still
// allows its quantity; the first line that exceeds it ends the check. A failure has been
// reported by the database-error handler and keeps the result reached so far (Falla when no
// line was found exceeding).
CantidadPedida VerificarCantidadPedida(const sql::ConexionRef& con, const LlaveCotizacion& llave,
                                       const std::vector<RenglonOrden>& renglones);
// The same rule inside the order's transaction, after the request's turn is taken: a failure
// leaves its errors on the connection and says nothing (a product whose quantities sum past
// what an amount holds leaves a message naming it).
CantidadPedida CantidadPedidaEnTransaccion(sql::Conexion& con, const LlaveCotizacion& llave,
                                           const std::vector<RenglonOrden>& renglones);
// What a line's quantity takes past what the request asks for, given what its live orders
// already take: 0 when it fits.
Moneda ExcesoPedido(Moneda pedida, Moneda cantidad, Moneda solicitada);

// The audit text of an order: its number of lines, total quantity and amount.
QString DatosBITdeOC(const std::vector<RenglonOrden>& renglones);
// The words of that text: " con Productos/Servicios = " n, " Cantidad Total OC = " the quantity
// ("#,##0.0000") and "  Importe Total OC = $ " the amount ("#,##0.00").
QString TextoDatosBITdeOC(int renglones, Moneda cantidad, Moneda importe);
// The same with a sum that does not fit the money type left blank.
QString TextoDatosBITdeOC(int renglones, const std::optional<Moneda>& cantidad, const std::optional<Moneda>& importe);

namespace textos {
inline const QString kSinPrecios = QStringLiteral(
    "No se han registrado los PRECIOS en la solicitud de cotización, NO SE PUEDE IMPRIMIR LA ORDEN DE COMPRA...");
inline const QString kCantidadMayor = QStringLiteral("La CANTIDAD no debe de ser mayor a la solicitada...");
inline const QString kCantidadNegativa = QStringLiteral("La CANTIDAD no debe de ser menor a CERO...");
inline const QString kPrecioCero =
    QStringLiteral("Debe definir la cantidad en CEROS cuando el importe del artículo es CERO");
inline const QString kCantidadExcedida = QStringLiteral(
    "Si se genera la orden de compra, se habrá excedido la cantidad de articulos indicados en la solicitud de material");
}  // namespace textos

}  // namespace provexa::compras::orden
