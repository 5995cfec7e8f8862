/*
 * Shows whether a purchase order is marked as paid and takes the journal entry that paid it. After
 * an order loads, MuestraEstadoPagada sets the window to one of two states: with a mark, the entry
 * is shown locked and can be cancelled; without one, the fields are open and ticking the box
 * enables "Pagar". VerificaPoliza stands before each call of AccionPagar, both from the button and
 * from the question asked on leaving an order. The recording and undoing are done by two actions
 * set from outside.
 */
#include "purchasing/forms/sdefine_oc_pagada.h"

#include <QHBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/polizas_bancos.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "ui/forms/ayudas_forma.h"
#include "purchasing/forms/tipo_poliza_ventana.h"

namespace provexa::compras {

using controles::sButton;
using controles::sCheck;
using controles::sLabel;
using controles::sText;
namespace tsg = seguimiento::textos;

// Static, so one assignment serves every window of this class. Both start empty, and calling an
// empty std::function throws, which is why each use tests it first.
SDefineOCPagada::Accion SDefineOCPagada::AccionPagar;
SDefineOCPagada::Accion SDefineOCPagada::AccionCancelarPago;

SDefineOCPagada::SDefineOCPagada(QWidget* padre)
    : MarcoSeguimientoOC(Ventana::Pagada, QStringLiteral("ESTABLECER ESTATUS DE UNA ORDEN DE COMPRA COMO PAGADA"),
                         QStringLiteral("SDefineOCPagada"), padre)
{
    chkOrdenPagada = new sCheck(QStringLiteral("PAGADA"), this, QStringLiteral("chkOrdenPagada"));
    txtPoliza = new sText(this, QStringLiteral("txtPoliza"), sText::Numero);
    txtPoliza->setMaximumWidth(80);
    txtTipo = new sText(this, QStringLiteral("txtTipo"));
    txtTipo->setMaximumWidth(40);
    lblTipo = ui::Etiqueta(this, QStringLiteral("lblTipo"));
    lblTipo->setMinimumWidth(100);
    txtFecha = new sText(this, QStringLiteral("txtFecha"), sText::Fecha);
    txtFecha->setMaximumWidth(110);
    ZonaPropia()->addWidget(chkOrdenPagada);
    ZonaPropia()->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Poliza")));
    ZonaPropia()->addWidget(txtPoliza);
    ZonaPropia()->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Tipo")));
    ZonaPropia()->addWidget(txtTipo);
    ZonaPropia()->addWidget(lblTipo);
    ZonaPropia()->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Fecha")));
    ZonaPropia()->addWidget(txtFecha);
    ZonaPropia()->addStretch();
    btnCancelar = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCancelar"));
    btnCancelar->setEnabled(false);
    PonAccion(btnCancelar);
    btnGRABAR = new sButton(QStringLiteral("Pagar"), this, QStringLiteral("btnGRABAR"));
    btnGRABAR->setEnabled(false);
    PonAccion(btnGRABAR);
    // The entry fields and the box stay closed until an order has been loaded and its mark read.
    HabilitaPoliza(false);
    chkOrdenPagada->setEnabled(false);

    // Uses clicked, which Qt emits for the user's action and not for setChecked, so showing or
    // clearing an order does not count as a change.
    connect(chkOrdenPagada, &QCheckBox::clicked, this, [this](bool marcado) { ClickPagada(marcado); });
    // Typed upper case, as the registry lists the letters.
    connect(txtTipo, &QLineEdit::textEdited, this, [this](const QString& t) {
        // A typed "d" becomes "D"; text already in upper case is not set again.
        if (t != t.toUpper()) txtTipo->setText(t.toUpper());
    });
    // A changed type makes the name beside it stale. Code that sets both must therefore set the
    // text first and the caption afterwards, as MuestraEstadoPagada does.
    connect(txtTipo, &sText::Cambio, this, [this] { lblTipo->setCaption(QString()); });
    connect(txtTipo, &sText::LostFocus, this, [this] { SaleTipo(); });
    connect(txtFecha, &sText::LostFocus, this, [this] { SaleFecha(); });
    connect(btnGRABAR, &QPushButton::clicked, this, [this] { Pagar(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { CancelarPago(); });
}

void SDefineOCPagada::HabilitaPoliza(bool si)
{
    for (sText* t : {txtPoliza, txtTipo, txtFecha}) t->setEnabled(si);
}

void SDefineOCPagada::MuestraEstadoPagada()
{
    // While this is true ClickPagada returns at once, so filling in the controls is not taken for
    // a tick by the user.
    buscando_ = true;
    const auto leida = seguimiento::LeeMarcaPagada(gConexion, Folio());
    // The result has two levels: the outer one says whether the read worked, the inner one whether
    // the order has a mark.
    marca_ = leida ? *leida : std::nullopt;
    if (marca_) {
        chkOrdenPagada->setChecked(true);
        txtPoliza->setText(QString::number(marca_->poliza));
        txtFecha->setText(marca_->fecha);
        txtTipo->setText(marca_->tipo);
        lblTipo->setCaption(seguimiento::NombreTipoPolizaVentana(marca_->tipo).value_or(QString()));
    } else {
        chkOrdenPagada->setChecked(false);
        for (sText* t : {txtPoliza, txtTipo, txtFecha}) t->setText(QString());
        lblTipo->setCaption(QString());
    }
    // An existing mark can only be undone, not edited: box and fields are locked and "Cancelar"
    // opens. Without a mark it is the other way round.
    chkOrdenPagada->setEnabled(!marca_);
    HabilitaPoliza(!marca_);
    btnCancelar->setEnabled(bool(marca_));
    if (btnOTRO) btnOTRO->setEnabled(true);
    buscando_ = false;
}

// The tick drives cambiado_, which AntesDeDejar later reads to decide whether to ask about saving.
// Unticking takes the change back and closes the entry fields.
void SDefineOCPagada::ClickPagada(bool marcado)
{
    if (buscando_) return;
    cambiado_ = marcado;
    HabilitaPoliza(marcado);
    if (!marcado) return;
    PonFoco(txtPoliza);
    btnGRABAR->setEnabled(true);
}

void SDefineOCPagada::SaleTipo()
{
    if (txtTipo->TextoSinFormato().trimmed().isEmpty()) {
        // An empty type is replaced by "D", and the handler ends without looking up a name.
        txtTipo->setText(QStringLiteral("D"));
        return;
    }
    // An unknown letter or an unreadable registry leaves the label as it is.
    if (const auto nombre = seguimiento::NombreTipoPolizaVentana(txtTipo->TextoSinFormato())) lblTipo->setCaption(*nombre);
}

// Checks the entry as soon as it is complete. With the box unticked, a number of 0 or less, or an
// empty type or date, it stays silent, so a half-filled entry is not refused and wiped.
void SDefineOCPagada::SaleFecha()
{
    if (!chkOrdenPagada->isChecked() || ValorNumerico(txtPoliza->TextoSinFormato()) <= 0 ||
        txtTipo->TextoSinFormato().trimmed().isEmpty() || txtFecha->TextoSinFormato().trimmed().isEmpty())
        return;
    if (VerificaPoliza()) PonFoco(btnGRABAR);
}

// Looks for the entry by number, type and date together. A miss has side effects: it reports the
// refusal, empties the three fields and returns to the number, so callers must stop on false and
// not read the fields again.
bool SDefineOCPagada::VerificaPoliza()
{
    ContextoSesion ctx;
    // The accounting connection is opened for each check and must come before ctx.contable is
    // used.
    ctx.AbreContable();
    if (ExistePolizaEjercicio(ctx.contable, long(ValorNumerico(txtPoliza->TextoSinFormato())),
                              txtTipo->TextoSinFormato().trimmed(), txtFecha->Text().toDate()))
        return true;
    Mensaje(tsg::kPolizaNoExiste, Icono::Informacion);
    for (sText* t : {txtPoliza, txtTipo, txtFecha}) t->setText(QString());
    lblTipo->setCaption(QString());
    PonFoco(txtPoliza);
    return false;
}

void SDefineOCPagada::Pagar()
{
    // Checked again because the fields can be edited after SaleFecha accepted them.
    if (!VerificaPoliza()) return;
    if (AccionPagar) AccionPagar(*this);
}

void SDefineOCPagada::CancelarPago()
{
    if (AccionCancelarPago) AccionCancelarPago(*this);
}

// Returns the window to its state without an order. The stored mark is dropped too, so
// MarcaCargada does not go on reporting the previous order's entry.
void SDefineOCPagada::LimpiaPropios()
{
    for (sText* t : {txtPoliza, txtTipo, txtFecha}) t->setText(QString());
    lblTipo->setCaption(QString());
    chkOrdenPagada->setChecked(false);
    chkOrdenPagada->setEnabled(false);
    HabilitaPoliza(false);
    btnGRABAR->setEnabled(false);
    marca_.reset();
}

bool SDefineOCPagada::AntesDeDejar(bool salir)
{
    // "Salir" closes without asking.
    if (salir) return true;
    // Asks only when the box was ticked by the user. Answering no lets the user leave without
    // recording; answering yes with an entry that does not exist returns false, before the action
    // is run.
    if (cambiado_ && Pregunta(tsg::kCambiarAPagada, tsg::kTituloGrabar, Botones::SiNo, Icono::Pregunta, 1) == Respuesta::Si) {
        if (!VerificaPoliza()) return false;
        if (AccionPagar) AccionPagar(*this);
    }
    btnCancelar->setEnabled(false);
    return true;
}

void RegistraSDefineOCPagada()
{
    // The registry builds a new window without a parent at each opening; the opening parameters
    // are not used.
    RegistraForma(QStringLiteral("SDefineOCPagada"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new SDefineOCPagada;
    });
}

}  // namespace provexa::compras
