#pragma once
// The payment request of a purchase order delivered directly to the requesting area: no
// warehouse receipt makes such an order payable, so the treasury marks it (one row of
// COM_OrdenCompraSolPago) and, when the company captures invoices, stores its supplier invoices
// as CXP_Tipo 3 at the same time. What an order must be to be marked, what the window shows of
// it, and the marking and unmarking, each one transaction under the payouts' turn, so a cheque,
// chain or cash-office dispatch being saved never sees half a mark.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/sesion.h"
#include "core/valores.h"
#include "inventory/receipts/facturas_entrada.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/carga_orden_seguimiento.h"
#include "purchasing/seguimiento_orden.h"

namespace provexa::solicitudes_pago {

// Why an order typed cannot be marked, in the order the checks run.
enum class RechazoSolicitud {
    Ninguno,
    SinFolio,          // below 1
    NoExiste,          // no order, or its delivery place is not a warehouse row
    NoEntregaDirecta,  // delivered elsewhere than PAR_AlmacenEntregaDirecta
    SinRenglones,
    Cancelada,
    NoLiberada,  // never released, in the company that demands it
    Falla        // a read failed (reported by the database-error handler)
};

struct AvisoSolicitud {
    QString mensaje;  // empty: nothing to tell
    Icono icono = Icono::Critico;
    QString titulo;
};
AvisoSolicitud AvisoRechazo(RechazoSolicitud r);

// The refusals of the order as the folio check read it (found with or without lines).
RechazoSolicitud RevisaFolioSolicitud(const compras::seguimiento::FolioValidado& v, int32_t almacenEntregaDirecta);
// The refusals of the order loaded: cancelled, or never released (a release date up to
// 01/01/1900, or none) in a company whose name holds "Nelvaro DE Torvale".
RechazoSolicitud RevisaOrdenCargada(const QString& estatus, const QDate& fechaLib, const QString& nombreEmpresa);

// The mark of an order.
struct MarcaSolicitud {
    QDate fecha;      // SPA_Fecha
    QString factura;  // SPA_Factura
};

// What the window shows of an order beyond the follow-up windows' display.
struct DatosSolicitud {
    QDate fechaLib;  // ORDC_FechaLib; invalid when Null
    std::optional<MarcaSolicitud> marca;
    entradas::FacturasEntrada facturas;  // its CXP_Tipo 3 invoices, one spare row at the end
};
// The order's release date, mark and (with `conFacturas`) invoices, whether marked or not.
// Nothing after a failed read (reported).
std::optional<DatosSolicitud> LeeDatosSolicitud(const ConexionRef& con, int32_t folio, bool conFacturas);

// An order typed, as the window takes it: the first refusal, or the order with its totals
// (quantity × price as is, the tax of each line rounded to cents) and its data.
struct OrdenSolicitud {
    RechazoSolicitud rechazo = RechazoSolicitud::Falla;
    compras::seguimiento::OrdenSeguimiento orden;
    compras::seguimiento::TotalesOrden totales;
    DatosSolicitud datos;
};
OrdenSolicitud CargaOrdenSolicitud(const ConexionRef& con, int empresa, int32_t folio, bool conFacturas);

// The invoice grid of this window: any amount other than 0 completes a row, the fiscal folio
// is typed, the messages carry the window's caption.
entradas::PoliticaFacturas PoliticaFacturasSolicitud();

// The process-date rule of the marking and the unmarking for the document date `fecha`: before
// the process date it asks to move it (supervisor password) and goes on only when it moved;
// after today it stops without a word. True when the operation may go on. The process date is the
// session's as it stands after the question, which may have moved it.
bool FechaSolicitudAceptada(const QDate& fecha, const QDate& hoy);

// The mark as the window holds it when "Grabar" is pressed.
struct MarcaAGrabar {
    int32_t folio = 0;
    std::optional<int64_t> version;  // the order's version when it was shown
    bool conFacturas = false;        // PAR_CapturaFacturas
    entradas::FacturasEntrada facturas;
    Moneda total;                    // the TOTAL shown
    QDate fecha;                     // SPA_Fecha: today with invoices, else the date typed
    QString factura;                 // SPA_Factura
    QString fechaTecleada;           // the date field as "yyyyMMdd" (empty when empty), for the audit
};

enum class FinMarca {
    Hecha,
    FilaIncompleta,  // an invoice with a folio is not complete (`fila`)
    TotalDistinto,   // the invoices do not add up to the TOTAL, to the cent
    EnPago,          // unmarking: a live cheque, chain or dispatch, or a day's unfinished run, holds
                     // the order (`mensaje`)
    FechaInvalida,   // marking: no date to store (`mensaje`, the window's)
    Modificada,      // marked, unmarked, cancelled or changed elsewhere since it was shown
    Falla            // the database failed (errors on the connection; nothing written)
};
struct ResultadoMarca {
    FinMarca fin = FinMarca::Falla;
    int fila = 0;
    QString mensaje;
};

// The checks of the marking (nothing read), its date and its invoices: Hecha when it may be written.
ResultadoMarca RevisaMarca(const MarcaAGrabar& m);
// Marks the order in one transaction: the checks again, the payouts' turn, the order claimed as
// shown and not cancelled, its invoices (with `conFacturas`), the mark (only on an order without
// one) and the audit entry (module 4, action 1, under `usuario`; its failure is shown and undoes
// nothing).
ResultadoMarca GrabaMarcaSolicitud(sql::Conexion& con, long usuario, const MarcaAGrabar& m);
// Removes the mark in one transaction under the payouts' turn: refused while the order stands
// in a live payout, or while the direct orders' entry of the request's day booked it (named);
// with `conFacturas` its invoices go first; then the audit entry (module 4, action 2, dated
// `hoy`, under `usuario`).
// The entry is looked up on the accounting connection `contable`, as it is.
ResultadoMarca QuitaMarcaSolicitud(const ConexionRef& contable, const ConexionRef& con, long usuario, int32_t folio,
                                   std::optional<int64_t> version, bool conFacturas, const QString& factura,
                                   const QDate& hoy);

namespace textos {
inline const QString kCaption = QStringLiteral("Marcar Orden de Compra con solicitud de pago");
inline const QString kAyudaFolio = QStringLiteral("Folio de la Orden de Compra que desea Solicitar el pago");
inline const QString kNoEntregaDirecta =
    QStringLiteral("La ORDEN DE COMPRA no es para entrega directa en la dependencia...");
inline const QString kNoLiberada = QStringLiteral("La ORDEN DE COMPRA no esta LIBERADA, Verifique...");
inline const QString kProblemasOrden = QStringLiteral("Existen problemas con la ORDEN DE COMPRA que selecciono.");
inline const QString kDesmarcar = QStringLiteral(
    "Si la ORDEN DE COMPRA que esta desmarcando con Solicitud de Pago ya se genero póliza debe darse de baja. "
    "¿Desea continuar?");
inline const QString kFechaMinimaProceso = QStringLiteral(
    "La fecha mínima de proceso es menor a la indicada en el documento. ¿Desea modificar la fecha mínima de "
    "proceso? (Necesitará la clave de supervisor)");
inline const QString kTituloConfirmacion = QStringLiteral("Confirmación");
inline const QString kTituloGrabar = QStringLiteral("GRABAR");
// Unmarking refused while the entry that booked the order under the request's day stands (%2
// names it), or when the accounting database could not tell (told already).
QString SolicitudAsentada(int32_t folio, const QString& poliza);
QString SinQuitar(int32_t folio);
}  // namespace textos

}  // namespace provexa::solicitudes_pago
