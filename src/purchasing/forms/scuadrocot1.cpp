/*
 * Collects who prepared a comparison table, who authorised it and its observations, and copies
 * what is entered into three labels that belong to the caller. Construye creates the fields and
 * wires them; each show event runs Activa, which resets the result flags and looks up the key of a
 * preparer name already filled in. From there the leave handlers carry the user from field to
 * button and enable the buttons. Acepta stores the authoriser and closes with aceptado_ set, while
 * Cancela closes with SWCancelar set, which the caller can read afterwards.
 */
#include "purchasing/forms/scuadrocot1.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStackedWidget>

#include "core/basedatos.h"
#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/cuadro_cotizaciones.h"
#include "requests/personal_compras.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa::compras {

using controles::sButton;
using controles::sLabel;
using controles::sText;
namespace tcu = textos::cuadro;

// The three labels are kept as plain pointers and are written to from the handlers, so they must
// outlive the dialog. They share one type, so swapped arguments would still compile and put the
// names in the wrong places.
SCuadroCot1::SCuadroCot1(sLabel* elaboro, sLabel* observaciones, sLabel* autorizo, QWidget* padre)
    : QDialog(padre), tablaElaboro_(elaboro), tablaObservaciones_(observaciones), tablaAutorizo_(autorizo)
{
    setWindowTitle(tcu::kCaption1);
    setModal(true);
    Construye();
}

// The help text set when a key field gets the focus must not outlast the dialog.
SCuadroCot1::~SCuadroCot1() { controles::MuestraAyuda(QString()); }

void SCuadroCot1::Construye()
{
    auto* g = new QGridLayout(this);
    // Both key fields are built here so that they search the same catalogue and differ only in the
    // kind of person the fixed restriction lets through.
    auto clave = [this](const QString& nombre, const QString& restriccion) {
        auto* t = new sText(this, nombre, sText::Catalogo);
        t->setCatalogo(QStringLiteral("COM_PersonalCOMPRAS"));
        t->setAdoCampo(QStringLiteral("PCO_Clave"));
        t->setCatRestriccionFija(restriccion);
        t->setHelp(tcu::kAyudaPersona);
        t->setMaximumWidth(70);
        t->setSoloDigitos();  // the person's key is a number of 1 to 999
        return t;
    };
    txtClavePERSONA = clave(QStringLiteral("txtClavePERSONA"), QStringLiteral("PCO_Clave <> 0 AND PCO_Tipo = 1"));
    lblPERSONA = ui::Etiqueta(this, QStringLiteral("lblPERSONA"));
    lblPERSONA->setFrameShape(QFrame::Box);
    lblPERSONA->setMinimumWidth(320);
    // The label linked here is where SaleClavePersona takes the preparer's name from; that handler
    // makes no query of its own.
    txtClavePERSONA->setLabel(lblPERSONA);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Persona :")), 0, 0);
    g->addWidget(txtClavePERSONA, 0, 1);
    g->addWidget(lblPERSONA, 0, 2);
    txtELABORO = new sText(this, QStringLiteral("txtELABORO"), sText::Texto);
    txtELABORO->setMaxLength(60);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Elaboró cuadro :")), 1, 0);
    g->addWidget(txtELABORO, 1, 1, 1, 2);
    // This restriction and the query in SaleClaveAutorizo, which uses kPersonalAutoriza, have to
    // select the same kind of person. Otherwise a key picked from the catalogue would not be found
    // on leaving the field.
    txtClaveAutorizo = clave(QStringLiteral("txtClaveAutorizo"), QStringLiteral("PCO_Clave <> 0 AND PCO_Tipo = 2"));
    txtClaveAutorizo->setEditCatalogoNuevos(true);
    // The name lies under its label: the label shows it, "Corregir" brings the field forward.
    pilaAutorizo_ = new QStackedWidget(this);
    lblAutorizo = ui::Etiqueta(this, QStringLiteral("lblAutorizo"));
    lblAutorizo->setFrameShape(QFrame::Box);
    txtPersonaAutorizo = new sText(this, QStringLiteral("txtPersonaAutorizo"), sText::Texto);
    txtPersonaAutorizo->setMaxLength(60);
    pilaAutorizo_->addWidget(lblAutorizo);
    pilaAutorizo_->addWidget(txtPersonaAutorizo);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Autorizó cuadro :")), 2, 0);
    g->addWidget(txtClaveAutorizo, 2, 1);
    g->addWidget(pilaAutorizo_, 2, 2);
    txtObservaciones = new sText(this, QStringLiteral("txtObservaciones"), sText::Texto);
    txtObservaciones->setMaxLength(250);
    txtObservaciones->setMinimumWidth(420);
    g->addWidget(ui::Etiqueta(this, QString(), QStringLiteral("Observaciones :")), 3, 0);
    g->addWidget(txtObservaciones, 3, 1, 1, 2);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnACEPTAR = new sButton(QStringLiteral("Aceptar"), this, QStringLiteral("btnACEPTAR"));
    btnCANCELAR = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCANCELAR"));
    btnCORREGIR = new sButton(QStringLiteral("Corregir"), this, QStringLiteral("btnCORREGIR"));
    for (sButton* b : {btnACEPTAR, btnCANCELAR, btnCORREGIR}) botones->addWidget(b);
    g->addLayout(botones, 4, 0, 1, 3);
    // The buttons stay disabled until a name has been given or was already there when the dialog
    // was shown.
    HabilitaBotones(false);

    // Pressing Cancelar skips the checks of the field being left.
    connect(btnCANCELAR, &QPushButton::pressed, this, [this] { SWCancelar = true; });
    connect(btnCANCELAR, &QPushButton::clicked, this, &SCuadroCot1::Cancela);
    connect(btnACEPTAR, &QPushButton::clicked, this, &SCuadroCot1::Acepta);
    connect(btnCORREGIR, &QPushButton::clicked, this, &SCuadroCot1::Corrige);
    connect(lblAutorizo, &sLabel::Click, this, [this] { MuestraEtiquetaAutorizo(false); });

    connect(txtClavePERSONA, &sText::Validar, this, [this](const QVariant& v, bool* cancelar) {
        // Two tests are needed: Qt moves the focus before the button handles the mouse press, so
        // SWCancelar may still be false when this check runs, and underMouse covers that moment.
        if (SWCancelar || btnCANCELAR->underMouse()) return;
        // An empty or non-numeric value converts to 0 and is refused like a typed 0.
        if (v.toInt() < 1) {
            Mensaje(tcu::kFaltaClaveElabora, Icono::Critico, tcu::kTituloError);
            *cancelar = true;
        }
    });
    connect(txtClavePERSONA, &sText::LostFocus, this, &SCuadroCot1::SaleClavePersona);
    connect(txtELABORO, &sText::Validar, this, [this](const QVariant& v, bool* cancelar) {
        const QString nombre = v.toString();
        // A name made of spaces alone counts as missing.
        if (nombre.trimmed().isEmpty() && !btnCANCELAR->underMouse()) {
            Mensaje(tcu::kFaltaNombreElabora, Icono::Critico, tcu::kTituloError);
            *cancelar = true;
        }
        tablaElaboro_->setCaption(nombre);
        HabilitaBotones(true);
    });
    connect(txtELABORO, &sText::LostFocus, this, [this] {
        // Esc (key code 27) is handled before the empty-name test, so the user can cancel without
        // first being told to type a name.
        if (txtELABORO->UltimaTecla() == 27) {
            Cancela();
            return;
        }
        // A field also loses the focus when the dialog is hidden; without the visibility test the
        // error message could appear while the dialog is closing.
        if (SWCancelar || btnCANCELAR->underMouse() || !isVisible()) return;
        if (txtELABORO->Text().toString().trimmed().isEmpty()) {
            Mensaje(tcu::kFaltaNombreElabora, Icono::Critico, tcu::kTituloError);
            PonFoco(txtELABORO);
        }
    });
    connect(txtClaveAutorizo, &sText::LostFocus, this, &SCuadroCot1::SaleClaveAutorizo);
    connect(txtPersonaAutorizo, &sText::Validar, this, [this](const QVariant& v, bool* cancelar) {
        const QString nombre = v.toString();
        if (nombre.trimmed().isEmpty() && !btnCANCELAR->underMouse()) {
            Mensaje(tcu::kFaltaNombreAutoriza, Icono::Critico, tcu::kTituloError);
            *cancelar = true;
        }
        tablaAutorizo_->setCaption(nombre);
        HabilitaBotones(true);
    });
    connect(txtPersonaAutorizo, &sText::LostFocus, this, &SCuadroCot1::SaleNombreAutorizo);
    // Observations are optional: they are copied on each modification, with no check, and may be
    // empty.
    connect(txtObservaciones, &sText::Modificado, this, [this] { tablaObservaciones_->setCaption(txtObservaciones->Text().toString()); });
    connect(txtObservaciones, &sText::LostFocus, this, [this] {
        // Leaving the observations goes on to Aceptar, unless a button was chosen.
        for (sButton* b : {btnACEPTAR, btnCANCELAR, btnCORREGIR})
            if (b->hasFocus() || b->underMouse()) return;
        // Once the dialog is hidden there is no button to move on to, so the focus is left alone.
        if (isVisible()) PonFoco(btnACEPTAR);
    });
    for (sText* t : {txtClavePERSONA, txtClaveAutorizo})
        connect(t, &sText::GotFocus, this, [] { controles::MuestraAyuda(tcu::kAyudaPersona); });
}

void SCuadroCot1::HabilitaBotones(bool v)
{
    for (sButton* b : {btnACEPTAR, btnCANCELAR, btnCORREGIR}) b->setEnabled(v);
}

// True brings the label forward, false the editable field. The cast is needed because the two
// pointers have different types and the conditional expression needs a common one.
void SCuadroCot1::MuestraEtiquetaAutorizo(bool v) { pilaAutorizo_->setCurrentWidget(v ? static_cast<QWidget*>(lblAutorizo) : txtPersonaAutorizo); }

// Activa runs last because it may move the focus to Aceptar, which needs the window already shown.
void SCuadroCot1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (parentWidget()) CentraForma(this);
    Activa();
}

// Resets both flags so that one dialog object can be shown again without keeping the earlier
// result. With no preparer name it stops there, leaving the buttons and the focus as they are.
void SCuadroCot1::Activa()
{
    SWCancelar = false;
    aceptado_ = false;
    const QString nombre = txtELABORO->Text().toString();
    if (nombre.isEmpty()) return;
    // The same name may occur more than once, and the order decides which row is used. If it
    // exists as kind 1 with key 12 and as kind 2 with key 3, the first row is key 12, because the
    // kind sorts before the key.
    const auto rs = LeeConReintento(gConexion, QStringLiteral("SELECT PCO_Clave, PCO_Nombre FROM COM_PersonalCOMPRAS WHERE PCO_Nombre = ? "
                                                              "ORDER BY PCO_Tipo, PCO_Clave"),
                                    {nombre});
    if (rs && !rs->EOF_()) {
        txtClavePERSONA->setText(NuloALargo(rs->Campo(QStringLiteral("PCO_Clave"))));
        lblPERSONA->setCaption(NuloATexto(rs->Campo(QStringLiteral("PCO_Nombre"))));
    }
    // Runs even when the name was not found, since a preparer may be a typed name without a key;
    // in that case the key field is left as it was.
    HabilitaBotones(true);
    PonFoco(btnACEPTAR);
}

// Turns a chosen key into the preparer's name, in the field and on the table. A key below 1 sends
// the focus back before anything is copied, so a name already typed is not overwritten.
void SCuadroCot1::SaleClavePersona()
{
    controles::MuestraAyuda(QString());
    if (SWCancelar || btnCANCELAR->underMouse()) return;
    if (txtClavePERSONA->Text().toInt() < 1) {
        PonFoco(txtClavePERSONA);
        return;
    }
    txtELABORO->setText(lblPERSONA->Caption());
    tablaElaboro_->setCaption(lblPERSONA->Caption());
    HabilitaBotones(true);
}

// Has three outcomes: a failed read changes nothing, an unknown key offers to add the person, and
// a known key shows the stored name and moves on to Aceptar.
void SCuadroCot1::SaleClaveAutorizo()
{
    controles::MuestraAyuda(QString());
    if (SWCancelar || btnCANCELAR->underMouse()) return;
    const int clave = txtClaveAutorizo->Text().toInt();
    if (clave < 1) {
        PonFoco(txtClaveAutorizo);
        return;
    }
    const auto rs = LeeConReintento(
        gConexion, QStringLiteral("SELECT PCO_Nombre FROM COM_PersonalCOMPRAS WHERE PCO_Clave = ? AND PCO_Tipo = ?"),
        {clave, solicitudes::kPersonalAutoriza});
    if (!rs) return;
    if (rs->EOF_()) {
        // Answering yes writes nothing yet. It clears the old name and opens the name field; the
        // key and the new name are handed over for saving in Acepta.
        if (Pregunta(tcu::kNoExistePersona, tcu::kTituloAlta, Botones::SiNo, Icono::Pregunta) == Respuesta::Si) {
            lblAutorizo->setToolTip(QString());
            lblAutorizo->setCaption(QString());
            txtPersonaAutorizo->setText(QString());
            MuestraEtiquetaAutorizo(false);
            PonFoco(txtPersonaAutorizo);
        } else {
            PonFoco(txtClavePERSONA);
        }
        return;
    }
    const QString nombre = NuloATexto(rs->Campo(QStringLiteral("PCO_Nombre")));
    lblAutorizo->setCaption(nombre);
    // The field gets the name as well as the label: Corregir then starts from the stored name, and
    // Acepta prefers the field's text when it saves.
    txtPersonaAutorizo->setText(nombre);
    lblAutorizo->setToolTip(tcu::kClicCorregir);
    MuestraEtiquetaAutorizo(true);
    btnCORREGIR->setEnabled(true);
    btnACEPTAR->setEnabled(true);
    PonFoco(btnACEPTAR);
}

// Copies the typed name to the label, which is the text Acepta tests, and turns back to the label
// once a name is present. An empty name leaves the field in front.
void SCuadroCot1::SaleNombreAutorizo()
{
    if (SWCancelar || btnCANCELAR->underMouse()) return;
    const QString nombre = txtPersonaAutorizo->Text().toString();
    lblAutorizo->setCaption(nombre);
    if (txtPersonaAutorizo->UltimaTecla() == 27) {
        Cancela();
        return;
    }
    if (nombre.trimmed().isEmpty()) {
        Mensaje(tcu::kFaltaClaveNombreAutoriza, Icono::Critico, tcu::kTituloError);
        PonFoco(txtClavePERSONA);
        return;
    }
    MuestraEtiquetaAutorizo(true);
}

void SCuadroCot1::Corrige()
{
    MuestraEtiquetaAutorizo(false);
    PonFoco(txtPersonaAutorizo);
}

// Checks that there is an authoriser, saves that person, and only then updates the table's label
// and closes.
void SCuadroCot1::Acepta()
{
    // Disabled first so that a second click cannot start another save while this one runs.
    HabilitaBotones(false);
    // A name typed and not yet left counts as given.
    if (pilaAutorizo_->currentWidget() == txtPersonaAutorizo) lblAutorizo->setCaption(txtPersonaAutorizo->TextoSinFormato());
    if (lblAutorizo->Caption().trimmed().isEmpty()) {
        Mensaje(tcu::kSinAutoriza);
        Aviso(tcu::kDondeAutoriza);
        PonFoco(txtClaveAutorizo);
        return;
    }
    // The field's text wins because it may hold a correction; a field left blank falls back to the
    // name on the label.
    const QString nombre = txtPersonaAutorizo->TextoSinFormato().trimmed().isEmpty() ? lblAutorizo->Caption()
                                                                                       : txtPersonaAutorizo->TextoSinFormato();
    // A failed save keeps the dialog open with the entries in place, and the buttons come back for
    // another try.
    if (!solicitudes::GuardaPersonaAutoriza(gConexion, txtClaveAutorizo->Text().toInt(), nombre)) {
        HabilitaBotones(true);
        return;
    }
    tablaAutorizo_->setCaption(lblAutorizo->Caption());
    SWCancelar = false;
    // Must be set before the dialog closes, because closeEvent treats a close without it as a
    // cancellation.
    aceptado_ = true;
    accept();
}

void SCuadroCot1::Cancela()
{
    SWCancelar = true;
    // The base version is called by name: the virtual reject is overridden below to call Cancela,
    // so an unqualified call would recurse without end.
    QDialog::reject();
}

// QDialog calls this when Esc is pressed; routing it through Cancela makes sure SWCancelar is set
// on that way out too.
void SCuadroCot1::reject() { Cancela(); }

void SCuadroCot1::keyPressEvent(QKeyEvent* e)
{
    // Esc on a button goes back to the preparer's name instead of closing.
    if (e->key() == Qt::Key_Escape)
        for (sButton* b : {btnACEPTAR, btnCANCELAR, btnCORREGIR})
            if (b->hasFocus()) {
                // Returning here keeps the key from QDialog, whose own handling of Esc would
                // reject the dialog.
                PonFoco(txtELABORO);
                return;
            }
    QDialog::keyPressEvent(e);
}

void SCuadroCot1::closeEvent(QCloseEvent* e)
{
    // The window's close box cancels, as the Cancelar button does.
    if (!aceptado_) SWCancelar = true;
    controles::MuestraAyuda(QString());
    QDialog::closeEvent(e);
}

}  // namespace provexa::compras
