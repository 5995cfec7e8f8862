#include "purchasing/forms/acciones_seguimiento_oc.h"

#include "accountinglink/poliza_de_documento.h"
#include "core/forms/formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/acciones_orden_seguimiento.h"
#include "purchasing/carga_orden_seguimiento.h"
#include "purchasing/forms/cabeza_orden.h"
#include "purchasing/forms/marco_seguimiento_oc.h"
#include "purchasing/forms/scanc_orden_compra.h"
#include "purchasing/forms/sdefine_oc_pagada.h"
#include "requests/reglas_renglones.h"

namespace provexa::compras {

namespace {

namespace sg = seguimiento;
using sg::FinAccionOC;

// The first error of the failed action, as "number: description".
QString ErrorAccionSeguimiento(const QString& separador)
{
    const auto errores = gConexion->Errors();
    if (errores.isEmpty()) return QString::number(sql::Err().Number) + separador + sql::Err().Description;
    return QString::number(errores.first().nativo) + separador + errores.first().descripcion;
}

// A refusal of an action told as its window tells it; false when the action was done.
bool AvisaRechazoSeguimiento(FinAccionOC fin)
{
    switch (fin) {
    case FinAccionOC::Hecha: return false;
    case FinAccionOC::SolicitudPago: Mensaje(sg::textos::kConSolicitudPago, Icono::Informacion, sg::textos::kTituloAviso); break;
    case FinAccionOC::Pagada: Mensaje(sg::textos::kConPago, Icono::Informacion, sg::textos::kTituloAviso); break;
    case FinAccionOC::ConEntradas: Mensaje(sg::textos::kConEntradas, Icono::Informacion, sg::textos::kTituloAviso); break;
    case FinAccionOC::MismaPoliza: Mensaje(sg::textos::kMismaPoliza, Icono::Critico, sg::textos::kTituloError); break;
    case FinAccionOC::Modificada: AvisaDocumentoModificado(); break;
    case FinAccionOC::EnPoliza:  // told where it was refused
    case FinAccionOC::Falla: break;
    }
    return true;
}

void CancelaOrdenMostrada(SCancOrdenCOMPRA& v)
{
    const auto& o = v.OrdenCargada();
    if (!o) return;
    const auto falla = [&v] {
        Mensaje(QStringLiteral("Error número: ") + ErrorAccionSeguimiento(QStringLiteral(": ")), Icono::Informacion,
                v.windowTitle());
    };
    // The refusals before the question; the cancellation checks again under its claim.
    const FinAccionOC antes = sg::RevisaCancelacionOC(*gConexion, o->folio);
    if (antes == FinAccionOC::Falla) return falla();
    if (AvisaRechazoSeguimiento(antes)) return PonFoco(v.txtOrdenCompra);
    if (Pregunta(sg::textos::ConfirmaCancelacion(o->folio), sg::textos::kTituloCancelar, Botones::SiNo, Icono::Critico,
                 1) != Respuesta::Si)
        return PonFoco(v.txtOrdenCompra);
    v.btnOTRO->setEnabled(false);
    v.btnCANCELAR->setEnabled(false);
    // The ledger's assigned budgets are read on the accounting connection, open for this action.
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    const FinAccionOC fin =
        sg::CancelaOrden(ctx, *ctx.empresa, sg::OrdenACancelar::De(*o, v.DatosBITdeOC()), QDate::currentDate());
    if (fin == FinAccionOC::Falla) falla();
    else AvisaRechazoSeguimiento(fin);
    // The window keeps showing the order; both buttons wait for another one.
    PonFoco(v.txtOrdenCompra);
}

sg::PolizaPago PolizaMostrada(const SDefineOCPagada& v)
{
    return {int32_t(ValorNumerico(v.txtPoliza->TextoSinFormato())), v.txtTipo->TextoSinFormato().trimmed(),
            v.txtFecha->Text().toDate()};
}

// After a paid action: done, the window is cleared; refused or failed, it is told and the user
// may load the order again.
void TerminaPagoMostrado(SDefineOCPagada& v, FinAccionOC fin, bool deshacer)
{
    if (fin == FinAccionOC::Falla) {
        if (deshacer) Mensaje(sg::textos::kErrorActualizar, Icono::Informacion, v.windowTitle());
        else Mensaje(ErrorAccionSeguimiento(QStringLiteral(" ")), Icono::Critico, sg::textos::kTituloError);
    } else {
        AvisaRechazoSeguimiento(fin);
    }
    if (fin == FinAccionOC::Hecha || fin == FinAccionOC::Modificada) v.LimpiaPantalla();
    else if (v.btnOTRO) v.btnOTRO->setEnabled(true);
    PonFoco(v.txtOrdenCompra);
}

// An order whose figures do not fit the money type (its labels blank) has no total to record as
// paid: refused and told, rather than a mark of 0.00.
bool TotalSinImporteSeguimiento(const SDefineOCPagada& v)
{
    if (v.Totales().cabe) return false;
    Mensaje(solicitudes::textos::kImporteExcedido, Icono::Critico, sg::textos::kTituloError);
    return true;
}

void PagaOrdenMostrada(SDefineOCPagada& v)
{
    const auto& o = v.OrdenCargada();
    if (!o) return;
    const sg::PolizaPago poliza = PolizaMostrada(v);
    const auto& viva = v.MarcaCargada();
    if (v.chkOrdenPagada->isChecked() && viva && viva->poliza == poliza.numero &&
        viva->tipo.trimmed().toUpper() == poliza.tipo.toUpper() && viva->fecha == poliza.fecha) {
        AvisaRechazoSeguimiento(FinAccionOC::MismaPoliza);
        return;
    }
    if (TotalSinImporteSeguimiento(v)) return;
    if (v.btnOTRO) v.btnOTRO->setEnabled(false);
    v.btnGRABAR->setEnabled(false);
    // The ledger's assigned budgets are read on the accounting connection, open for this payment.
    ContextoSesion ctx;
    if (Parametros().EMP_EnlaceContable) ctx.AbreContable();
    TerminaPagoMostrado(
        v, sg::PagarOC(ctx, *ctx.empresa, o->folio, QLatin1Char('T'), v.Totales().total, poliza, o->proveedor, o->version),
        false);
}

// Undoing a paid mark commits the order's budget again: asked first, refused before the question
// while the entry of a day's run that settled the order stands (checked again under the undo's
// claim), and told in the status line when done.
void DeshacePagoMostrado(SDefineOCPagada& v)
{
    const auto& o = v.OrdenCargada();
    if (!o) return;
    if (TotalSinImporteSeguimiento(v)) return;
    const sg::PolizaPago poliza = PolizaMostrada(v);
    const int32_t folio = o->folio;
    std::vector<PolizaAsentada> canceladas;
    ContextoSesion ctx;
    ctx.AbreContable();
    if (sg::RevisaCancelacionPagoOC(ctx.contable, folio, poliza, &canceladas) != FinAccionOC::Hecha) return PonFoco(v.txtOrdenCompra);
    const QString nombre = textos_poliza_documento::NombrePoliza(poliza.tipo, poliza.numero, poliza.fecha);
    // The entries cancelled in Vantrel that held the mark are what lets it go: said with the question.
    QStringList idas;
    for (const PolizaAsentada& p : canceladas) idas << textos_poliza_documento::NombrePoliza(p);
    const QString pregunta = sg::textos::ConfirmaCancelacionPago(folio, nombre) +
                             (idas.isEmpty() ? QString() : QStringLiteral("\n\n") + sg::textos::PolizasCanceladasDelPago(idas));
    if (Pregunta(pregunta, sg::textos::kTituloCancelar, Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si)
        return PonFoco(v.btnCancelar);
    if (v.btnOTRO) v.btnOTRO->setEnabled(false);
    v.btnGRABAR->setEnabled(false);
    v.btnCancelar->setEnabled(false);
    const FinAccionOC fin = sg::CancelaPagoOC(ctx, *ctx.empresa, folio, v.Totales().total, poliza, o->version);
    if (fin == FinAccionOC::Hecha) Aviso(sg::textos::PagoCancelado(folio, nombre));
    TerminaPagoMostrado(v, fin, true);
}

}  // namespace

void CargaOrdenSeguimientoOC(MarcoSeguimientoOC& m)
{
    auto o = sg::CargaOrdenCompra(gConexion, m.Folio(), m.Tipo());
    if (!o) return;
    m.TxtCONSECUTIVO->setText(QString::number(o->consecCOM));
    m.txtGRUPO->setText(QString::number(o->grupo));
    m.txtNUMERO->setText(QString::number(o->numero));
    m.lblCotizacion->setCaption(o->Cotizacion());
    const sg::SolicitudSeguimiento& s = o->datosSolicitud;
    if (s.encontrada) {
        m.lblFolioSol->setCaption(QString::number(s.folio));
        m.lblFechaSol->setCaption(s.fecha.isValid() ? s.fecha.toString(cabeza_orden::kFormatoFecha) : QString());
        m.MarcaOpcion(m.Option1, s.tipo);
        m.lblUsoEn->setCaption(s.usoEn);
        m.lblDireccion->setCaption(s.direccion);
        m.lblPersonaSol->setCaption(s.personaSol);
    }
    if (o->tipoOrden == 1 || o->tipoOrden == 2) m.MarcaOpcion(m.Option2, o->tipoOrden);
    if (o->proveedorBorrado)
        Mensaje(sg::textos::kProveedorBorrado + QString::number(o->proveedorClave), Icono::Informacion, m.windowTitle());
    m.lblProveedor->setCaption(o->EtiquetaProveedor());
    m.MuestraRenglones(o->renglones);
    m.GuardaOrden(std::move(*o));
}

void RegistraAccionesSeguimientoOC()
{
    using V = MarcoSeguimientoOC::Ventana;
    for (V v : {V::Cancelacion, V::Liberacion, V::Pagada, V::Reimpresion, V::SolicitudPago})
        MarcoSeguimientoOC::EstableceCargaOrden(v, CargaOrdenSeguimientoOC);
    SCancOrdenCOMPRA::AccionCancelar = CancelaOrdenMostrada;
    SDefineOCPagada::AccionPagar = PagaOrdenMostrada;
    SDefineOCPagada::AccionCancelarPago = DeshacePagoMostrado;
}

}  // namespace provexa::compras
