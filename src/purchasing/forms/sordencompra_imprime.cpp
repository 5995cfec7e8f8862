// The print button of the purchase-order window: a new order is asked its additional data,
// written in one transaction and then printed; an issued order is printed again, its
// additional data changed when the user asks.

#include <QDateTime>
#include <QRadioButton>

#include "budget/comprometido.h"
#include "budget/validacion_orden.h"
#include "core/basedatos.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/forms/sordencompra.h"
#include "purchasing/forms/sordencompra1.h"
#include "purchasing/generacion_orden.h"
#include "purchasing/impresion_orden.h"
#include "purchasing/presupuesto_previo_orden.h"
#include "ui/formatos_impresion.h"
#include "ui/forms/frm_formato_impresion.h"

namespace provexa::compras {

namespace tor = orden::textos;

namespace {

// The layout chosen for an order printout, read; nothing when the choice was cancelled or the
// layout cannot be used (the user was told).
std::optional<std::pair<QString, ui::FormatoLeido>> FormatoOrden(QWidget* padre)
{
    if (!ui::EligeFormatoImpresion(ui::clases_formato::OrdenCompra().extension, tor::kTituloImpresionOrden, padre))
        return std::nullopt;
    const QString nombre = gFormatoImpresion.trimmed();
    ui::FormatoLeido f;
    switch (ui::LeeFormatoImpresion(ui::ArchivoFormato(nombre, ui::clases_formato::OrdenCompra().extension),
                                    ui::clases_formato::OrdenCompra(), f)) {
    case ui::LecturaFormato::Leido: return std::make_pair(nombre, f);
    case ui::LecturaFormato::NoExiste: Mensaje(ui::textos::kFormatoNoExiste.arg(nombre), Icono::Exclamacion); break;
    case ui::LecturaFormato::Vacio: Mensaje(ui::textos::kFormatoVacio.arg(nombre), Icono::Exclamacion); break;
    case ui::LecturaFormato::Error: Mensaje(ui::textos::MotivoIlegible(nombre, f.motivo), Icono::Exclamacion); break;
    }
    return std::nullopt;
}

void ImprimeOrdenImpresa(const std::pair<QString, ui::FormatoLeido>& formato, orden::OrdenImpresa o)
{
    orden::DocumentoOrden doc(std::move(o));
    ui::ImprimeConFormato(formato.second, formato.first, doc, tor::kTituloImpresionOrden, gImpresora);
}

}  // namespace

int SOrdenCOMPRA::TipoOrden() const
{
    if (Option2[1]->isChecked()) return 1;
    return Option2[2]->isChecked() ? 2 : 0;
}

int32_t SOrdenCOMPRA::Entrega() const
{
    return orden::EntregaOrden(chkCargoDirecto->isChecked(), int32_t(txtAlmacen->Text().toDouble()));
}

void SOrdenCOMPRA::Reanuda()
{
    btnIMPRIMIR->setEnabled(true);
    btnOTRO->setEnabled(true);
    PonFoco(btnSALIR);
}

std::optional<orden::DatosAdicionalesOrden> SOrdenCOMPRA::PideDatos(const orden::DatosAdicionalesOrden& inicial)
{
    SOrdenCOMPRA1 dialogo(inicial, orden_.folioSolicitud, this);
    dialogo.exec();
    if (dialogo.SWCancelar || !dialogo.Resultado()) return std::nullopt;
    return *dialogo.Resultado();
}

void SOrdenCOMPRA::btnIMPRIMIR_Click()
{
    controles::MuestraAyuda(QString());
    if (ordenNueva_) ImprimeNueva();
    else ImprimeExistente();
}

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
    if (aplica && !ValidaPresupuestoOrden(int(lineas.size()), orden_.fechaElab, orden_.llave.consecCOM, orden_.llave.grupo,
                                          orden_.llave.numero, orden_.folioSolicitud, lineas)) {
        Restaura();
        return;
    }
    btnIMPRIMIR->setEnabled(true);
    if (!VerificarCantidadPedida() || !VerificarPrecioCero()) return;
    bool hayCantidad = false;
    for (const orden::RenglonOrden& r : orden_.renglones) hayCantidad = hayCantidad || r.cantidad > Moneda();
    if (!hayCantidad) {
        Mensaje(tor::kSinRenglonesOrden, Icono::Exclamacion, windowTitle());
        return;
    }
    btnIMPRIMIR->setEnabled(false);
    btnOTRO->setEnabled(false);

    const orden::FirmasOrden firmas = orden::LeeFolioORC();
    const RecordsetRef propuesto = EjecutaSP(
        gConexion, false, QStringLiteral("SELECT COALESCE(MAX(SMSC_FolioORC), 0) + 1 AS FolioORC FROM COM_OrdenCOMPRA"), {});
    if (!propuesto || propuesto->EOF_()) return Reanuda();
    orden::DatosAdicionalesOrden inicial;
    inicial.folio = int32_t(NuloALargo(propuesto->Campo(0)));
    inicial.fecha = orden_.fechaElab;
    inicial.formulo = firmas.formulo;
    inicial.controlPresupuestal = firmas.controlPresupuestal;
    const auto datos = PideDatos(inicial);
    if (!datos) return Reanuda();
    const auto formato = FormatoOrden(this);
    if (!formato) return Reanuda();

    // The printout's values are read before the order is written: its header stores the same
    // payment terms.
    orden::OrdenImpresa impresa =
        orden::OrdenImpresaDeCotizacion(orden_, totales_, TipoOrden(), int32_t(txtAlmacen->Text().toDouble()), datos->folio,
                                        *datos, orden::ConfiguracionOrden::DeSesion().nombreEmpresa);
    if (!orden::LeeDatosOrdenImpresa(*gConexion, true, impresa)) {
        ManejaErrorBD(gConexion);
        return Reanuda();
    }
    orden::OrdenAGenerar o =
        orden::OrdenDeCotizacion(orden_, totales_.total, TipoOrden(), Entrega(), *datos, QDateTime::currentDateTime());
    o.formaPago = impresa.formaPago;
    orden::OrigenCotizacion origen(orden_.llave, orden_.versionCotizacion);
    const orden::ResultadoGeneracion r = orden::EmiteOrdenCompra(*gConexion, origen, o, [&](int32_t folio) {
        impresa.folioOrden = folio;
        ImprimeOrdenImpresa(*formato, impresa);
    });
    switch (r.fin) {
    case orden::FinGeneracion::Generada: break;
    case orden::FinGeneracion::SinRenglones:
        Mensaje(tor::kSinRenglonesOrden, Icono::Exclamacion, windowTitle());
        return Reanuda();
    case orden::FinGeneracion::Rechazada:
        AvisaOrdenSinPresupuesto(orden_.llave.consecCOM, orden_.llave.grupo, orden_.llave.numero, orden_.folioSolicitud,
                                 r.rechazadas);
        Restaura();
        return;
    case orden::FinGeneracion::Modificada:
        AvisaDocumentoModificado();
        return Reanuda();
    case orden::FinGeneracion::Falla:
        ManejaErrorBD(gConexion);
        Mensaje(tor::kErrorGuardadoOrden, Icono::Informacion, windowTitle());
        return Reanuda();
    }
    if (r.folioCambiado) Mensaje(tor::kFolioOrdenUtilizado + QString::number(r.folio), Icono::Informacion);
    if (r.sinFormaPago) Mensaje(tor::kSinFormaPagoCotizacion, Icono::Informacion, windowTitle());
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
    const int32_t folio = orden_.folioOrdenExistente;
    orden::FirmasOrden firmas = orden::LeeFolioORC();
    lblFirma1->setCaption(firmas.formulo);
    lblFirma2->setCaption(firmas.controlPresupuestal);
    std::optional<orden::DatosAdicionalesOrden> cambio;
    orden::DatosAdicionalesOrden datos = orden_.datos;
    if (Pregunta(tor::kCambiarDatosOrden, tor::kTituloCambios, Botones::SiNo, Icono::Pregunta) == Respuesta::Si) {
        orden::DatosAdicionalesOrden inicial;
        inicial.folio = folio;
        inicial.fecha = orden_.fechaElab;
        inicial.formulo = firmas.formulo;
        inicial.controlPresupuestal = firmas.controlPresupuestal;
        cambio = PideDatos(inicial);
        if (!cambio) return Reanuda();
        datos = *cambio;
    }
    const auto formato = FormatoOrden(this);
    if (!formato) return Reanuda();
    // A reprint prints the signers the order was issued with (the counter file's for older orders).
    if (!orden::FirmasDeOrden(*gConexion, folio, firmas)) {
        ManejaErrorBD(gConexion);
        return Reanuda();
    }
    datos.formulo = firmas.formulo;
    datos.controlPresupuestal = firmas.controlPresupuestal;
    orden::OrdenImpresa impresa =
        orden::OrdenImpresaDeCotizacion(orden_, totales_, TipoOrden(), int32_t(txtAlmacen->Text().toDouble()), folio, datos,
                                        orden::ConfiguracionOrden::DeSesion().nombreEmpresa);
    if (!orden::LeeDatosOrdenImpresa(*gConexion, false, impresa)) {
        ManejaErrorBD(gConexion);
        return Reanuda();
    }
    const orden::FinReimpresion fin = orden::ReimprimeOrdenCompra(
        *gConexion, folio, cambio, orden_.entregarEn, Entrega(),
        QStringLiteral("OC No. ") + QString::number(folio) + DatosBITdeOC(), [&] { ImprimeOrdenImpresa(*formato, impresa); });
    switch (fin) {
    case orden::FinReimpresion::Hecha: break;
    case orden::FinReimpresion::Modificada: AvisaDocumentoModificado(); return Reanuda();
    case orden::FinReimpresion::Falla:
        ManejaErrorBD(gConexion);
        Mensaje(tor::kErrorActualizacionOrden, Icono::Critico, QStringLiteral("ERROR"));
        return Reanuda();
    }
    orden_.entregarEn = Entrega();
    if (cambio) orden_.datos = *cambio;
    btnOTRO->setEnabled(true);
    BtnImpSolChe->setEnabled(true);
}

}  // namespace provexa::compras
