/*
 * Asks for the authorisation key of one folio and leaves the answer in the hidden CheckClaveValida
 * box. The keys are judged and stored by clave_, which Activa prepares with the folio and the
 * clock whenever the dialog is shown or becomes active, so that must happen before Aceptar or
 * Modificar consults it. Modificar reveals the field for a new key, which is saved by
 * ConfirmaClaveNueva on leaving the field or by Aceptar.
 */
#include "treasury/forms/vd_frm_clave_autorizacion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/dialogs/dialogos.h"
#include "platform/controls/stext.h"

namespace provexa::recibos {

using controles::sButton;
using controles::sLabel;

// gConexion is dereferenced while the members are built, so the session's connection must exist
// before a dialog is created.
VDFrmClavedeAutorizacion::VDFrmClavedeAutorizacion(const QString& folio, QWidget* padre)
    : QDialog(padre), clave_(*gConexion)
{
    setObjectName(QStringLiteral("VDFrmClavedeAutorizacion"));
    setWindowTitle(textos::kTituloClaveAutorizacion);
    setModal(true);
    auto* g = new QGridLayout(this);
    auto* titulo = new sLabel(this);
    titulo->setCaption(QStringLiteral("Folio:"));
    lblFolio = new sLabel(this, QStringLiteral("lblFolio"));
    lblFolio->setCaption(folio);
    g->addWidget(titulo, 0, 0);
    g->addWidget(lblFolio, 0, 1);
    auto* etiquetaClave = new sLabel(this);
    etiquetaClave->setCaption(QStringLiteral("Clave:"));
    sTxtClave = new QLineEdit(this);
    sTxtClave->setObjectName(QStringLiteral("sTxtClave"));
    sTxtClave->setEchoMode(QLineEdit::Password);
    g->addWidget(etiquetaClave, 1, 0);
    g->addWidget(sTxtClave, 1, 1);
    txtClaveNueva = new QLineEdit(this);
    txtClaveNueva->setObjectName(QStringLiteral("txtClaveNueva"));
    txtClaveNueva->setEchoMode(QLineEdit::Password);
    txtClaveNueva->setPlaceholderText(QStringLiteral("Nueva clave"));
    txtClaveNueva->setVisible(false);
    g->addWidget(txtClaveNueva, 2, 1);
    // Never shown: it carries the result to the caller, and starts unticked.
    CheckClaveValida = new QCheckBox(this);
    CheckClaveValida->setObjectName(QStringLiteral("CheckClaveValida"));
    CheckClaveValida->setVisible(false);
    auto* botones = new QHBoxLayout;
    btnAceptar = new sButton(QStringLiteral("Aceptar"), this, QStringLiteral("btnAceptar"));
    btnCancelar = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCancelar"));
    btnMODIFICAR = new sButton(QStringLiteral("Modificar"), this, QStringLiteral("btnMODIFICAR"));
    for (sButton* b : {btnAceptar, btnCancelar, btnMODIFICAR}) {
        // In a QDialog an auto-default button is pressed by Enter. With that off, Enter in the key
        // field reaches Aceptar once, through returnPressed, and Enter in the new-key field does
        // not press a button.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    g->addLayout(botones, 3, 0, 1, 2);
    connect(btnAceptar, &QPushButton::clicked, this, &VDFrmClavedeAutorizacion::Aceptar);
    connect(btnCancelar, &QPushButton::clicked, this, &VDFrmClavedeAutorizacion::Cancelar);
    connect(btnMODIFICAR, &QPushButton::clicked, this, &VDFrmClavedeAutorizacion::Modificar);
    // Checked when the user leaves it within this window (or presses Enter).
    controles::AlDejarCampo(txtClaveNueva, this, [this] { ConfirmaClaveNueva(); });
    connect(sTxtClave, &QLineEdit::returnPressed, this, &VDFrmClavedeAutorizacion::Aceptar);
}

void VDFrmClavedeAutorizacion::Activa() { clave_.Activa(lblFolio->text(), reloj()); }

void VDFrmClavedeAutorizacion::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Activa();
    sTxtClave->setFocus();
}

void VDFrmClavedeAutorizacion::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Qt sends ActivationChange both on gaining and on losing activation; the second test keeps
    // the gaining case.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Activa();
}

// A refused key unticks the result and keeps the dialog open for another try. After an accepted
// one, a new key that is not blank is saved too; if that fails the user is told, but the
// authorisation stands and the dialog closes.
void VDFrmClavedeAutorizacion::Aceptar()
{
    const ContextoSesion ctx;
    if (!clave_.Acepta(sTxtClave->text(), ctx.usuario)) {
        CheckClaveValida->setChecked(false);
        Mensaje(textos::kClaveIncorrecta, Icono::Informacion, windowTitle());
        sTxtClave->setFocus();
        return;
    }
    CheckClaveValida->setChecked(true);
    if (!txtClaveNueva->text().trimmed().isEmpty() && !clave_.GrabaNueva(txtClaveNueva->text(), ctx.usuario))
        Mensaje(textos::kClaveNoGrabada, Icono::Exclamacion, windowTitle());
    accept();
}

void VDFrmClavedeAutorizacion::Cancelar()
{
    CheckClaveValida->setChecked(false);
    reject();
}

// The new-key field appears only once clave_ permits the change for the key typed, this user and
// the present time; otherwise the dialog stays as it was.
void VDFrmClavedeAutorizacion::Modificar()
{
    const ContextoSesion ctx;
    if (!clave_.PermiteModificar(sTxtClave->text(), ctx.usuario, reloj())) {
        Mensaje(textos::kClaveIncorrectaModificar, Icono::Exclamacion, windowTitle());
        sTxtClave->setFocus();
        return;
    }
    txtClaveNueva->setVisible(true);
    txtClaveNueva->setFocus();
}

void VDFrmClavedeAutorizacion::ConfirmaClaveNueva()
{
    // Leaving the field hidden or blank is not an attempt to change the key, so nothing is saved
    // or reported.
    if (!txtClaveNueva->isVisible() || txtClaveNueva->text().trimmed().isEmpty()) return;
    const ContextoSesion ctx;
    if (!clave_.GrabaNueva(txtClaveNueva->text(), ctx.usuario)) {
        Mensaje(textos::kClaveNoGrabada, Icono::Exclamacion, windowTitle());
        return;
    }
    // Reached after a successful save; on failure the field stays visible so that the key can be
    // corrected.
    txtClaveNueva->setVisible(false);
}

bool VDFrmClavedeAutorizacion::Autoriza(const QString& folio, QWidget* padre)
{
    VDFrmClavedeAutorizacion d(folio, padre);
    d.exec();
    // The answer is taken from the box and not from exec(): closing the dialog by any way other
    // than an accepted key leaves it unticked, hence false.
    return d.CheckClaveValida->isChecked();
}

}  // namespace provexa::recibos
