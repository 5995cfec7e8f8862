/*
 * Registers payments on a works contract, gives a shown payment its order number, and cancels
 * payments. CargaContrato puts the contract in cargado_ and CargarDatosCambios puts a stored
 * payment in mostrado_, while nuevo_ marks one being typed; these three decide what the toolbar
 * actions may do. Saving runs from Guardar to GrabaPago, which reads the boxes through LeePago and
 * passes them to the MovimientosObra rules. Code that fills boxes holds silencio_ above zero, so
 * the box handlers ignore changes the user did not make.
 */
#include "works/forms/vd_frm_obras_x_contrato_pagar.h"


#include "accountinglink/contexto_sesion.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/ayudas_forma.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/reloj_arena.h"

namespace provexa::obras {

using controles::sLabel;
using controles::sText;
namespace d = dato_obra;
namespace dp = dato_pago;

VDfrmObrasXContratoPagar::VDfrmObrasXContratoPagar(QWidget* padre)
    : VDfrmObrasMovimiento(QStringLiteral("VDfrmObrasXContratoPagar"), textos_movimiento::kTituloPagos, padre)
{
    // The entries stand in the order of the dato_pago indexes, 20 to 25. Moving one here without
    // its constant would make the code read the wrong box.
    ConstruyeMovimiento(QStringLiteral("Pago"), {{{"No. de Orden de Pago:", sText::Texto, 30, 0, 2, 1},
                                                  {"Autorizacion de pago:", sText::Texto, 30, 1, 0, 1},
                                                  {"No.:", sText::Texto, 30, 1, 2, 1},
                                                  {"Fecha:", sText::Fecha, 0, 2, 0, 1},
                                                  {"Concepto:", sText::Texto, 50, 3, 0, 3},
                                                  {"Importe", sText::Texto, 20, 2, 2, 1}}});
    // Tab follows the screen: the amount sits beside the date, the concept on the row below.
    setTabOrder(txtDato[dp::kFecha], txtDato[dp::kImporte]);
    setTabOrder(txtDato[dp::kImporte], txtDato[dp::kConcepto]);
    connect(txtDato[dp::kImporte], &sText::LostFocus, this, &VDfrmObrasXContratoPagar::SaleImporte);
    connect(txtDato[dp::kOrden], &sText::Modificado, this, &VDfrmObrasXContratoPagar::CambioOrden);
    AbreUltimoContrato();
}

void VDfrmObrasXContratoPagar::LimpiaContrato()
{
    LimpiaCabecera();
    LimpiaMovimiento();
    ui::Silencio s(silencio_);
    HabilitaCabecera(false);
    lblFolioInterno->clear();
    nuevo_ = false;
}

bool VDfrmObrasXContratoPagar::CargaContrato(int32_t folio, const QString& numero)
{
    ui::RelojDeArena reloj;
    bool ok = false;
    std::optional<DatosContrato> c = BuscaContrato(folio, numero, ok, false);
    if (!ok) return false;
    const bool porNumero = !numero.trimmed().isEmpty();
    // A cancelled contract, status B, is treated as not found, so it gets the same message as an
    // unknown one.
    if (c && c->estatus == QLatin1String("B")) c.reset();
    // The message follows what was searched: the number if one was given, otherwise the folio.
    // With neither, the method just returns false.
    if (!c) {
        BARRA->setUpALTA(false);
        if (porNumero) {
            Mensaje(textos_movimiento::kContratoNoRegistrado, Icono::Informacion);
            txtDato[d::kContrato]->setFocus();
        } else if (folio > 0) {
            Mensaje(textos_movimiento::kFolioNoRegistrado, Icono::Informacion);
            txtFolio->setFocus();
        }
        return false;
    }

    ui::Silencio s(silencio_);
    // Clearing comes before the fill, since afterwards it would wipe the header just shown. It
    // also ends any new payment being typed.
    LimpiaContrato();
    Banner(QString());
    MuestraCabecera(*c);
    cargado_ = c;
    if (!MuestraCifrasContrato(c->folio)) return false;
    // Movement 1 is tried first; if it is not a payment, the payment boxes stay empty.
    CargarDatosCambios(c->folio, 1);
    // A new payment needs a committed balance above zero: 0.01 enables the button and 0.00 does
    // not. Alta repeats the test.
    BARRA->setUpALTA(TextoAMoneda(lblComprometido->text()) > Moneda());
    BARRA->setUpGUARDAR(false);
    BARRA->setBtnDEFAULT(9);
    txtFolio->setEnabled(false);
    return true;
}

void VDfrmObrasXContratoPagar::Alta()
{
    if (!cargado_ || !(TextoAMoneda(lblComprometido->text()) > Moneda())) return;
    const std::optional<int32_t> interno = SiguienteInternoObra(*con_, cargado_->folio);
    if (!interno) {
        ManejaErrorBD(con_);
        return;
    }
    ui::Silencio s(silencio_);
    // With no shown payment, LeePago sends no stored version and Baja and Cambio have nothing to
    // act on.
    mostrado_.reset();
    nuevo_ = true;
    lblFolioInterno->setText(QString::number(*interno));
    Banner(textos_movimiento::kBannerNuevo);
    BARRA->setUpGUARDAR(false);
    BARRA->setUpCAMBIO(false);
    BARRA->setUpBAJA(false);
    for (int i = dp::kOrden; i <= dp::kImporte; ++i) {
        txtDato[size_t(i)]->clear();
        // The order box stays closed because a new payment is saved without its order number;
        // Cambio opens it later, once the payment is stored and shown.
        txtDato[size_t(i)]->setEnabled(i != dp::kOrden);
    }
    txtDato[dp::kAutorizacion]->setFocus();
}

void VDfrmObrasXContratoPagar::SaleImporte()
{
    if (silencio_ > 0 || !nuevo_) return;
    SaleImporteMovimiento(
        [this](const std::optional<Moneda>& importe) {
            // An amount that cannot be read and one above the committed balance get the same
            // message. The balance itself is allowed: against 1,000.00, a payment of 1,000.00
            // passes and 1,000.01 is refused.
            return importe && !(*importe > TextoAMoneda(lblComprometido->text())) ? QString() : textos_movimiento::kPagoMayor;
        },
        true);
}

void VDfrmObrasXContratoPagar::Cambio()
{
    // Only a shown active payment without an order number takes one.
    if (!mostrado_ || mostrado_->estatus == QLatin1String("B") || !mostrado_->orden.isEmpty() || nuevo_) return;
    txtDato[dp::kOrden]->setEnabled(true);
    txtDato[dp::kOrden]->setFocus();
}

void VDfrmObrasXContratoPagar::CambioOrden()
{
    // Saving becomes available from here only when Cambio has opened the order box on a shown
    // payment; a new payment goes through SaleImporte instead.
    if (silencio_ > 0 || nuevo_ || !mostrado_ || !txtDato[dp::kOrden]->isEnabled()) return;
    if (txtDato[dp::kOrden]->TextoSinFormato().trimmed().isEmpty()) return;
    BARRA->setUpGUARDAR(true);
    BARRA->setBtnDEFAULT(10);
    BARRA->setFocus();
}

PagoObra VDfrmObrasXContratoPagar::LeePago() const
{
    const auto t = [this](int i) { return txtDato[size_t(i)]->TextoSinFormato().trimmed(); };
    PagoObra p;
    p.interno = InternoEnPantalla();
    p.orden = t(dp::kOrden);
    p.autorizacion = t(dp::kAutorizacion);
    p.referencia = t(dp::kReferencia);
    p.concepto = t(dp::kConcepto);
    p.fecha = txtDato[dp::kFecha]->text().trimmed().isEmpty() ? QDate() : txtDato[dp::kFecha]->Text().toDate();
    // A new payment's amount is checked before it is saved (GrabaPago); a shown one is the
    // stored amount, which fits.
    p.importe = ImporteObra(t(dp::kImporte)).value_or(Moneda());
    // A shown payment travels with the version it was read with; a new one has none, because Alta
    // reset mostrado_.
    if (mostrado_) p.version = mostrado_->version;
    return p;
}

void VDfrmObrasXContratoPagar::Guardar()
{
    // Turned off before the save starts, so a second press cannot begin another; GrabaPago turns
    // it on again when the rules reject the movement.
    BARRA->setUpGUARDAR(false);
    GrabaPago();
}

void VDfrmObrasXContratoPagar::GrabaPago()
{
    ContextoSesion ctx;
    ctx.AbreContable();
    if (!cargado_) return;
    const PagoObra p = LeePago();
    // Two kinds of save share this method: a new payment is registered, and a shown one with an
    // order number has that order recorded. A shown payment whose order box is empty is left
    // alone.
    const bool orden = !nuevo_ && mostrado_ && !p.orden.isEmpty();
    if (!nuevo_ && !orden) return;
    // The box may have changed since it was left: a new payment whose amount does not fit is
    // refused again here with what the box says, not carried on as 0.00.
    if (nuevo_ && !ImporteObra(txtDato[dp::kImporte]->TextoSinFormato().trimmed())) {
        Mensaje(textos_movimiento::kPagoMayor, Icono::Informacion);
        txtDato[dp::kImporte]->setFocus();
        return;
    }
    ResultadoMovimiento r;
    {
        ui::RelojDeArena reloj;
        MovimientosObra reglas = Reglas(ctx.contable);
        r = orden ? reglas.RegistraOrdenPago(*cargado_, p, lblCuenta->text()) : reglas.GrabaPago(*cargado_, p);
    }
    if (r.ok && orden) Mensaje(textos_movimiento::kOrdenRegistrada, Icono::Informacion);
    // Otherwise nothing was written: the payment stays as typed.
    if (!TerminaGrabacion(r)) BARRA->setUpGUARDAR(true);
}

void VDfrmObrasXContratoPagar::Baja()
{
    BARRA->setUpBAJA(false);
    // isVisibleTo asks whether the label would show if the form did, so the answer holds even
    // while the form itself is hidden.
    if (!cargado_ || !mostrado_ || mostrado_->estatus == QLatin1String("B") || lblProceso->isVisibleTo(this)) return;
    CancelaPago();
    BARRA->setFocus();
    BARRA->setBtnDEFAULT(9);
    // Runs whatever CancelaPago did, including a No to its question or a rejected cancellation.
    Otro();
}

void VDfrmObrasXContratoPagar::CancelaPago()
{
    ContextoSesion ctx;
    ctx.AbreContable();
    if (Pregunta(textos_movimiento::kSeguroBaja, QString(), Botones::SiNo, Icono::Pregunta) != Respuesta::Si) return;
    PagoObra p = LeePago();
    // The number comes from the payment that was read, not from the label on screen, so the
    // cancellation hits the record that Baja checked.
    p.interno = mostrado_->interno;
    ResultadoMovimiento r;
    {
        ui::RelojDeArena reloj;
        r = Reglas(ctx.contable).CancelaPago(*cargado_, p, lblCuenta->text());
    }
    if (!r.ok) AvisaRechazo(r);
}

int VDfrmObrasXContratoPagar::CargarDatosCambios(int32_t folio, int32_t interno)
{
    // The order number goes too: a change reached after a payment shows no number of it.
    LimpiaMovimiento();
    ui::Silencio s(silencio_);
    nuevo_ = false;
    BARRA->setUpCAMBIO(false);
    bool ok = false;
    // A number of 0 or less reads nothing and leaves the movement blank without an error.
    const std::optional<MovimientoLeido> mov = interno > 0 ? LeeMovimientoObra(*con_, folio, interno, ok) : std::nullopt;
    if (interno > 0 && !ok) ManejaErrorBD(con_);
    // The movements of a contract share one numbering, so the number may belong to another type;
    // only type PG is shown here.
    if (!mov || mov->tipo != u"PG") {
        Banner(QString());
        return 0;
    }
    lblFolioInterno->setText(QString::number(mov->interno));
    txtDato[dp::kOrden]->setText(mov->orden);
    txtDato[dp::kAutorizacion]->setText(mov->autorizacion);
    txtDato[dp::kReferencia]->setText(mov->referencia);
    txtDato[dp::kFecha]->setText(mov->fecha);
    txtDato[dp::kConcepto]->setText(mov->concepto);
    txtDato[dp::kImporte]->setText(TextoCifra(mov->importe));
    const bool activo = mov->estatus != QLatin1String("B");
    Banner(activo ? QString() : textos_contrato::kBannerBaja);
    BARRA->setUpBAJA(activo);
    // An order number is given once: neither a payment that has one nor a cancelled one offers the
    // change.
    BARRA->setUpCAMBIO(activo && mov->orden.isEmpty());
    // From here on this is the payment that Cambio, Baja and LeePago work with.
    mostrado_ = mov;
    return 0;
}

}  // namespace provexa::obras
