#pragma once
// A purchase order brought into a receipt: the checks that refuse it, in the order the user
// meets them, and its lines with an amount as receipt rows (pending quantity, price, tax), each
// tied to its own order line. The date rule shared by the stock forms is here too.

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "inventory/receipts/entrada_compra.h"

namespace provexa::entradas {

enum class RechazoOrden {
    Ninguno,
    NoExiste,
    CargoDirecto,    // ORDC_EntregarEN below 0 (checked before the status)
    Cancelada,       // 'C'
    Surtida,         // 'T' (checked before direct delivery)
    EntregaDirecta,  // ORDC_EntregarEN = PAR_AlmacenEntregaDirecta
    SinLineas        // the order has no line at all: refused without a message
};

struct OrdenEntrada {
    RechazoOrden rechazo = RechazoOrden::Ninguno;
    int32_t almacen = 0;    // ORDC_EntregarEN: every row's warehouse
    int32_t proveedor = 0;  // PRO_Clave
    std::optional<QString> nombreProveedor;
    std::vector<RenglonEntrada> renglones;  // the lines with an amount, in the order's order
    std::vector<int32_t> renglonesOrden;    // ORDC_Renglon of each row
    std::optional<Moneda> pendienteTotal;   // the pending quantities copied; none past the money type
    int renglonExcedido = 0;  // the first row (1 on) whose amount does not fit its column; 0: none
};

// The order `orden` as the receipt takes it; nothing when the database failed (reported).
std::optional<OrdenEntrada> LeeOrdenEntrada(const ConexionRef& con, int32_t orden);

// The quantity still pending on an order line: DOC_CantSaldo, or for a line never received
// (saldo and received both below 0.001) ordered − received + returned − cancelled − returned
// for good.
Moneda PendienteOrden(Moneda cantidad, Moneda saldo, Moneda entrada, Moneda devuelta, Moneda cancelada,
                      Moneda devueltaDef);
// The same as an SQL expression over the columns of COM_OrdenCOMPRAD (alias `t`, may be empty).
QString ExpresionPendienteOrden(const QString& t = {});

// Shows the message of a refusal (none for SinLineas); `textoOrden` as the field shows it.
void AvisaRechazoOrden(RechazoOrden r, const QString& textoOrden);

// Puts the order into the receipt: warehouse, supplier, rows and their order lines; the rows
// after the copied ones keep their cells (the caller cleared them when switching).
void CopiaOrden(const OrdenEntrada& o, EntradaCompra& e);

// The date rule of the stock forms. A date before the process date of a document not yet
// processed asks to move the process date (supervisor password, PideCambioFechaProceso); the
// date stays when the process date no longer is after it, else it becomes today. A date after
// today becomes today. Returns the date the field keeps.
// `pregunta` is the question of the form (the receipt's by default).
QDate ReglaFechaProceso(const QDate& fecha, bool procesado, const QDate& hoy, const QString& pregunta = {});

namespace textos {
QString OrdenNoExiste(const QString& textoOrden);
inline const QString kOrdenCargoDirecto =
    QStringLiteral("La Orden de Compra es de CARGO DIRECTO y no se puede dar entrada al almacen");
inline const QString kOrdenCancelada = QStringLiteral("La Orden de Compra está CANCELADA, Verifique....");
inline const QString kOrdenSurtida = QStringLiteral("La Orden de Compra ya ha sido surtida en su totalidad, Verifique....");
inline const QString kOrdenEntregaDirecta = QStringLiteral("La Orden de Compra es para Entrega Directa, Verifique....");
inline const QString kCambioOrden = QStringLiteral(
    "Se cambió la ORDEN DE COMPRA y la ENTRADA ya tiene información. Los datos de los productos se CAMBIARAN por "
    "la nueva Orden de Compra, desea realizar los CAMBIOS ?");
inline const QString kFechaMinimaProceso = QStringLiteral(
    "La fecha mínima de proceso es mayor a la indicada en el documento. ¿Desea modificar la fecha mínima de "
    "proceso? (Necesitará la clave de supervisor)");
}  // namespace textos

}  // namespace provexa::entradas
