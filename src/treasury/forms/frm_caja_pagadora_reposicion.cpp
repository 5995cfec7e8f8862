/*
 * Captures a replenishment by moving days between two linked lists, porReponer_ and elegidos_,
 * under a header handled by the base window. Two members hold the state: mostrado_ has the stored
 * replenishment on screen, and capturando_ tells that the days for a new one are listed. SaleFolio
 * chooses between showing and capturing from them, and Generar and Cancelar take the version to
 * act on from mostrado_. A completed cancel, or a Generar whose result asks for clearing, ends in
 * Nuevo.
 */
#include "treasury/forms/frm_caja_pagadora_reposicion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "treasury/forms/campos_poliza_pago.h"
#include "treasury/pagos/cheque.h"

namespace provexa::caja {

using controles::sText;
using namespace textos_reposicion;

frmCajaPagadoraReposicion::frmCajaPagadoraReposicion(QWidget* padre)
    : pagos::VentanaChequePago(QStringLiteral("frmCajaPagadoraReposicion"), kTituloReposicion,
                               QStringLiteral("Caja pagadora"), padre),
      porReponer_(std::make_unique<pagos::ListaDocumentos>(DefinicionListaReposicion())),
      elegidos_(std::make_unique<pagos::ListaDocumentos>(DefinicionListaReposicion()))
{
    fg = new pagos::RejillaLista(*porReponer_, QStringLiteral("fg"), this);
    fgPagados = new pagos::RejillaLista(*elegidos_, QStringLiteral("fgPagados"), this);
    pagos::EnlazaRejillasLista(fg, fgPagados, true);
    // The days of a stored replenishment stay as it was saved.
    const auto quita = fgPagados->alDobleClic;
    // This has to come after EnlazaRejillasLista, which installs the handler copied into quita.
    // While a stored replenishment is shown the handler is not called, so the row stays where it
    // is.
    fgPagados->alDobleClic = [this, quita] { return mostrado_ ? true : quita(); };
    QHBoxLayout* filaTotal = pagos::FilaTotalPago(this, lblTotal);
    elegidos_->alCambiarTotal = [this](const QString& t) { lblTotal->setCaption(t); };

    auto* porReponer = new QVBoxLayout;
    porReponer->addWidget(pagos::EtiquetaPago(this, QStringLiteral("Días por reponer:")));
    porReponer->addWidget(fg, 1);
    auto* elegidos = new QVBoxLayout;
    elegidos->addWidget(pagos::EtiquetaPago(this, QStringLiteral("Días a reponer:")));
    elegidos->addWidget(fgPagados, 1);
    elegidos->addLayout(filaTotal);
    auto* dias = new QHBoxLayout;
    dias->addLayout(porReponer);
    dias->addLayout(elegidos);
    dias->addStretch(1);
    for (pagos::RejillaLista* r : {fg, fgPagados}) r->setMinimumWidth(260);

    auto* v = new QVBoxLayout(this);
    v->addLayout(Encabezado());
    v->addLayout(dias, 1);
    v->addLayout(pagos::FilaBotonesPago({btnNuevo, btnGenerar, btnCancelar, btnSalir}));
    resize(900, 640);

    connect(btnGenerar, &QPushButton::clicked, this, &frmCajaPagadoraReposicion::Generar);
    connect(btnCancelar, &QPushButton::clicked, this, &frmCajaPagadoraReposicion::Cancelar);
    connect(btnNuevo, &QPushButton::clicked, this, &frmCajaPagadoraReposicion::Nuevo);
    connect(txtFolio, &sText::LostFocus, this, &frmCajaPagadoraReposicion::SaleFolio);

    // When the accounting setup fails, the window stays as built, with no folio proposed.
    // Otherwise the days are still not listed here: capturando_ is false, so the first exit from
    // txtFolio with an unused folio lists them.
    if (!PreparaContabilidad()) return;
    ProponeFolio();
    HabilitarControles(true);
    btnCancelar->setEnabled(false);
    btnNuevo->setEnabled(false);
}

// The lists are members and go before the base class deletes its child widgets, hence the explicit
// order.
frmCajaPagadoraReposicion::~frmCajaPagadoraReposicion()
{
    // The views read the lists' rows until they go: they go first.
    delete fg;
    delete fgPagados;
}

void frmCajaPagadoraReposicion::ProponeFolio()
{
    // While the guard lives, SaleFolio returns at once, so a folio written by the program is not
    // handled as one the user typed.
    Silencio s(silencio_);
    txtFolio->setText(qlonglong(SiguienteFolioReposicion(gConexion)));
}

// fgPagados is left out: for a stored replenishment its double-click is already stopped in the
// constructor.
void frmCajaPagadoraReposicion::HabilitarControles(bool habilitar)
{
    HabilitaEncabezado(habilitar);
    fg->setEnabled(habilitar);
}

void frmCajaPagadoraReposicion::LimpiarCampos()
{
    mostrado_.reset();
    LimpiaEncabezado();
    porReponer_->Limpia();
    elegidos_->Limpia();
}

void frmCajaPagadoraReposicion::CargaDocumentos()
{
    const auto dias = DiasPorReponer(gConexion);
    if (!dias) return;
    std::vector<QStringList> renglones;
    for (const DiaReposicion& d : *dias) renglones.push_back(RenglonDiaReposicion(d));
    porReponer_->Llena(renglones);
    // Set only after the days were read. If the read fails after a stored folio was shown, the
    // flag is still false and leaving txtFolio tries again.
    capturando_ = true;
}

void frmCajaPagadoraReposicion::Nuevo()
{
    LimpiarCampos();
    HabilitarControles(true);
    btnCancelar->setEnabled(false);
    btnNuevo->setEnabled(false);
    ProponeFolio();
    CargaDocumentos();
    txtFolio->setFocus();
}

void frmCajaPagadoraReposicion::SaleFolio()
{
    if (silencio_) return;
    const int32_t folio = TextoALargo(txtFolio->CurrentText());
    if (folio <= 0) {
        Mensaje(pagos::textos_cheque::kFaltaFolioCheque, Icono::Informacion, windowTitle());
        txtFolio->setFocus();
        return;
    }
    // The same replenishment shown again keeps what is on screen.
    if (mostrado_ && mostrado_->datos.folio == folio) return;
    bool ok = false;
    const auto guardada = LeeReposicion(gConexion, folio, ok);
    // An empty result has two meanings, and ok separates them: false is a failed read, true a
    // folio not in use. Treating a failure as unused would start a capture under a folio that may
    // exist.
    if (!ok) return;
    if (guardada) {
        Muestra(*guardada);
        return;
    }
    // A new replenishment being captured keeps the days chosen under the folio typed.
    if (!mostrado_ && capturando_) return;
    // Reached with a stored replenishment on screen or no days listed yet. With 12 shown, typing
    // the unused 15 clears the window and lists the days; changing 15 to an unused 16 then returns
    // above and keeps the days chosen.
    LimpiarCampos();
    HabilitarControles(true);
    btnCancelar->setEnabled(false);
    btnNuevo->setEnabled(false);
    CargaDocumentos();
}

void frmCajaPagadoraReposicion::Muestra(const ReposicionGuardada& r)
{
    mostrado_ = r;
    capturando_ = false;
    MuestraEncabezado(r.datos, &DatosReposicion::ctaCaja, r.estatus == QLatin1String("B"));
    porReponer_->Limpia();
    std::vector<QStringList> renglones;
    for (const DiaReposicion& d : r.datos.dias) renglones.push_back(RenglonDiaReposicion(d));
    elegidos_->Llena(renglones);
    btnCancelar->setEnabled(true);
    btnNuevo->setEnabled(true);
    // Comes before btnGenerar is enabled, so that the button's own setting has the last word.
    HabilitarControles(false);
    // A live replenishment's missing entry is written from here.
    btnGenerar->setEnabled(true);
}

DatosReposicion frmCajaPagadoraReposicion::Datos() const
{
    // The member pointers tell the base's header code which fields of this type take the cash
    // office's account and name.
    DatosReposicion d;
    LeeEncabezado(d, &DatosReposicion::ctaCaja, &DatosReposicion::nombreCaja);
    d.dias = DiasDeRenglones(elegidos_->Renglones());
    // No total past the money type: the check of the amounts paid refuses it.
    d.total = elegidos_->Total().value_or(Moneda());
    d.textoTotal = lblTotal->text();
    return d;
}

void frmCajaPagadoraReposicion::Generar()
{
    DatosReposicion d = Datos();
    // The accounting connection from the save to the entry, for this press only.
    ContextoSesion ctx;
    ctx.AbreContable();
    // One call covers both uses: with nothing in mostrado_ it saves a new replenishment and the
    // version is 0; otherwise it works on the stored one at the version it was loaded with.
    const ResultadoGeneraReposicion r =
        GeneraReposicion(ctx, d, !mostrado_, mostrado_ && mostrado_->estatus == QLatin1String("B"),
                         mostrado_ ? mostrado_->version : 0);
    if (r.rechazo) {
        // AvisaRechazo takes the field as a plain int, so the value for the days must equal the
        // grid's constant. Renumbering the enum stops the build.
        static_assert(int(CampoReposicion::Dias) == pagos::kCampoRejillaPago);
        // A day replenished elsewhere meanwhile: the days are listed afresh to choose again.
        if (r.rechazo->mensaje == kDiaYaRepuesto) {
            elegidos_->Limpia();
            CargaDocumentos();
        }
        AvisaRechazo(r.rechazo->mensaje, int(r.rechazo->campo), fg);
        return;
    }
    // The message and the clearing are independent: a result can carry a message and still leave
    // the replenishment on screen.
    if (!r.mensaje.isEmpty()) Mensaje(r.mensaje, Icono::Informacion, windowTitle());
    if (r.limpia) Nuevo();
}

void frmCajaPagadoraReposicion::Cancelar()
{
    if (!mostrado_ || lblCancelado->isVisible()) return;
    // Starts from the data as loaded rather than from the fields, so it matches the version passed
    // below. Only the total's text comes from the screen.
    DatosReposicion d = mostrado_->datos;
    d.textoTotal = lblTotal->text();
    // The accounting connection for the entries the cancel names.
    ContextoSesion ctx;
    ctx.AbreContable();
    if (!CancelaReposicion(ctx, d, mostrado_->version)) return;
    Nuevo();
}

}  // namespace provexa::caja
