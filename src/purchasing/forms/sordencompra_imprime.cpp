// The print button of the purchase-order window: a new order is asked its additional data,
// written in one transaction and then printed; an issued order is printed again, its
// additional data changed when the user asks.

#include <QDateTime>
#include <QRadioButton>

#include "accountinglink/contexto_sesion.h"
#include "core/consultas_empresa.h"
#include "budget/comprometido.h"
#include "budget/validacion_orden.h"
#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/forms/impresion_orden_compra.h"
#include "purchasing/forms/sordencompra.h"
#include "purchasing/generacion_orden.h"
#include "purchasing/impresion_orden.h"
#include "purchasing/presupuesto_previo_orden.h"

namespace provexa::compras {

namespace tor = orden::textos;

// Gives 1 or 2 for the checked button and 0 when neither of the two is checked.
int SOrdenCOMPRA::TipoOrden() const
{
    if (Option2[1]->isChecked()) return 1;
    return Option2[2]->isChecked() ? 2 : 0;
}

int32_t SOrdenCOMPRA::Entrega() const
{
    return orden::EntregaOrden(chkCargoDirecto->isChecked(), int32_t(txtAlmacen->Text().toDouble()));
}

// Common way out of an issue or a reprint that was given up: the callers turn both buttons off,
// and without this the user could not try again.
void SOrdenCOMPRA::Reanuda()
{
    btnIMPRIMIR->setEnabled(true);
    btnOTRO->setEnabled(true);
    PonFoco(btnSALIR);
}

void SOrdenCOMPRA::btnIMPRIMIR_Click()
{
    controles::MuestraAyuda(QString());
    if (ordenNueva_) ImprimeNueva();
    else ImprimeExistente();
}

// Each step that fails or is cancelled leaves by a return, and the order is written only in
// EmiteOrdenCompra, so up to there nothing has to be undone.
void SOrdenCOMPRA::ImprimeNueva()
{
    // The budget is looked at before the dialog so a shortfall is known before the order is
    // filled in; the save checks it again under the budget lock.
    btnIMPRIMIR->setEnabled(false);
    bool aplica = false;
    std::vector<LineaPresupuestoOrden> lineas;
    if (!orden::LineasPresupuestoPrevio(*gConexion, orden_.llave, orden_.renglones, aplica, lineas)) {
        ManejaErrorBD(gConexion);
        btnIMPRIMIR->setEnabled(true);
        return;
    }
    ContextoSesion ctx;
    ctx.AbreContable();
    // A refused budget clears the whole window through Restaura, whereas the failed reading above
    // keeps the quotation so that the user can try again.
    if (aplica && !ValidaPresupuestoOrden(ctx, int(lineas.size()), orden_.fechaElab, orden_.llave.consecCOM, orden_.llave.grupo,
                                          orden_.llave.numero, orden_.folioSolicitud, lineas)) {
        Restaura();
        return;
    }
    // Enabled again before the remaining checks, because they return straight away and the user
    // must be able to correct the rows and print again.
    btnIMPRIMIR->setEnabled(true);
    if (!VerificarCantidadPedida() || !VerificarPrecioCero()) return;
    bool hayCantidad = false;
    // One row with a quantity above zero is enough: 0, 3, 0 passes this test, while 0, 0 stops
    // with the message.
    for (const orden::RenglonOrden& r : orden_.renglones) hayCantidad = hayCantidad || r.cantidad > Moneda();
    if (!hayCantidad) {
        Mensaje(tor::kSinRenglonesOrden, Icono::Exclamacion, windowTitle());
        return;
    }
    btnIMPRIMIR->setEnabled(false);
    btnOTRO->setEnabled(false);

    const orden::FirmasOrden firmas = orden::LeeFolioORC();
    const auto inicial = PropuestaOrdenNueva(orden_.fechaElab, firmas);
    if (!inicial) return Reanuda();
    const auto datos = PideDatosOrden(*inicial, orden_.folioSolicitud, this);
    if (!datos) return Reanuda();
    const auto formato = EligeFormatoOrden(this);
    if (!formato) return Reanuda();

    // The printout's values are read before the order is written: its header stores the same
    // payment terms.
    orden::OrdenImpresa impresa =
        orden::OrdenImpresaDeCotizacion(orden_, totales_, TipoOrden(), int32_t(txtAlmacen->Text().toDouble()), datos->folio,
                                        *datos, NombreEmpresa(ctx.empresa, ctx.claveEmpresa));
    if (!orden::LeeDatosOrdenImpresa(*gConexion, true, impresa)) {
        ManejaErrorBD(gConexion);
        return Reanuda();
    }
    orden::OrdenAGenerar o =
        orden::OrdenDeCotizacion(orden_, totales_.total, TipoOrden(), Entrega(), *datos, QDateTime::currentDateTime());
    o.formaPago = impresa.formaPago;
    orden::OrigenCotizacion origen(orden_.llave, orden_.versionCotizacion);
    // The budget is checked and committed on the accounting connection, open for this issue.
    ContextoSesion ctxOrden;
    ctxOrden.AbreContable();
    // The callback receives the folio given to the order, which replaces the proposed one in the
    // printout. It holds `impresa` and `formato` by reference, so it must not outlive this
    // function.
    const orden::ResultadoGeneracion r = orden::EmiteOrdenCompra(ctxOrden, *gConexion, origen, o, [&](int32_t folio) {
        impresa.folioOrden = folio;
        ImprimeOrdenImpresa(*formato, impresa);
    });
    // Runs only if AvisaEmisionOrden calls it. It takes the refused lines from `r` and opens its
    // own accounting connection for the notice.
    const auto sinPresupuesto = [&] {
        ContextoSesion ctx;
        ctx.AbreContable();
        AvisaOrdenSinPresupuesto(ctx.contable, orden_.llave.consecCOM, orden_.llave.grupo, orden_.llave.numero, orden_.folioSolicitud,
                                 r.rechazadas);
    };
    switch (AvisaEmisionOrden(r, sinPresupuesto, windowTitle())) {
    case TrasEmisionOrden::Emitida: break;
    case TrasEmisionOrden::Reanudar: return Reanuda();
    case TrasEmisionOrden::Restaurar: return Restaura();
    }
    if (r.sinFormaPago) Mensaje(tor::kSinFormaPagoCotizacion, Icono::Informacion, windowTitle());
    // The folio and the accepted data go on screen only once the order is issued. btnIMPRIMIR is
    // left off: ordenNueva_ is still true, so another click would go through ImprimeNueva again.
    orden_.folioOrdenExistente = r.folio;
    lblFolioORDEN->setCaption(QString::number(r.folio));
    lblFechaELAB->setCaption(datos->fecha.toString(QStringLiteral("dd/MM/yyyy")));
    lblFirma1->setCaption(datos->formulo);
    lblFirma2->setCaption(datos->controlPresupuestal);
    btnOTRO->setEnabled(true);
    BtnImpSolChe->setEnabled(true);
}

void SOrdenCOMPRA::ImprimeExistente()
{
    btnIMPRIMIR->setEnabled(false);
    btnOTRO->setEnabled(false);
    const orden::FirmasOrden firmas = orden::LeeFolioORC();
    lblFirma1->setCaption(firmas.formulo);
    lblFirma2->setCaption(firmas.controlPresupuestal);
    const ResultadoReimpresionOrden r = ReimprimeOrdenEmitida(
        {orden_, totales_, TipoOrden(), int32_t(txtAlmacen->Text().toDouble()), Entrega()}, firmas, this);
    // When the reprint was not done, orden_ stays as loaded; only a completed one updates the
    // delivery, version and data kept here.
    if (!r.hecha) return Reanuda();
    orden_.entregarEn = Entrega();
    // orden_ is what ReimprimeOrdenEmitida receives, so the new version must be kept for the next
    // reprint to start from it.
    orden_.versionOrden = r.version;
    // An empty `cambio` leaves the loaded additional data in place.
    if (r.cambio) orden_.datos = *r.cambio;
    btnOTRO->setEnabled(true);
    BtnImpSolChe->setEnabled(true);
}

}  // namespace provexa::compras
