/*
 * Builds and runs the dialogs that ask for a password before a request is authorised. The base
 * dialog sends the keys of its three password fields through an event filter: leaving the first
 * field checks the password, and success goes to the virtual Aceptada(). The modal dialogs then
 * enable Aceptar, while the purchasing one moves on to the attendant: a key is looked up, a name
 * shown or typed, and both are recorded for the folio. LeeClave() has to run before any check,
 * because it creates the password object and sets the count of tries back to zero. Changing the
 * password is a side road, open only after acceptance, that ends back in the accepted state.
 */
#include "requests/forms/dialogos_autorizacion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "requests/personal_compras.h"
#include "requests/reglas_encabezado.h"

namespace provexa::solicitudes {

using controles::sButton;
using controles::sLabel;
using controles::sText;

namespace {

// The count starts again at each LeeClave(), so the purchasing dialog gives three new tries each
// time it is prepared. The closing message spells out the 3 in its text: change both together.
constexpr int kMaximoIntentos = 3;
const QString kAyudaContrasena = QStringLiteral(
    "Teclee la contraseña para establecer o cambiar la persona que atenderá la solicitud, hasta 1o posiciones.");
const QString kNoSeGrabo = QStringLiteral("No se pudo grabar la nueva contraseña.");

// Masked field for a password. The help is stored twice: as the status tip, which Qt shows under
// the mouse, and in the "ayuda" property, which eventFilter() reads when the field takes the
// focus.
QLineEdit* CajaClave(QWidget* padre, const QString& nombre, const QString& ayuda)
{
    auto* t = new QLineEdit(padre);
    t->setObjectName(nombre);
    t->setEchoMode(QLineEdit::Password);
    t->setStatusTip(ayuda);
    t->setProperty("ayuda", ayuda);
    // Room for a password of the usual length at any window size.
    t->setMinimumWidth(160);
    return t;
}

// Qt makes the push buttons of a dialog auto-default, so Enter elsewhere in the dialog could press
// one. That is switched off here, and the two buttons that should answer Enter turn it on again
// for themselves.
sButton* Boton(QWidget* padre, const QString& nombre, const QString& texto)
{
    auto* b = new sButton(texto, padre, nombre);
    b->setAutoDefault(false);
    return b;
}

// The keys that count as leaving a field. Qt reports the main Return and the keypad Enter as
// different keys, and Shift+Tab as Backtab, so all four are listed.
bool EsTeclaDeSalida(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab;
}

}  // namespace

// Leaves the dialog in its starting state: only the password field and Cancelar can be used, and
// the change frame is hidden. The derived classes choose which password is asked through `tipo`
// and `direccion`.
DialogoClaveAutorizacion::DialogoClaveAutorizacion(const QString& nombre, ClaveDialogo tipo, int32_t folio,
                                                   int direccion, QWidget* padre)
    : QDialog(padre), tipo_(tipo), direccion_(direccion)
{
    setObjectName(nombre);
    setWindowTitle(textos::claves::kTituloContrasena);

    txtCONTRASENA = CajaClave(this, QStringLiteral("txtCONTRASENA"), kAyudaContrasena);
    lblSolicitud = new sLabel(this, QStringLiteral("lblSolicitud"));
    // The purchasing dialog is built with folio 0, and Prepara() writes the real one over it.
    lblSolicitud->setCaption(QString::number(folio));
    btnACEPTAR = Boton(this, QStringLiteral("btnACEPTAR"), QStringLiteral("Aceptar"));
    btnCANCELAR = Boton(this, QStringLiteral("btnCANCELAR"), QStringLiteral("Cancelar"));
    btnCONTRASENA = Boton(this, QStringLiteral("btnCONTRASENA"), QStringLiteral("Cambiar contraseña"));
    btnACEPTAR->setEnabled(false);
    btnCONTRASENA->setEnabled(false);
    // Pressing Cancelar with the mouse leaves without checking what was typed.
    btnCANCELAR->setFocusPolicy(Qt::TabFocus);

    FrameCONTRASENA = new controles::sFrame(QString(), this, QStringLiteral("FrameCONTRASENA"));
    txtCONTRASENA1 = CajaClave(FrameCONTRASENA, QStringLiteral("txtCONTRASENA1"), QStringLiteral("Nueva contraseña, hasta 1o posiciones."));
    txtCONTRASENA2 = CajaClave(FrameCONTRASENA, QStringLiteral("txtCONTRASENA2"), QStringLiteral("Confirme la contraseña"));
    // The two fields open one after the other: CambiarContrasena() enables the first, and
    // ValidaNueva() the second once the first has something in it.
    txtCONTRASENA1->setEnabled(false);
    txtCONTRASENA2->setEnabled(false);
    btnACEPTAR1 = Boton(FrameCONTRASENA, QStringLiteral("btnACEPTAR1"), QStringLiteral("Aceptar"));
    btnCANCELAR1 = Boton(FrameCONTRASENA, QStringLiteral("btnCANCELAR1"), QStringLiteral("Cancelar"));
    btnACEPTAR1->setEnabled(false);
    // Once the check is confirmed the focus lands on it: Return there stores the password.
    btnACEPTAR1->setAutoDefault(true);
    btnCANCELAR1->setFocusPolicy(Qt::TabFocus);
    auto* rejilla = new QGridLayout(FrameCONTRASENA);
    rejilla->addWidget(new QLabel(QStringLiteral("Nueva Contraseña"), FrameCONTRASENA), 0, 0);
    rejilla->addWidget(txtCONTRASENA1, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Comprobar Contraseña"), FrameCONTRASENA), 1, 0);
    rejilla->addWidget(txtCONTRASENA2, 1, 1);
    auto* botonesMarco = new QHBoxLayout;
    botonesMarco->addStretch();
    botonesMarco->addWidget(btnACEPTAR1);
    botonesMarco->addWidget(btnCANCELAR1);
    rejilla->addLayout(botonesMarco, 2, 0, 1, 2);
    FrameCONTRASENA->hide();

    auto* l = new QVBoxLayout(this);
    auto* solicitud = new QHBoxLayout;
    solicitud->addWidget(new QLabel(QStringLiteral("Solicitud No."), this));
    solicitud->addWidget(lblSolicitud, 1);
    // For the other kinds lblDIRECCION stays null, so test it before use.
    if (tipo == ClaveDialogo::Subdireccion || tipo == ClaveDialogo::Direccion) {
        lblDIRECCION = new sLabel(this, QStringLiteral("lblDIRECCION"));
        lblDIRECCION->setCaption(QString::number(direccion));
        solicitud->addWidget(new QLabel(QStringLiteral("Dirección"), this));
        solicitud->addWidget(lblDIRECCION);
    }
    l->addLayout(solicitud);
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("CONTRASEÑA"), this));
    fila->addWidget(txtCONTRASENA, 1);
    l->addLayout(fila);
    lblPrimeraContrasena = new sLabel(this, QStringLiteral("lblPrimeraContrasena"));
    lblPrimeraContrasena->setWordWrap(true);
    lblPrimeraContrasena->hide();
    l->addWidget(lblPrimeraContrasena);
    l->addWidget(FrameCONTRASENA);
    // An empty strip between the password and the buttons. It needs its own layout from the start,
    // because SolicAutCOMPRAS1 adds its frame through parteInferior_->layout().
    parteInferior_ = new QWidget(this);
    auto* inferior = new QVBoxLayout(parteInferior_);
    inferior->setContentsMargins(0, 0, 0, 0);
    l->addWidget(parteInferior_);
    auto* botones = new QHBoxLayout;
    botones->addWidget(btnCONTRASENA);
    botones->addStretch();
    botones->addWidget(btnACEPTAR);
    botones->addWidget(btnCANCELAR);
    l->addLayout(botones);

    // The filter sees the keys before the field and before Qt's own Tab handling, which is what
    // lets a refused value keep the focus.
    for (QLineEdit* t : {txtCONTRASENA, txtCONTRASENA1, txtCONTRASENA2}) t->installEventFilter(this);
    connect(btnACEPTAR, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCANCELAR, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCONTRASENA, &QPushButton::clicked, this, &DialogoClaveAutorizacion::CambiarContrasena);
    connect(btnACEPTAR1, &QPushButton::clicked, this, &DialogoClaveAutorizacion::GrabaNueva);
    connect(btnCANCELAR1, &QPushButton::clicked, this, &DialogoClaveAutorizacion::CancelaCambio);
    // Comes last because it writes to lblPrimeraContrasena, which has to exist by then.
    LeeClave();
}

// The status line belongs to the application and outlives the dialog, so a help text left by a
// focused field is wiped here.
DialogoClaveAutorizacion::~DialogoClaveAutorizacion() { controles::MuestraAyuda(QString()); }

// Runs at construction and again at each Prepara(). Replacing clave_ is what makes a password
// stored by GrabaNueva() count from then on.
void DialogoClaveAutorizacion::LeeClave()
{
    // The passwords belong to the company: they are read on the session's connection.
    const ContextoSesion ctx;
    clave_ = std::make_unique<ClaveAutorizacion>(*ctx.empresa, tipo_, direccion_, ctx.usuario);
    intentos_ = 0;
    // A new site: nobody set a password yet, and the dialog says how the first one is set.
    if (lblPrimeraContrasena) {
        lblPrimeraContrasena->setCaption(clave_->SinContrasena() ? clave_->AyudaPrimeraContrasena() : QString());
        lblPrimeraContrasena->setVisible(clave_->SinContrasena());
    }
}

// Turns focus and keys into the dialog's steps. A handled key returns true, so it neither moves
// the focus nor reaches keyPressEvent(): the called method alone decides where the focus goes.
bool DialogoClaveAutorizacion::eventFilter(QObject* o, QEvent* e)
{
    auto* caja = qobject_cast<QLineEdit*>(o);
    if (caja && e->type() == QEvent::FocusIn) {
        controles::MuestraAyuda(caja->property("ayuda").toString());
        // Going back to either field withdraws the confirmation. If both held the same text and
        // the user returns to alter the first, Aceptar stays off until the second has been
        // compared again.
        if (caja == txtCONTRASENA1 || caja == txtCONTRASENA2) btnACEPTAR1->setEnabled(false);
    } else if (caja && e->type() == QEvent::FocusOut) {
        controles::MuestraAyuda(QString());
    } else if (caja && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Escape) {
            // Esc in the password field closes the dialog, but in the change fields it only drops
            // the change and keeps the acceptance already won.
            if (caja == txtCONTRASENA)
                reject();
            else
                CancelaCambio();
            return true;
        }
        if (EsTeclaDeSalida(tecla)) {
            if (caja == txtCONTRASENA)
                CompruebaContrasena();
            else if (caja == txtCONTRASENA1)
                ValidaNueva();
            else {
                ValidaComprobacion();
                // Return on a confirmed password accepts it, as the frame's Aceptar does.
                if (btnACEPTAR1->isEnabled() && tecla != Qt::Key_Tab && tecla != Qt::Key_Backtab) GrabaNueva();
            }
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// The keys are swallowed by not calling the base class: QDialog would close on Esc and press the
// default button on Enter.
void DialogoClaveAutorizacion::keyPressEvent(QKeyEvent* e)
{
    // Esc leaves only from the password field (handled there); Enter never presses a button.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}

void DialogoClaveAutorizacion::closeEvent(QCloseEvent* e)
{
    controles::MuestraAyuda(QString());
    QDialog::closeEvent(e);
}

// Passes the typed text to clave_ and either goes on to Aceptada() or counts a failed try. The
// flag stops a second check while the first is still running, for instance while its message is
// open. The disabled field stops one after acceptance.
void DialogoClaveAutorizacion::CompruebaContrasena()
{
    if (comprobando_ || !txtCONTRASENA->isEnabled()) return;
    comprobando_ = true;
    controles::MuestraAyuda(QString());
    if (clave_->Acepta(txtCONTRASENA->text())) {
        txtCONTRASENA->clear();
        Aceptada();
        comprobando_ = false;
        return;
    }
    QApplication::beep();
    // The first wrong password makes this 1 and shows "intento 1 de 3", the second shows 2 de 3.
    // The third makes it 3, which skips the notice, shows the closing message and rejects.
    ++intentos_;
    txtCONTRASENA->clear();
    // The beep alone is easily missed: the refusal is told in the status line too.
    if (intentos_ < kMaximoIntentos)
        Aviso(QStringLiteral("Contraseña incorrecta: intento %1 de %2.").arg(intentos_).arg(kMaximoIntentos));
    if (intentos_ >= kMaximoIntentos) {
        Mensaje(textos::claves::kTresIntentos, Icono::Informacion, textos::claves::kTituloContrasena);
        // Cleared before reject(), since the purchasing dialog deletes itself on closing: no
        // member is touched after that call.
        comprobando_ = false;
        reject();
        return;
    }
    txtCONTRASENA->setFocus();
    comprobando_ = false;
}

// What the modal dialogs do on success. The user still has to press Aceptar, which is what makes
// exec() answer Accepted.
void DialogoClaveAutorizacion::Aceptada()
{
    txtCONTRASENA->setEnabled(false);
    btnCONTRASENA->setEnabled(true);
    btnACEPTAR->setEnabled(true);
    btnACEPTAR->setFocus();
}

// Reached only after acceptance, as its button is disabled until then. Aceptar is switched off so
// that the dialog can't be accepted halfway through a change; CancelaCambio() gives it back.
void DialogoClaveAutorizacion::CambiarContrasena()
{
    btnCONTRASENA->hide();
    txtCONTRASENA->setEnabled(false);
    btnACEPTAR->setEnabled(false);
    FrameCONTRASENA->show();
    // Must follow show(): the size hint counts the frame only while it is not hidden.
    AjustaAlMarco();
    txtCONTRASENA1->clear();
    txtCONTRASENA2->clear();
    txtCONTRASENA1->setEnabled(true);
    txtCONTRASENA2->setEnabled(false);
    txtCONTRASENA1->setFocus();
}

// Trimming serves only to refuse a blank password. The text itself is compared and stored with its
// spaces, so " ab " is not the same as "ab".
void DialogoClaveAutorizacion::ValidaNueva()
{
    if (txtCONTRASENA1->text().trimmed().isEmpty()) {
        Mensaje(textos::claves::kSinContrasena, Icono::Critico, textos::claves::kTituloContrasena);
        txtCONTRASENA1->setFocus();
        return;
    }
    txtCONTRASENA2->setEnabled(true);
    txtCONTRASENA2->setFocus();
}

// The comparison is exact, capitals and spaces included. On a mismatch only the second field is
// emptied, so the user repeats the check and not the whole change. This is the one place that
// enables the frame's Aceptar.
void DialogoClaveAutorizacion::ValidaComprobacion()
{
    if (txtCONTRASENA2->text().trimmed().isEmpty()) {
        Mensaje(textos::claves::kSinComprobacion, Icono::Critico, textos::claves::kTituloContrasena);
        txtCONTRASENA2->setFocus();
        return;
    }
    if (txtCONTRASENA2->text() != txtCONTRASENA1->text()) {
        Mensaje(textos::claves::kContrasenaDistinta, Icono::Critico, textos::claves::kTituloContrasena);
        txtCONTRASENA2->clear();
        txtCONTRASENA2->setFocus();
        return;
    }
    btnACEPTAR1->setEnabled(true);
    btnACEPTAR1->setFocus();
}

// If storing fails, the frame and both fields stay as they are and the user can try again. On
// success the fields are emptied and CancelaCambio() closes the frame.
void DialogoClaveAutorizacion::GrabaNueva()
{
    // The dialog keeps the password it read: the new one counts from the next opening.
    if (!clave_->Cambia(txtCONTRASENA1->text())) {
        Mensaje(kNoSeGrabo, Icono::Critico, textos::claves::kTituloContrasena);
        return;
    }
    FrameCONTRASENA->hide();
    txtCONTRASENA1->clear();
    txtCONTRASENA2->clear();
    lblPrimeraContrasena->hide();  // a password is set now
    CancelaCambio();
    Mensaje(textos::claves::kContrasenaGrabada, Icono::Informacion, textos::claves::kTituloContrasena);
    controles::MuestraAyuda(textos::claves::kContrasenaGrabada);
}

// Common way out of a change, whether given up or stored. Aceptar can be enabled without another
// check because the frame opens only after a right password.
void DialogoClaveAutorizacion::CancelaCambio()
{
    FrameCONTRASENA->hide();
    txtCONTRASENA1->setEnabled(false);
    txtCONTRASENA2->setEnabled(false);
    btnACEPTAR1->setEnabled(false);
    btnCONTRASENA->show();
    AjustaAlMarco();
    btnACEPTAR->setEnabled(true);
    btnACEPTAR->setFocus();
}

void DialogoClaveAutorizacion::AjustaAlMarco()
{
    // The dialog grows with the frame it shows, and gives the room back when it hides it: left
    // at the size it opened with, the frame's fields and buttons were squeezed to slivers.
    layout()->activate();
    // The width can only grow, while the height follows the hint both ways. A dialog 400 wide with
    // a hint of 320 by 260 ends at 400 by 260. The activate() above brings the hint up to date
    // after the frame was shown or hidden.
    resize(qMax(width(), sizeHint().width()), sizeHint().height());
}

// Differs from the direction dialog in the kind passed to the base, which selects the password to
// read. Both show the direction's number.
SolicAutSubDIRECCION1::SolicAutSubDIRECCION1(int32_t folio, int direccion, QWidget* padre)
    : DialogoClaveAutorizacion(QStringLiteral("SolicAutSubDIRECCION1"), ClaveDialogo::Subdireccion, folio, direccion, padre)
{
    setModal(true);
}

SolicAutDIRECCION1::SolicAutDIRECCION1(int32_t folio, int direccion, QWidget* padre)
    : DialogoClaveAutorizacion(QStringLiteral("SolicAutDIRECCION1"), ClaveDialogo::Direccion, folio, direccion, padre)
{
    setModal(true);
}

// This password has no direction: 0 is passed, and the base builds no direction label for this
// kind.
SolicAutSTOCK::SolicAutSTOCK(int32_t folio, QWidget* padre)
    : DialogoClaveAutorizacion(QStringLiteral("SolicAutSTOCK"), ClaveDialogo::Stock, folio, 0, padre)
{
    setModal(true);
}

// --- The purchasing office's dialog and its attendant part ---

SolicAutCOMPRAS1::SolicAutCOMPRAS1(std::function<bool()> claveDada, std::function<void()> marcaClave, QWidget* padre)
    : DialogoClaveAutorizacion(QStringLiteral("SolicAutCOMPRAS1"), ClaveDialogo::Compras, 0, 0, padre),
      claveDada_(std::move(claveDada)), marcaClave_(std::move(marcaClave))
{
    // Modeless, so the queue stays usable behind it. It is built without a request, and Prepara()
    // must be called to fill and show it.
    setModal(false);
    // The object goes away when closed, so whoever keeps it needs a pointer that notices, such as
    // the queue's QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Its own Aceptar records the attendant; the password's acceptance needs no press.
    btnACEPTAR->hide();
    auto* marco = new controles::sFrame(QStringLiteral("Persona que atenderá la solicitud."), parteInferior_);
    auto* g = new QGridLayout(marco);
    txtClavePERSONA = new sText(marco, QStringLiteral("txtClavePERSONA"), sText::Numero);
    txtClavePERSONA->setHelp(QStringLiteral("Clave de la persona de 1 a 999"));
    txtClavePERSONA->setMaximumWidth(70);
    // Stays off until InicioPersona(), that is, until the password is accepted or the queue says
    // it already was.
    txtClavePERSONA->setEnabled(false);
    lblPERSONA = new sLabel(marco, QStringLiteral("lblPERSONA"));
    lblPERSONA->setFrameShape(QFrame::Box);
    lblPERSONA->setMinimumWidth(260);
    txtPERSONA = new sText(marco, QStringLiteral("txtPERSONA"), sText::Texto);
    txtPERSONA->setMaxLength(60);
    btnCORREGIR = Boton(marco, QStringLiteral("btnCORREGIR"), QStringLiteral("Corregir"));
    // Has the same object name as the base's hidden Aceptar. Use the member to reach it: a search
    // by name through the dialog meets two buttons.
    btnACEPTARPersona = Boton(marco, QStringLiteral("btnACEPTAR"), QStringLiteral("Aceptar"));
    btnCORREGIR->setEnabled(false);
    btnACEPTARPersona->setEnabled(false);
    // The focus lands on it once the person is chosen: Enter there presses it.
    btnACEPTARPersona->setAutoDefault(true);
    g->addWidget(new QLabel(QStringLiteral("Clave"), marco), 0, 0);
    g->addWidget(txtClavePERSONA, 0, 1);
    // The label lies over the name field; hiding it uncovers the field.
    g->addWidget(txtPERSONA, 0, 2);
    g->addWidget(lblPERSONA, 0, 2);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btnCORREGIR);
    b->addWidget(btnACEPTARPersona);
    g->addLayout(b, 1, 0, 1, 3);
    parteInferior_->layout()->addWidget(marco);

    connect(txtClavePERSONA, &sText::KeyDown, this, [this](int* tecla, int) {
        // 13 is Return and 9 is Tab. The key is set to 0 through the pointer before the step runs,
        // because the step itself places the focus.
        if (*tecla == 13 || *tecla == 9) {
            *tecla = 0;
            SaleClave();
        }
    });
    connect(txtPERSONA, &sText::KeyDown, this, [this](int* tecla, int) {
        if (*tecla == 13 || *tecla == 9) {
            *tecla = 0;
            SaleNombre();
        }
    });
    // A name being typed can be accepted with the mouse as well: Aceptar takes it as leaving
    // the field would.
    connect(txtPERSONA, &sText::Cambio, this, [this] {
        // A hidden label means the name is being edited. isHidden() is asked because it tells the
        // label's own state even while the dialog is not on screen, when isVisible() would be
        // false for every control.
        if (lblPERSONA->isHidden() && !txtPERSONA->TextoSinFormato().trimmed().isEmpty())
            btnACEPTARPersona->setEnabled(true);
    });
    connect(lblPERSONA, &sLabel::Click, this, &SolicAutCOMPRAS1::ClicNombre);
    connect(btnCORREGIR, &QPushButton::clicked, this, [this] { txtClavePERSONA->setFocus(); });
    connect(btnACEPTARPersona, &QPushButton::clicked, this, &SolicAutCOMPRAS1::AceptaPersona);
}

// Can be called again on an open dialog to move it to another request. It sets the name fields and
// buttons for the new folio and reads the password afresh before deciding whether to skip it.
void SolicAutCOMPRAS1::Prepara(int32_t folio, int clavePersona, const QString& nombre)
{
    folio_ = folio;
    // Kept untrimmed, just as the queue gave it, because AceptaPersona() passes it on as the
    // attendant the user had in view.
    recibioMostrado_ = nombre;
    claveNombre_ = clavePersona;
    lblSolicitud->setCaption(QString::number(folio));
    // With key 0 the field keeps its earlier text. A leftover 7 does no harm: claveNombre_ is now
    // 0, so AceptaPersona() sees the difference and looks 7 up first.
    if (clavePersona > 0) txtClavePERSONA->setText(clavePersona);
    lblPERSONA->setCaption(nombre.trimmed());
    lblPERSONA->show();
    txtPERSONA->setText(nombre.trimmed());
    btnCORREGIR->setEnabled(false);
    btnACEPTARPersona->setEnabled(false);
    LeeClave();
    if (claveDada_ && claveDada_()) InicioPersona(true);
    show();
    raise();
    activateWindow();
}

// Replaces the base step without calling it, since Aceptar is hidden here. Telling the queue
// through marcaClave_ is what lets later calls of Prepara() skip the password.
void SolicAutCOMPRAS1::Aceptada()
{
    if (marcaClave_) marcaClave_();
    btnCONTRASENA->setEnabled(true);
    InicioPersona(false);
}

// Opens the attendant part. With `proponeClave` the key field is set to 1, over any key Prepara()
// put there; after a password typed now, that key is kept.
void SolicAutCOMPRAS1::InicioPersona(bool proponeClave)
{
    txtCONTRASENA->setEnabled(false);
    btnCONTRASENA->setEnabled(true);
    txtClavePERSONA->setEnabled(true);
    if (proponeClave) txtClavePERSONA->setText(1);
    txtClavePERSONA->setFocus();
}

// Looks up the typed key, with three outcomes: no answer returns to the key field, a known key
// shows its name, and an unknown one offers to add the person.
void SolicAutCOMPRAS1::SaleClave()
{
    // The question below runs its own event loop, so this method can be entered again while it is
    // open. Such a call only clears the flag and leaves, and no second question appears.
    if (preguntando_) {
        preguntando_ = false;
        return;
    }
    const int clave = txtClavePERSONA->TextoSinFormato().toInt();
    if (clave < 1) {
        Mensaje(textos::claves::kSinClavePersona, Icono::Critico, textos::claves::kTituloPersona);
        txtClavePERSONA->setFocus();
        return;
    }
    const auto nombre = NombrePersonaCompras(gConexion, clave);
    if (!nombre) {
        txtClavePERSONA->setFocus();
        return;
    }
    // The result is nested: the outer level, tested above, tells whether the lookup gave an
    // answer, and the inner one whether the key exists.
    if (*nombre) {
        claveNombre_ = clave;
        lblPERSONA->setCaption(nombre->value_or(QString()));
        txtPERSONA->setText(nombre->value_or(QString()));
        lblPERSONA->setToolTip(textos::claves::kClicCorregir);
        lblPERSONA->show();
        btnCORREGIR->setEnabled(true);
        btnACEPTARPersona->setEnabled(true);
        btnACEPTARPersona->setFocus();
        return;
    }
    preguntando_ = true;
    const bool alta =
        Pregunta(textos::claves::kAltaPersona, textos::claves::kTituloAlta, Botones::SiNo, Icono::Pregunta) == Respuesta::Si;
    preguntando_ = false;
    if (alta) {
        // The key is tied to the name about to be typed, so AceptaPersona() won't look it up
        // again. Nothing is stored yet: key and name are saved together there.
        claveNombre_ = clave;
        lblPERSONA->setToolTip(QString());
        lblPERSONA->hide();
        txtPERSONA->clear();
        txtPERSONA->setFocus();
    } else {
        txtClavePERSONA->setFocus();
    }
}

// Needs three characters after trimming: "Ana" passes, " Al " counts as 2 and is refused. Showing
// the label again marks the name as finished.
void SolicAutCOMPRAS1::SaleNombre()
{
    const QString nombre = txtPERSONA->TextoSinFormato().trimmed();
    if (nombre.size() < 3) {
        Mensaje(textos::claves::kSinNombrePersona, Icono::Critico, QStringLiteral("ERROR"));
        txtPERSONA->setFocus();
        return;
    }
    lblPERSONA->setCaption(txtPERSONA->TextoSinFormato());
    lblPERSONA->setToolTip(textos::claves::kClicCorregir);
    lblPERSONA->show();
    btnCORREGIR->setEnabled(true);
    btnACEPTARPersona->setEnabled(true);
    btnACEPTARPersona->setFocus();
}

// Uses the same limit as SaleNombre(), so clicking an empty label does nothing. The key is left
// alone: the corrected name still belongs to it.
void SolicAutCOMPRAS1::ClicNombre()
{
    if (txtPERSONA->TextoSinFormato().trimmed().size() <= 2) return;
    lblPERSONA->hide();
    txtPERSONA->setFocus();
}

// Stores the attendant only when name and key are both settled; otherwise it runs the pending step
// first and may leave the saving to a second press.
void SolicAutCOMPRAS1::AceptaPersona()
{
    if (lblPERSONA->isHidden()) {
        // The name field was not left yet (Aceptar pressed with the mouse): it is taken first,
        // and a name too short keeps the user on it.
        SaleNombre();
        if (lblPERSONA->isHidden()) return;
    }
    if (lblPERSONA->Caption().trimmed().isEmpty()) return;
    const int clave = txtClavePERSONA->TextoSinFormato().toInt();
    // The name is stored under the key it belongs to: a key typed but never looked up (the
    // button pressed without leaving the key field, or the name corrected under a proposed
    // key) is looked up first, as leaving its field does, and nothing is stored under a key
    // below 1.
    if (clave < 1 || clave != claveNombre_) {
        SaleClave();
        return;
    }
    const ResultadoPersona r =
        GuardaPersonaAtiende(gConexion, folio_, recibioMostrado_, clave, lblPERSONA->Caption(), txtPERSONA->TextoSinFormato());
    // On failure the dialog stays open with everything typed, ready for another try.
    if (r == ResultadoPersona::Falla) return;
    // Refused because another workstation named someone meanwhile: the queue shows who.
    emit Guardado(folio_);
    close();
}

// Hands over a function that builds a new dialog for each request, so each one reads the password
// again. It gives true only when Aceptar was pressed after a right password; Cancelar, Esc and a
// third wrong try give false. The main window is asked for at each call, not when this is
// installed.
void InstalaDialogoStock()
{
    InstalaAutorizacionStock([](int32_t folio) {
        SolicAutSTOCK dlg(folio, VentanaPrincipal());
        return dlg.exec() == QDialog::Accepted;
    });
}

}  // namespace provexa::solicitudes
