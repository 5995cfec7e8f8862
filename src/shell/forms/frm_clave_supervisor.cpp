/*
 * Three modal dialogs: one checks the supervisor's password, one changes it and one changes the
 * process date under a password. Each collects its fields and hands them to a function outside the
 * form that decides the outcome. They differ in how the result gets out: the first accepts
 * whenever something was typed and leaves the verdict in gClaveSupervisorOK, while the other two
 * accept only after the change was made and otherwise stay open. The button and the layout come
 * from two shared helpers.
 */
#include "shell/forms/frm_clave_supervisor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/clave_supervisor.h"
#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "shell/clave_supervisor.h"
#include "ui/forms/ayudas_forma.h"

namespace provexa {

using controles::sText;

namespace {

QPushButton* BotonAceptar(QWidget* padre)
{
    auto* b = new QPushButton(QStringLiteral("Aceptar"), padre);
    b->setObjectName(QStringLiteral("btnAceptar"));
    // A push button in a QDialog is auto-default, so Enter in a text field would press it; this
    // turns that off.
    b->setAutoDefault(false);
    return b;
}

// The heading band and, under it, the rows of labelled fields and the button.
QGridLayout* Disposicion(QDialog* d, const QString& encabezado, QPushButton* boton)
{
    auto* skin = new controles::NewSkin(d, QStringLiteral("NewSkin1"));
    skin->setCaption(encabezado);
    auto* campos = new QGridLayout;
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(boton);
    auto* l = new QVBoxLayout(d);
    l->addWidget(skin);
    l->addLayout(campos);
    l->addLayout(botones);
    // Returned still empty: the caller adds its rows, which appear between the heading and the
    // button.
    return campos;
}

}  // namespace

// ---- frmConfirmarClaveSupervisor ----

FrmConfirmarClaveSupervisor::FrmConfirmarClaveSupervisor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfirmarClaveSupervisor"));
    setWindowTitle(textos::kTituloClaveSupervisor);
    setModal(true);
    txtPass_ = ui::CampoConLinea(this, QStringLiteral("txtPass"), QString(), true);
    btnAceptar_ = BotonAceptar(this);
    btnAceptar_->setEnabled(false);
    QGridLayout* campos = Disposicion(this, textos::kTituloClaveSupervisor, btnAceptar_);
    campos->addWidget(txtPass_, 0, 0);
    // A company without the password says who sets it: nothing typed here would open.
    bool leida = false;
    // Two conditions, because leida false means the password's state could not be read, and then
    // the field stays open. Only a successful read that finds no password disables it, and with no
    // text possible Aceptar stays disabled too.
    if (!ClaveSupervisorFijada(ContextoSesion(), &leida) && leida) {
        auto* aviso = new QLabel(textos::kClaveSupervisorSinFijar, this);
        aviso->setObjectName(QStringLiteral("lblSinFijar"));
        aviso->setWordWrap(true);
        campos->addWidget(aviso, 1, 0);
        txtPass_->setEnabled(false);
    }

    connect(txtPass_, &sText::Cambio, this, [this] { btnAceptar_->setEnabled(!txtPass_->text().isEmpty()); });
    connect(txtPass_, &sText::Modificado, this, [this] {
        btnAceptar_->setEnabled(!txtPass_->text().isEmpty());
        PonFoco(btnAceptar_, btnAceptar_->isEnabled());
    });
    connect(btnAceptar_, &QPushButton::clicked, this, &FrmConfirmarClaveSupervisor::Aceptar);
    resize(320, sizeHint().height());
}

void FrmConfirmarClaveSupervisor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    CentraForma(this);
    PonFoco(txtPass_);
}

void FrmConfirmarClaveSupervisor::Aceptar()
{
    if (txtPass_->text().isEmpty()) return;
    // Right or wrong, the dialog closes as accepted, so a caller must look at this global for the
    // verdict; it is set before accept so that it is ready when exec returns. Dismissing the
    // dialog does not touch it.
    gClaveSupervisorOK = ComparaClaveSupervisor(ContextoSesion(), txtPass_->text());
    accept();
}

// ---- frmPasswordSupervisor ----

FrmPasswordSupervisor::FrmPasswordSupervisor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPasswordSupervisor"));
    setWindowTitle(textos::kTituloClaveSupervisor);
    setModal(true);
    btnAceptar_ = BotonAceptar(this);
    btnAceptar_->setEnabled(false);
    QGridLayout* campos = Disposicion(this, textos::kTituloClaveSupervisor, btnAceptar_);
    // The order is fixed: index 0 is the current password, 1 the new one and 2 its repeat, and
    // both Aceptar and CampoModificado rely on it.
    const QString etiquetas[3] = {QStringLiteral("Actual"), QStringLiteral("Nueva"), QStringLiteral("Confirmar Nueva")};
    for (int i = 0; i < 3; ++i) {
        txtPass_[i] = ui::CampoConLinea(this, QStringLiteral("txtPass(%1)").arg(i), QString(), true);
        campos->addWidget(new QLabel(etiquetas[i], this), i, 0);
        campos->addWidget(txtPass_[i], i, 1);
        connect(txtPass_[i], &sText::Cambio, this, &FrmPasswordSupervisor::ActualizaAceptar);
        connect(txtPass_[i], &sText::Modificado, this, [this, i] { CampoModificado(i); });
    }
    connect(btnAceptar_, &QPushButton::clicked, this, &FrmPasswordSupervisor::Aceptar);
    resize(360, sizeHint().height());
}

void FrmPasswordSupervisor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    CentraForma(this);
    PonFoco(txtPass_[0]);
}

// QDialog would reject at once on Escape; here only the answer Yes does. Other keys keep their
// usual handling.
void FrmPasswordSupervisor::keyPressEvent(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(e);
        return;
    }
    e->accept();
    if (Pregunta(textos::kSalirSinCambiarContrasena, windowTitle(), Botones::SiNoCancelar) == Respuesta::Si) reject();
}

// Tests only that all three boxes hold text; length and match are judged when Aceptar runs.
void FrmPasswordSupervisor::ActualizaAceptar()
{
    bool todos = true;
    for (sText* t : txtPass_) todos = todos && !t->text().isEmpty();
    btnAceptar_->setEnabled(todos);
}

// The length notice is only advice: the text stays and the button stays available, because
// CambiaClaveSupervisor can still refuse with MuyCorta.
void FrmPasswordSupervisor::CampoModificado(int indice)
{
    if (!LongitudClaveSupervisorValida(txtPass_[indice]->text()))
        Mensaje(textos::kClaveSupervisorLongitud, Icono::Informacion, windowTitle());
    ActualizaAceptar();
    if (indice == 2) PonFoco(btnAceptar_, btnAceptar_->isEnabled());
}

void FrmPasswordSupervisor::Aceptar()
{
    // Empties the boxes from `desde` on and puts the focus in `enfoque`. limpia(0, 0) starts over
    // after a wrong current password; limpia(1, 1) keeps box 0 and empties 1 and 2, since only the
    // new password was refused.
    auto limpia = [this](int desde, int enfoque) {
        for (int i = desde; i < 3; ++i) txtPass_[i]->clear();
        btnAceptar_->setEnabled(false);
        PonFoco(txtPass_[enfoque]);
    };
    switch (CambiaClaveSupervisor(ContextoSesion(), txtPass_[0]->text(), txtPass_[1]->text(), txtPass_[2]->text())) {
    case CambioClaveSupervisor::Cambiada:
        Mensaje(textos::kContrasenaSupervisorModificada, Icono::Informacion, windowTitle());
        accept();
        return;
    case CambioClaveSupervisor::ActualIncorrecta:
        Mensaje(textos::kContrasenaSupervisorIncorrecta, Icono::Informacion, textos::kTituloContrasenaSupervisor);
        limpia(0, 0);
        return;
    case CambioClaveSupervisor::SinFijar:
        Mensaje(textos::kClaveSupervisorSinFijar, Icono::Informacion, textos::kTituloContrasenaSupervisor);
        limpia(0, 0);
        return;
    case CambioClaveSupervisor::NoCoinciden:
        Mensaje(textos::kConfirmacionNoCoincide, Icono::Informacion, textos::kTituloContrasenaSupervisor);
        limpia(1, 1);
        return;
    case CambioClaveSupervisor::MuyCorta:
        Mensaje(textos::kClaveSupervisorLongitud, Icono::Informacion, textos::kTituloContrasenaSupervisor);
        limpia(1, 1);
        return;
    case CambioClaveSupervisor::Fallo:
        return;  // reported by the error handler; the dialog stays open
    }
}

// ---- frmCambiaFechaProceso ----

FrmCambiaFechaProceso::FrmCambiaFechaProceso(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCambiaFechaProceso"));
    setWindowTitle(textos::kTituloFechaProceso);
    setModal(true);
    // Unlike in the other two dialogs, the button is enabled from the start, so Aceptar itself
    // checks for an empty or disallowed date.
    btnAceptar_ = BotonAceptar(this);
    QGridLayout* campos = Disposicion(this, textos::kTituloFechaProceso, btnAceptar_);
    txtFecha_ = new sText(this, QStringLiteral("txtFecha"), sText::Fecha);
    txtMotivo_ = new sText(this, QStringLiteral("txtMotivo"));
    txtMotivo_->setMaxLength(255);
    txtPass_ = ui::CampoConLinea(this, QStringLiteral("txtPass"), QString(), true);
    campos->addWidget(new QLabel(QStringLiteral("Fecha de proceso"), this), 0, 0);
    campos->addWidget(txtFecha_, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Motivo"), this), 1, 0);
    campos->addWidget(txtMotivo_, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("Contraseña"), this), 2, 0);
    campos->addWidget(txtPass_, 2, 1);
    connect(txtFecha_, &sText::Modificado, this, &FrmCambiaFechaProceso::RevisaFecha);
    connect(btnAceptar_, &QPushButton::clicked, this, &FrmCambiaFechaProceso::Aceptar);
    resize(380, sizeHint().height());
}

void FrmCambiaFechaProceso::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    CentraForma(this);
    // Filled only once, so showing the dialog again keeps a date already typed. The stored date
    // comes first, then gFechaProceso; with neither valid the field is left as it is.
    if (cargada_) return;
    cargada_ = true;
    const QDate guardada = LeeFechaProceso();
    if (guardada.isValid()) txtFecha_->setText(guardada);
    else if (gFechaProceso.isValid()) txtFecha_->setText(gFechaProceso);
    PonFoco(txtFecha_);
}

// FechaProcesoPermitida gives back the same date when it is allowed, so a difference means
// refused. If it answers 10 May to a typed 12 May, the notice appears and the field is set to
// today.
void FrmCambiaFechaProceso::RevisaFecha()
{
    const QDate hoy = QDate::currentDate();
    const QDate fecha = txtFecha_->Text().toDate();
    if (FechaProcesoPermitida(fecha, hoy) == fecha) return;
    Mensaje(textos::kFechaProcesoFutura, Icono::Informacion, windowTitle());
    txtFecha_->setText(hoy);
}

void FrmCambiaFechaProceso::Aceptar()
{
    // A date typed but not yet accepted by its field is checked as the field would.
    if (!txtFecha_->AceptaCambio()) return;
    const QDate fecha = txtFecha_->Text().toDate();
    if (txtFecha_->text().trimmed().isEmpty()) {
        PonFoco(txtFecha_);
        return;
    }
    // RevisaFecha puts today in the field, and the return makes the operator confirm that date
    // with another click instead of having it stored unseen.
    if (FechaProcesoPermitida(fecha) != fecha) {
        RevisaFecha();
        return;
    }
    switch (CambiaFechaProceso(ContextoSesion(), fecha, txtMotivo_->text(), txtPass_->text())) {
    case CambioFechaProceso::Cambiada:
        accept();
        return;
    // Only the password is emptied; the date and the reason stay for another try.
    case CambioFechaProceso::ClaveIncorrecta:
        Mensaje(textos::kContrasenaIncorrecta, Icono::Critico, windowTitle());
        txtPass_->clear();
        PonFoco(txtPass_);
        return;
    case CambioFechaProceso::Fallo:
        return;  // reported by the error handler; the dialog stays open
    }
}

}  // namespace provexa
