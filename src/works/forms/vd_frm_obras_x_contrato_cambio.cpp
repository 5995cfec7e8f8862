/*
 * Records changes to a saved contract (rescheduling, extension, reduction) and cancels them.
 * CargaContrato puts the contract in cargado_; Alta then takes an internal folio and sets cajas_,
 * which marks a change being typed. The ticked boxes decide which fields open, which field's exit
 * allows saving and what kind GrabaCambio writes. CargarDatosCambios shows a stored change
 * instead, clearing cajas_ and setting mostrado_, which Baja needs. Handlers that react to leaving
 * a field return while silencio_ is raised.
 */
#include "works/forms/vd_frm_obras_x_contrato_cambio.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/controls/ayuda.h"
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
namespace dc = dato_cambio;

namespace {

// Indexes into CheckTipoCambio, so they must follow the order of the box texts in the constructor.
constexpr int kReprogramacionCambio = 0, kAmpliacionCambio = 1, kReduccionCambio = 2;

}  // namespace

VDfrmObrasXContratoCambio::VDfrmObrasXContratoCambio(QWidget* padre)
    : VDfrmObrasMovimiento(QStringLiteral("VDfrmObrasXContratoCambio"), textos_movimiento::kTituloCambios, padre)
{
    QGridLayout* g = ConstruyeMovimiento(QStringLiteral("Movimiento"), {{{"Oficio Modif.:", sText::Texto, 30, 1, 0, 1},
                                                                         {"Acuerdo Modif.:", sText::Texto, 30, 1, 2, 1},
                                                                         {"Fecha:", sText::Fecha, 0, 2, 0, 1},
                                                                         {"Periodo de ejecucion:", sText::Fecha, 0, 3, 0, 1},
                                                                         {"Al:", sText::Fecha, 0, 3, 2, 1},
                                                                         {"Importe:", sText::Texto, 20, 2, 2, 1}}});
    // The kind boxes beside the internal folio.
    auto* cajas = new QHBoxLayout;
    const char* textos[] = {"Reprogramación", "Ampliación", "Reducción"};
    for (int i = 0; i < 3; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(textos[i]), this);
        c->setObjectName(QStringLiteral("CheckTipoCambio(%1)").arg(i));
        // clicked fires for the user's clicks and not for setChecked, so boxes ticked or cleared
        // by code never come back into ClickCaja.
        connect(c, &QCheckBox::clicked, this, [this, i] { ClickCaja(i); });
        CheckTipoCambio[size_t(i)] = c;
        cajas->addWidget(c);
    }
    g->addLayout(cajas, 0, 2, 1, 3);
    connect(txtDato[dc::kFin], &sText::LostFocus, this, &VDfrmObrasXContratoCambio::SaleFin);
    connect(txtDato[dc::kImporte], &sText::LostFocus, this, &VDfrmObrasXContratoCambio::SaleImporte);
    AbreUltimoContrato();
}

bool VDfrmObrasXContratoCambio::Marcada(int i) const { return CheckTipoCambio[size_t(i)]->isChecked(); }

// The three boxes together give one kind. An empty codigo means the combination has none, and
// callers use that to keep Save off or to stop the write.
TipoMovimientoObra VDfrmObrasXContratoCambio::TipoDeCajas() const
{
    return TipoMovto(Marcada(kReprogramacionCambio), Marcada(kAmpliacionCambio), Marcada(kReduccionCambio));
}

// The contract header is disabled because this form shows it without editing it. The boxes stay
// closed until Alta opens them.
void VDfrmObrasXContratoCambio::LimpiaContrato()
{
    LimpiaCabecera();
    LimpiaMovimiento();
    ui::Silencio s(silencio_);
    HabilitaCabecera(false);
    for (QCheckBox* c : CheckTipoCambio) {
        c->setChecked(false);
        c->setEnabled(false);
    }
    lblFolioInterno->clear();
    cajas_ = false;
}

bool VDfrmObrasXContratoCambio::CargaContrato(int32_t folio, const QString& numero)
{
    ui::RelojDeArena reloj;
    bool ok = false;
    const std::optional<DatosContrato> c = BuscaContrato(folio, numero, ok, true);
    if (!c) return false;
    // Internal folio 0 is read for its modifying letter, which is the one value used from it. The
    // read comes before the form is cleared, so a database error leaves the screen as it was.
    const std::optional<MovimientoLeido> fila = LeeMovimientoObra(*con_, c->folio, 0, ok);
    if (!ok) {
        ManejaErrorBD(con_);
        return false;
    }

    ui::Silencio s(silencio_);
    LimpiaContrato();
    MuestraCabecera(*c);
    if (fila) txtDato[dc::kOficioModif]->setText(fila->oficioModificatorio);
    const bool activo = c->estatus != QLatin1String("B");
    BARRA->setUpALTA(activo);
    // Baja waits for a shown change.
    BARRA->setUpBAJA(false);
    BARRA->setUpCAMBIO(false);
    Banner(activo ? QString() : textos_contrato::kBannerBaja);
    cargado_ = c;
    if (!MuestraCifrasContrato(c->folio)) return false;
    BARRA->setUpGUARDAR(false);
    BARRA->setBtnDEFAULT(9);
    // The header was disabled by LimpiaContrato; the folio is opened again so that another
    // contract can be asked for.
    txtFolio->setEnabled(true);
    return true;
}

// Starts a new change on the loaded contract, unless that contract is cancelled. The internal
// folio is asked for first, so a failed read leaves the change on screen untouched.
void VDfrmObrasXContratoCambio::Alta()
{
    if (!cargado_ || cargado_->estatus == QLatin1String("B")) return;
    const std::optional<int32_t> interno = SiguienteInternoObra(*con_, cargado_->folio);
    if (!interno) {
        ManejaErrorBD(con_);
        return;
    }
    ui::Silencio s(silencio_);
    // Forgets the change shown before, so that Baja cannot act on it while a new one is typed.
    mostrado_.reset();
    lblFolioInterno->setText(QString::number(*interno));
    Banner(textos_movimiento::kBannerNuevo);
    BARRA->setUpGUARDAR(false);
    BARRA->setUpBAJA(false);
    // Clearing starts at kAcuerdo, so the modifying letter filled in by CargaContrato stays as a
    // starting value. Disabling covers the letter too, and the fields wait for a box to be ticked.
    for (int i = dc::kAcuerdo; i <= dc::kImporte; ++i) txtDato[size_t(i)]->clear();
    for (int i = dc::kOficioModif; i <= dc::kImporte; ++i) txtDato[size_t(i)]->setEnabled(false);
    for (QCheckBox* c : CheckTipoCambio) {
        c->setChecked(false);
        c->setEnabled(true);
    }
    cajas_ = true;
    CheckTipoCambio[0]->setFocus();
}

// Rescheduling opens the two period dates, extension and reduction open the amount, and any of the
// three opens the letter, agreement and date. With rescheduling and extension both ticked
// everything is open; with reduction alone the period stays closed.
void VDfrmObrasXContratoCambio::AbreCampos()
{
    const bool re = Marcada(kReprogramacionCambio), am = Marcada(kAmpliacionCambio), rd = Marcada(kReduccionCambio);
    txtDato[dc::kInicio]->setEnabled(re);
    txtDato[dc::kFin]->setEnabled(re);
    for (int i : {dc::kOficioModif, dc::kAcuerdo, dc::kFecha}) txtDato[size_t(i)]->setEnabled(re || am || rd);
    txtDato[dc::kImporte]->setEnabled(am || rd);
}

void VDfrmObrasXContratoCambio::ClickCaja(int i)
{
    if (!cajas_) return;
    AbreCampos();
    // Extension and reduction exclude each other, and the box just clicked is the one that gives
    // way. With reduction ticked, a click on extension (i = 1) shows the message and clears box 1,
    // leaving reduction as it was.
    if (Marcada(kAmpliacionCambio) && Marcada(kReduccionCambio)) {
        Mensaje(textos_movimiento::kSimultaneo, Icono::Informacion);
        CheckTipoCambio[size_t(i)]->setChecked(false);
    }
    // Called again because the box may just have been cleared, and the fields must match what is
    // left.
    AbreCampos();
    // Boxes that give no kind leave nothing to save.
    if (TipoDeCajas().codigo.isEmpty()) BARRA->setUpGUARDAR(false);
}

// For a rescheduling alone the end date is the last field, so leaving it allows saving. With an
// extension or reduction the amount comes afterwards and SaleImporte decides.
void VDfrmObrasXContratoCambio::SaleFin()
{
    if (silencio_ > 0 || !cajas_) return;
    if (Marcada(kAmpliacionCambio) || Marcada(kReduccionCambio)) return;
    // The message and focus moves below must not set off the handlers of other fields.
    ui::Silencio s(silencio_);
    if (txtDato[dc::kFin]->text().trimmed().isEmpty()) {
        Mensaje(textos_movimiento::kCapturarFechas, Icono::Informacion);
        txtDato[dc::kInicio]->setFocus();
        return;
    }
    BARRA->setUpGUARDAR(!TipoDeCajas().codigo.isEmpty());
    BARRA->setBtnDEFAULT(10);
    BARRA->setFocus();
}

void VDfrmObrasXContratoCambio::SaleImporte()
{
    // A disabled amount box means neither extension nor reduction is ticked, so there is no amount
    // to check.
    if (silencio_ > 0 || !cajas_ || !txtDato[dc::kImporte]->isEnabled()) return;
    SaleImporteMovimiento([this](const std::optional<Moneda>& importe) { return AvisoImporte(importe); },
                          !TipoDeCajas().codigo.isEmpty());
}

// Returns the text of the refusal, or an empty string when the amount is acceptable. An extension
// may reach the available figure and a reduction the committed one: with 5,000.00 available,
// 5,000.00 passes and 5,000.01 is refused. An unreadable amount gets the message of the ticked
// kind, and the general one when neither is ticked.
QString VDfrmObrasXContratoCambio::AvisoImporte(const std::optional<Moneda>& importe) const
{
    if (Marcada(kAmpliacionCambio) && (!importe || *importe > TextoAMoneda(LblDisponible->text())))
        return textos_movimiento::kSinSaldoDisponible;
    if (Marcada(kReduccionCambio) && (!importe || *importe > TextoAMoneda(lblComprometido->text())))
        return textos_movimiento::kReduccionMayor;
    return importe ? QString() : textos_movimiento::kCapturarImporte;
}

// Agreement and date are required for every kind, while an empty modifying letter is let through.
// The period is checked when rescheduling is ticked, the case in which its dates are open.
void VDfrmObrasXContratoCambio::Guardar()
{
    if (!cajas_ || !cargado_) return;
    for (int i : {dc::kAcuerdo, dc::kFecha})
        if (txtDato[size_t(i)]->text().trimmed().isEmpty()) {
            Mensaje(textos_contrato::kCapturarCampo, Icono::Informacion);
            txtDato[size_t(i)]->setFocus();
            return;
        }
    if (Marcada(kReprogramacionCambio) &&
        !PeriodoEjecucionCorrecto(txtDato[dc::kInicio]->Text().toDate(), txtDato[dc::kFin]->Text().toDate())) {
        Mensaje(textos_movimiento::kFechasIncorrectas, Icono::Informacion);
        txtDato[dc::kInicio]->setFocus();
        return;
    }
    GrabaCambio();
}

void VDfrmObrasXContratoCambio::GrabaCambio()
{
    ContextoSesion ctx;
    ctx.AbreContable();
    const TipoMovimientoObra tipo = TipoDeCajas();
    CambioObra c;
    c.tipo = tipo.codigo;
    c.descripcion = tipo.descripcion;
    c.oficioModificatorio = txtDato[dc::kOficioModif]->TextoSinFormato().trimmed();
    c.acuerdo = txtDato[dc::kAcuerdo]->TextoSinFormato().trimmed();
    c.fecha = txtDato[dc::kFecha]->Text().toDate();
    // Empty period boxes travel as null dates, as in an extension without rescheduling.
    c.inicio = txtDato[dc::kInicio]->text().trimmed().isEmpty() ? QDate() : txtDato[dc::kInicio]->Text().toDate();
    c.fin = txtDato[dc::kFin]->text().trimmed().isEmpty() ? QDate() : txtDato[dc::kFin]->Text().toDate();
    if (c.tipo.isEmpty()) return;
    // The box may have changed since it was left: an amount that does not fit is refused again
    // here with what the box says, not carried on as 0.00.
    const std::optional<Moneda> importe = ImporteObra(txtDato[dc::kImporte]->TextoSinFormato());
    if (!importe) {
        Mensaje(AvisoImporte(importe), Icono::Informacion);
        txtDato[dc::kImporte]->setFocus();
        return;
    }
    c.importe = *importe;
    ResultadoMovimiento r;
    {
        ui::RelojDeArena reloj;
        r = Reglas(ctx.contable).GrabaCambio(*cargado_, c, lblCuenta->text());
    }
    // Otherwise nothing was written: the change stays as typed.
    if (TerminaGrabacion(r) || r.rechazo == RechazoMovimiento::Ninguno) return;
    if (r.rechazo == RechazoMovimiento::FechasIncorrectas)
        txtDato[dc::kInicio]->setFocus();
    else
        txtDato[dc::kImporte]->setFocus();
}

void VDfrmObrasXContratoCambio::Baja()
{
    // Turned off at once and turned on again where the change can still be cancelled: below after
    // a refusal, or in CargarDatosCambios.
    BARRA->setUpBAJA(false);
    if (!cargado_ || !mostrado_ || mostrado_->estatus == QLatin1String("B") || lblProceso->isVisibleTo(this)) return;
    // Cancelling an extension takes its amount back out, so the committed figure must still cover
    // it. An extension of 8,000.00 with 6,000.00 committed is refused; with 8,000.00 it goes
    // ahead.
    if (EsAmpliacionObra(mostrado_->tipo) && TextoAMoneda(lblComprometido->text()) < mostrado_->importe) {
        Mensaje(textos_movimiento::kAmpliacionMayor, Icono::Informacion);
        BARRA->setUpBAJA(true);
        return;
    }
    CancelaCambio();
    MuestraCifrasContrato(cargado_->folio);
    // Read again whatever the outcome, so that buttons and banner follow the stored state. After a
    // No the change is still active and Baja comes back on. The internal folio is taken from the
    // screen before the call clears it.
    CargarDatosCambios(cargado_->folio, InternoEnPantalla());
}

// Needs cargado_ and mostrado_ set, which Baja has tested, as both are dereferenced here.
void VDfrmObrasXContratoCambio::CancelaCambio()
{
    ContextoSesion ctx;
    ctx.AbreContable();
    if (Pregunta(textos_movimiento::kSeguroBaja, QString(), Botones::SiNo, Icono::Pregunta) != Respuesta::Si) return;
    // Kind, internal folio and version are those read when the change was shown; nothing is taken
    // from the boxes.
    CambioObra c;
    c.tipo = mostrado_->tipo;
    c.interno = mostrado_->interno;
    c.version = mostrado_->version;
    ResultadoMovimiento r;
    {
        ui::RelojDeArena reloj;
        r = Reglas(ctx.contable).CancelaCambio(*cargado_, c, lblCuenta->text());
    }
    if (!r.ok) AvisaRechazo(r);
    BARRA->setFocus();
}

// Shows one stored change read-only and leaves the form out of typing mode. The result is 0 on
// both paths, so it tells the caller nothing about whether a change was found.
int VDfrmObrasXContratoCambio::CargarDatosCambios(int32_t folio, int32_t interno)
{
    LimpiaMovimiento();
    ui::Silencio s(silencio_);
    for (QCheckBox* c : CheckTipoCambio) {
        c->setChecked(false);
        c->setEnabled(false);
    }
    cajas_ = false;
    bool ok = false;
    // An internal folio of 0 or less skips the read, and ok then keeps its initial false, which is
    // why the error test below checks interno again.
    const std::optional<MovimientoLeido> mov = interno > 0 ? LeeMovimientoObra(*con_, folio, interno, ok) : std::nullopt;
    if (interno > 0 && !ok) ManejaErrorBD(con_);
    // A payment, or nothing: the frame stays empty.
    if (!mov || mov->tipo == u"PG" || mov->tipo == u"ALTA") {
        Banner(QString());
        return 0;
    }
    lblFolioInterno->setText(QString::number(mov->interno));
    txtDato[dc::kAcuerdo]->setText(mov->autorizacion);
    txtDato[dc::kOficioModif]->setText(mov->oficioModificatorio);
    txtDato[dc::kFecha]->setText(mov->fecha);
    // A date of 1900 or earlier counts as not given: 1900-01-01 leaves the box empty, while
    // 2015-03-10 is shown. The end date follows the same rule.
    if (mov->inicio.isValid() && mov->inicio.year() > 1900) txtDato[dc::kInicio]->setText(mov->inicio);
    if (mov->fin.isValid() && mov->fin.year() > 1900) txtDato[dc::kFin]->setText(mov->fin);
    txtDato[dc::kImporte]->setText(TextoCifra(mov->importe));
    const bool activo = mov->estatus != QLatin1String("B");
    Banner(activo ? QString() : textos_contrato::kBannerBaja);
    // Both the change and its contract must be active for the change to be cancelled.
    BARRA->setUpBAJA(activo && cargado_ && cargado_->estatus != QLatin1String("B"));
    const QString& t = mov->tipo;
    // Codes beginning with R mark a rescheduling, except "RD", which shares the letter and is left
    // out by name.
    CheckTipoCambio[kReprogramacionCambio]->setChecked(t.startsWith(QLatin1Char('R')) && t != u"RD");
    CheckTipoCambio[kAmpliacionCambio]->setChecked(EsAmpliacionObra(t));
    CheckTipoCambio[kReduccionCambio]->setChecked(EsReduccionObra(t));
    // Set at the end, once a real change is on screen; from here Baja can act on it.
    mostrado_ = mov;
    return 0;
}

}  // namespace provexa::obras
