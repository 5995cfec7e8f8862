/*
 * Guards a caller's action behind a password and writes "1" into the caller's label once it is
 * accepted. The caller passes its form code and label through AsignarFormulario before showing the
 * dialog; the first showEvent empties that label, opens the stored password and goes straight to
 * the change frame when there is none. Keys typed in the three password boxes pass through
 * eventFilter, which runs the check belonging to that box, and a passed check enables the next
 * control. Closing the change frame returns to the main part of the dialog, or ends the dialog
 * when a first password was being set.
 */
#include "shell/forms/frm_aut_usuario_caja.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/formas.h"
#include "platform/dialogs/dialogos.h"
#include "shell/clave_caja.h"

namespace provexa {
namespace {

constexpr int kFormaEmpresas = 28;
constexpr int kMaximoIntentos = 3;
constexpr int kLongitudClave = 10;

QLineEdit* CajaClave(QWidget* padre, const char* nombre, const QString& ayuda)
{
    auto* t = new QLineEdit(padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setEchoMode(QLineEdit::Password);
    // Typed and pasted text is cut at ten characters in every box built here, so a password and
    // its confirmation are cut alike.
    t->setMaxLength(kLongitudClave);
    t->setStatusTip(ayuda);
    t->setToolTip(ayuda);
    // Room for a password of the usual length at any window size.
    t->setMinimumWidth(160);
    return t;
}

QPushButton* BotonCaja(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Return could then
    // press one that does not have the focus.
    b->setAutoDefault(false);
    return b;
}

// Backtab counts too, so Shift+Tab checks the box and moves forward like the other keys instead of
// going back unchecked.
bool EsTeclaDeSalida(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab;
}

}  // namespace

FrmAutUsuarioCaja::FrmAutUsuarioCaja(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAutUsuarioCaja"));
    setWindowTitle(QStringLiteral("Autorización"));
    setModal(true);

    txtContrasena_ = CajaClave(this, "txtContrasena",
                               QStringLiteral("Teclee la contraseña para establecer o cambiar la persona que atenderá "
                                              "la solicitud, hasta 1o posiciones."));
    auto* etiqueta = new QLabel(QStringLiteral("CONTRASEÑA"), this);
    btnAceptar_ = BotonCaja(this, "btnAceptar", QStringLiteral("Aceptar"));
    btnCancelar_ = BotonCaja(this, "btnCancelar", QStringLiteral("Cancelar"));
    btnCONTRASENA_ = BotonCaja(this, "btnCONTRASENA", QStringLiteral("Cambiar contraseña"));
    btnAceptar_->setEnabled(false);
    btnCONTRASENA_->setEnabled(false);
    // Pressing Cancelar does not first check the typed password.
    btnCancelar_->setFocusPolicy(Qt::TabFocus);

    lblSinClave_ = new QLabel(this);
    lblSinClave_->setObjectName(QStringLiteral("lblSinClave"));
    lblSinClave_->setWordWrap(true);
    lblSinClave_->hide();

    FrameCONTRASENA_ = new QFrame(this);
    FrameCONTRASENA_->setObjectName(QStringLiteral("FrameCONTRASENA"));
    FrameCONTRASENA_->setFrameShape(QFrame::StyledPanel);
    // The boxes and buttons of the change are children of the frame, so showing or hiding the
    // frame is enough to show or hide them all.
    txtCONTRASENA1_ = CajaClave(FrameCONTRASENA_, "txtCONTRASENA1", QStringLiteral("Nueva contraseña, hasta 1o posiciones."));
    txtCONTRASENA2_ = CajaClave(FrameCONTRASENA_, "txtCONTRASENA2", QStringLiteral("Confirme la contraseña"));
    txtCONTRASENA1_->setEnabled(false);
    txtCONTRASENA2_->setEnabled(false);
    btnACEPTAR1_ = BotonCaja(FrameCONTRASENA_, "btnACEPTAR1", QStringLiteral("Aceptar"));
    btnCANCELAR1_ = BotonCaja(FrameCONTRASENA_, "btnCANCELAR1", QStringLiteral("Cancelar"));
    btnACEPTAR1_->setEnabled(false);
    // Once the check is confirmed the focus lands on it: Return there stores the password.
    btnACEPTAR1_->setAutoDefault(true);
    btnCANCELAR1_->setFocusPolicy(Qt::TabFocus);
    auto* rejilla = new QGridLayout(FrameCONTRASENA_);
    rejilla->addWidget(new QLabel(QStringLiteral("Nueva Contraseña"), FrameCONTRASENA_), 0, 0);
    rejilla->addWidget(txtCONTRASENA1_, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Comprobar Contraseña"), FrameCONTRASENA_), 1, 0);
    rejilla->addWidget(txtCONTRASENA2_, 1, 1);
    auto* botonesMarco = new QHBoxLayout;
    botonesMarco->addStretch();
    botonesMarco->addWidget(btnACEPTAR1_);
    botonesMarco->addWidget(btnCANCELAR1_);
    rejilla->addLayout(botonesMarco, 2, 0, 1, 2);
    FrameCONTRASENA_->hide();

    auto* fila = new QHBoxLayout;
    fila->addWidget(etiqueta);
    fila->addWidget(txtContrasena_, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(btnCONTRASENA_);
    botones->addStretch();
    botones->addWidget(btnAceptar_);
    botones->addWidget(btnCancelar_);
    auto* l = new QVBoxLayout(this);
    l->addLayout(fila);
    l->addWidget(lblSinClave_);
    l->addWidget(FrameCONTRASENA_);
    l->addLayout(botones);

    // Without the filter the dialog itself would handle Escape and Return, and Tab would leave a
    // box without its check.
    for (QLineEdit* t : {txtContrasena_, txtCONTRASENA1_, txtCONTRASENA2_}) t->installEventFilter(this);
    connect(btnAceptar_, &QPushButton::clicked, this, &FrmAutUsuarioCaja::Aceptar);
    connect(btnCancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCONTRASENA_, &QPushButton::clicked, this, &FrmAutUsuarioCaja::CambiarContrasena);
    connect(btnACEPTAR1_, &QPushButton::clicked, this, &FrmAutUsuarioCaja::AceptarCambio);
    connect(btnCANCELAR1_, &QPushButton::clicked, this, &FrmAutUsuarioCaja::CierraCambio);
}

FrmAutUsuarioCaja::~FrmAutUsuarioCaja() = default;

// Must be called before the dialog is shown, since showEvent already uses both values. The label
// is held in a QPointer, which turns null if the label is destroyed, so later writes are skipped.
void FrmAutUsuarioCaja::AsignarFormulario(int codigo, QLabel* entrada)
{
    formulario_ = codigo;
    entrada_ = entrada;
}

void FrmAutUsuarioCaja::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // clave_ doubles as the mark of the first show: a later show event, for instance after
    // minimizing, must not wipe the answer or restart the change.
    if (clave_) return;
    // Emptied at the start, so every way out except Aceptar leaves the caller with an empty
    // answer.
    if (formulario_ == kFormaEmpresas && entrada_) entrada_->clear();
    clave_ = std::make_unique<ClaveCaja>();
    if (!clave_->HayClave()) {
        // Nothing ships with a value: the first one to come here sets it.
        primera_ = true;
        lblSinClave_->setText(textos::kSinClaveCaja);
        lblSinClave_->show();
        CambiarContrasena();
        return;
    }
    PonFoco(txtContrasena_);
}

// QDialog sends accept() and reject() through here, so the form code is dropped on both ways out;
// Aceptar therefore writes its answer before it calls accept().
void FrmAutUsuarioCaja::done(int r)
{
    formulario_ = 0;
    QDialog::done(r);
}

bool FrmAutUsuarioCaja::eventFilter(QObject* objeto, QEvent* e)
{
    // Going back into either box withdraws an earlier confirmation, so text edited after the check
    // cannot be stored until ValidaComprobacion has passed again.
    if (e->type() == QEvent::FocusIn && (objeto == txtCONTRASENA1_ || objeto == txtCONTRASENA2_)) {
        btnACEPTAR1_->setEnabled(false);
        return false;
    }
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(objeto, e);
    const int tecla = static_cast<QKeyEvent*>(e)->key();
    if (objeto == txtContrasena_) {
        if (tecla == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (EsTeclaDeSalida(tecla)) {
            // Returning true consumes the key: ValidaContrasena alone decides where the focus goes
            // next.
            ValidaContrasena();
            return true;
        }
    } else if (objeto == txtCONTRASENA1_) {
        if (tecla == Qt::Key_Escape) {
            CierraCambio();
            return true;
        }
        if (EsTeclaDeSalida(tecla)) {
            ValidaNueva();
            return true;
        }
    } else if (objeto == txtCONTRASENA2_) {
        if (tecla == Qt::Key_Escape) {
            CierraCambio();
            return true;
        }
        if (EsTeclaDeSalida(tecla)) {
            // The button was disabled when this box took the focus, so finding it enabled
            // afterwards means that this check passed.
            ValidaComprobacion();
            // Return on a confirmed password accepts it, as the frame's Aceptar does.
            if (btnACEPTAR1_->isEnabled() && tecla != Qt::Key_Tab && tecla != Qt::Key_Backtab) AceptarCambio();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, e);
}

// Checks the typed password against the stored one. Success locks the box and opens both Aceptar
// and the change button. Failures are counted for the life of the dialog: the first and second
// clear the box for another try, the third shows the message and closes with the answer still
// empty.
void FrmAutUsuarioCaja::ValidaContrasena()
{
    if (!clave_) clave_ = std::make_unique<ClaveCaja>();
    if (clave_->Acepta(txtContrasena_->text())) {
        txtContrasena_->setEnabled(false);
        btnCONTRASENA_->setEnabled(true);
        btnAceptar_->setEnabled(true);
        btnAceptar_->setFocus();
        return;
    }
    QApplication::beep();
    ++intentos_;
    if (intentos_ >= kMaximoIntentos) {
        Mensaje(textos::kTresIntentos, Icono::Informacion, textos::kTituloContrasena);
        reject();
        return;
    }
    txtContrasena_->clear();
    txtContrasena_->setFocus();
}

void FrmAutUsuarioCaja::Aceptar()
{
    // Written before accept(), because done() sets formulario_ to 0 and this test would then fail.
    if (formulario_ == kFormaEmpresas && entrada_) entrada_->setText(QStringLiteral("1"));
    accept();
}

// Opens the change frame from its button, which is enabled only after an accepted password, or
// from showEvent when there is no password yet. The main password box and Aceptar are disabled
// meanwhile, so the frame is the only thing left to complete.
void FrmAutUsuarioCaja::CambiarContrasena()
{
    btnCONTRASENA_->hide();
    txtContrasena_->setEnabled(false);
    btnAceptar_->setEnabled(false);
    FrameCONTRASENA_->show();
    AjustaAlMarco();
    txtCONTRASENA1_->clear();
    txtCONTRASENA2_->clear();
    txtCONTRASENA1_->setEnabled(true);
    // The confirmation stays closed until ValidaNueva has seen a non-blank first entry.
    txtCONTRASENA2_->setEnabled(false);
    txtCONTRASENA1_->setFocus();
}

void FrmAutUsuarioCaja::ValidaNueva()
{
    // Trimming serves only this test for blanks. The comparison and the storing use the text as
    // typed, so spaces around a password count as part of it.
    if (txtCONTRASENA1_->text().trimmed().isEmpty()) {
        Mensaje(textos::kFaltaNueva, Icono::Critico, textos::kTituloContrasena);
        txtCONTRASENA1_->setFocus();
        return;
    }
    txtCONTRASENA2_->setEnabled(true);
    txtCONTRASENA2_->setFocus();
}

void FrmAutUsuarioCaja::ValidaComprobacion()
{
    if (txtCONTRASENA2_->text().trimmed().isEmpty()) {
        Mensaje(textos::kFaltaComprobar, Icono::Critico, textos::kTituloContrasena);
        txtCONTRASENA2_->setFocus();
        return;
    }
    // The comparison is exact, case included. Only the confirmation is cleared on a mismatch; the
    // first entry stays, and can be corrected by going back to it.
    if (txtCONTRASENA2_->text() != txtCONTRASENA1_->text()) {
        Mensaje(textos::kNoEsIgual, Icono::Critico, textos::kTituloContrasena);
        txtCONTRASENA2_->clear();
        txtCONTRASENA2_->setFocus();
        return;
    }
    btnACEPTAR1_->setEnabled(true);
    btnACEPTAR1_->setFocus();
}

void FrmAutUsuarioCaja::AceptarCambio()
{
    // When storing fails the frame stays open with both entries in place, so the user can try
    // again or cancel.
    if (!clave_ || !clave_->Cambia(txtCONTRASENA1_->text())) {
        Mensaje(textos::kNoSeGraboContrasena, Icono::Critico, textos::kTituloContrasena);
        return;
    }
    // A first password has to end here: CierraCambio would reject the dialog when primera_ is set,
    // and the caller would get no answer although the password was stored.
    if (primera_) {
        Mensaje(textos::kContrasenaGrabada, Icono::Informacion, textos::kTituloContrasena);
        Aceptar();
        return;
    }
    CierraCambio();
    Mensaje(textos::kContrasenaGrabada, Icono::Informacion, textos::kTituloContrasena);
}

void FrmAutUsuarioCaja::CierraCambio()
{
    // Without a password to fall back on, leaving the frame leaves the dialog: nothing opens.
    if (primera_) {
        reject();
        return;
    }
    FrameCONTRASENA_->hide();
    txtCONTRASENA1_->setEnabled(false);
    txtCONTRASENA2_->setEnabled(false);
    btnACEPTAR1_->setEnabled(false);
    btnCONTRASENA_->show();
    AjustaAlMarco();
    // Aceptar can be enabled again without a new check, because outside the first-password case
    // the frame is reached only after ValidaContrasena accepted the old password.
    btnAceptar_->setEnabled(true);
    btnAceptar_->setFocus();
}

void FrmAutUsuarioCaja::AjustaAlMarco()
{
    // The dialog grows with the frame it shows and gives the room back when it hides it: left at
    // the size it opened with, the frame's fields and buttons were squeezed.
    layout()->activate();
    // activate() above makes the size hint count the frame just shown or hidden. The height
    // follows the hint both ways, while the width never drops below the current one, so a window
    // widened by the user stays wide.
    resize(qMax(width(), sizeHint().width()), sizeHint().height());
}

}  // namespace provexa
