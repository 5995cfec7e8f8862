/*
 * Signs the user in to the current company and swaps the start-up windows for the main window.
 * Accepting hides the chooser, starts the logo animation and hands IniciaSesionEmpresa a set of
 * callbacks that update the database with a progress window, receive the title and build the main
 * window. The outcome then decides what is left on screen: the main window, the chooser or the
 * login. The callbacks share locals of the accepting method, so they are valid only while it runs.
 * The login is reached through a hook that has to be installed at start-up.
 */
#include "shell/forms/frm_login.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/programa/carpeta.h"
#include "shell/actualizacion_bd.h"
#include "shell/empresas.h"
#include "shell/forms/enlaces_empresas.h"
#include "shell/forms/frm_empresas.h"
#include "shell/forms/frm_inicio_sesion.h"
#include "shell/forms/frm_main.h"
#include "shell/inicio_sesion.h"

namespace provexa {

// ---- frmActualizacionBD ----

frmActualizacionBD::frmActualizacionBD(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmActualizacionBD"));
    setWindowTitle(QStringLiteral("Actualizando base de datos..."));
    auto* marco = new QGroupBox(QStringLiteral("  Actualización de la BASE DE DATOS"), this);
    ProgressBar1 = new QProgressBar(marco);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    Label3 = new QLabel(QStringLiteral("Base de datos..."), marco);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label1 = new QLabel(QStringLiteral("Actualizando..."), marco);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblNombreTabla = new QLabel(marco);
    lblNombreTabla->setObjectName(QStringLiteral("lblNombreTabla"));
    lblMsgVerificando = new QLabel(QStringLiteral("Verificando datos, espere por favor..."), marco);
    lblMsgVerificando->setObjectName(QStringLiteral("lblMsgVerificando"));
    Label1->hide();
    lblNombreTabla->hide();
    lblMsgVerificando->hide();
    auto* v = new QVBoxLayout(marco);
    v->addWidget(Label3);
    v->addWidget(Label1);
    v->addWidget(lblNombreTabla);
    v->addWidget(lblMsgVerificando);
    v->addWidget(ProgressBar1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(marco);
    resize(420, 170);
    // Needs the size set just above: 420 x 170 on a 1920 x 1080 screen at the origin goes to (750,
    // 455).
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
    // Override cursors are stacked, so this one needs exactly one restore; the destructor does it,
    // which ties the wait cursor to the life of the window.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

frmActualizacionBD::~frmActualizacionBD()
{
    controles::MuestraAyuda(QString());
    QApplication::restoreOverrideCursor();
}

void frmActualizacionBD::Avanza(int porcentaje, const QString& etiqueta)
{
    // Values outside the range are brought to its ends: 120 shows as 100.
    ProgressBar1->setValue(std::clamp(porcentaje, 0, 100));
    const bool verificando = etiqueta.startsWith(QLatin1String("Verificando"));
    // A label counts as a table name only if it is none of the fixed texts. "Clientes" shows
    // "Actualizando..." with the name under it, "Base de datos..." equals Label3 and shows
    // neither, and a label starting with "Verificando" shows only the waiting message.
    const bool copiando = !etiqueta.isEmpty() && !verificando && etiqueta != Label3->text() && etiqueta != Label1->text();
    Label1->setVisible(copiando);
    lblNombreTabla->setVisible(copiando);
    if (copiando) lblNombreTabla->setText(etiqueta);
    lblMsgVerificando->setVisible(verificando);
    repaint();
    // The update reports from inside a running call, so the window is painted by hand and pending
    // events are handled here. User input is held back, so no click can start something in the
    // middle of the update.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---- FrmLogin ----

FrmLogin::FrmLogin(QWidget* propietario) : QDialog(propietario)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(textos::kTituloAcceso);
    setModal(true);
    gRutaApp = CarpetaPrograma();

    // Read once, on construction, so the company has to be chosen before the login is created.
    Label1 = new QLabel(EmpresaActual().Nombre, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont grande = Label1->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 3);
    Label1->setFont(grande);
    Label1->setWordWrap(true);

    // The three pictures of the animation: frames of the program's clip.
    QImageReader lector(QStringLiteral(":/res/animacion.gif"));
    auto* imagenes = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        Image1[i] = new QLabel(this);
        Image1[i]->setObjectName(QStringLiteral("Image1(%1)").arg(i));
        // Each read moves on to the clip's next frame. If a frame cannot be read, its label just
        // stays without a picture.
        const QImage cuadro = lector.read();
        if (!cuadro.isNull()) Image1[i]->setPixmap(QPixmap::fromImage(cuadro.scaledToHeight(48, Qt::SmoothTransformation)));
        Image1[i]->setVisible(i == 0);
        imagenes->addWidget(Image1[i]);
    }
    imagenes->addStretch();

    TxtUserNM = new QLineEdit(this);
    TxtUserNM->setObjectName(QStringLiteral("TxtUserNM"));
    PwCompany = new QLineEdit(this);
    PwCompany->setObjectName(QStringLiteral("PwCompany"));
    PwCompany->setEchoMode(QLineEdit::Password);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Usuario:"), TxtUserNM);
    campos->addRow(QStringLiteral("Contraseña:"), PwCompany);

    btnACEPTAR = new QPushButton(QStringLiteral("&Aceptar"), this);
    btnACEPTAR->setObjectName(QStringLiteral("btnACEPTAR"));
    // Enter in the password box presses this button; in the user name box the event filter takes
    // Enter first.
    btnACEPTAR->setDefault(true);
    btnCANCELAR = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCANCELAR->setObjectName(QStringLiteral("btnCANCELAR"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnACEPTAR);
    botones->addWidget(btnCANCELAR);

    PBMenu = new QProgressBar(this);
    PBMenu->setObjectName(QStringLiteral("PBMenu"));
    PBMenu->setTextVisible(false);
    PBMenu->setMaximumHeight(8);

    auto* l = new QVBoxLayout(this);
    l->addLayout(imagenes);
    l->addWidget(Label1);
    l->addLayout(campos);
    l->addLayout(botones);
    l->addWidget(PBMenu);
    resize(380, 250);

    connect(btnACEPTAR, &QPushButton::clicked, this, &FrmLogin::Aceptar);
    connect(btnCANCELAR, &QPushButton::clicked, this, &FrmLogin::Cancelar);
    TxtUserNM->installEventFilter(this);
    ocupado_ = false;
}

// Esc and the window's close button arrive here, so they bring the chooser back just as "Cancelar"
// does.
void FrmLogin::reject() { Cancelar(); }

// Enter in the user name moves on to the password, as Tab does: accepting there would try the
// login with no password and the password typed next would land in the refusal's box.
bool FrmLogin::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == TxtUserNM && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            PwCompany->setFocus(Qt::TabFocusReason);
            PwCompany->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, e);
}

void FrmLogin::MuestraSelector()
{
    if (FrmInicioSesion* fondo = FrmInicioSesion::Actual()) {
        // The chooser may be gone, or there may be no backdrop at all; then nothing is shown.
        if (QWidget* selector = fondo->Selector()) {
            selector->show();
            selector->raise();
            selector->activateWindow();
        }
    }
}

void FrmLogin::Cancelar()
{
    if (ocupado_) return;
    // Calls done() and not reject(), which is overridden to call this method and would never end.
    done(QDialog::Rejected);
    MuestraSelector();
}

void FrmLogin::Aceptar()
{
    if (ocupado_) return;
    // Stays true until the sign-in has returned, so a second accept, a cancel or Esc in the
    // meantime does nothing.
    ocupado_ = true;
    FrmInicioSesion* fondo = FrmInicioSesion::Actual();
    if (fondo && fondo->Selector()) fondo->Selector()->hide();
    AnimaLogoAcceso(true, Image1[0], Image1[1], Image1[2], Label1, pausaAnimacion);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // Filled in by the callbacks below, which capture by reference; declared out here so that the
    // outcome can use the window after the steps are over.
    QString titulo;
    QPointer<frmMAIN> ventana;
    PasosVentana pasos;
    pasos.actualiza = [&] {
        return PasoActualizacion(
            EmpresaActual(),
            [&](int porcentaje, const QString& etiqueta) {
                // Progress can be reported with no window open; it is then ignored.
                if (progreso_) progreso_->Avanza(porcentaje, etiqueta);
            },
            [&] {
                hide();
                // Owned by the login's parent, since the login itself has just been hidden.
                progreso_ = new frmActualizacionBD(parentWidget());
                progreso_->setAttribute(Qt::WA_DeleteOnClose);
                progreso_->show();
                progreso_->Avanza(1, QStringLiteral("Base de datos..."));
            });
    };
    // Only stored here, because the window does not exist yet; this step has to run before
    // muestraVentana or the window gets an empty title.
    pasos.titulo = [&](const QString& t) { titulo = t; };
    pasos.cierraProgreso = [&] {
        if (progreso_) progreso_->close();
    };
    pasos.muestraVentana = [&] {
        ventana = new frmMAIN;
        ventana->setWindowTitle(titulo);
        // Without its initial menu the window is of no use: it is deleted, which also sets the
        // QPointer to null, and false reports the failure.
        if (!ventana->MostrarMenuInicial(PBMenu)) {
            delete ventana;
            return false;
        }
        return true;
    };

    const ResultadoInicioSesion r = IniciaSesionEmpresa(TxtUserNM->text(), PwCompany->text(), pasos);
    // Pairs with the wait cursor set before the steps; the progress window sets and restores one
    // of its own.
    QApplication::restoreOverrideCursor();
    AnimaLogoAcceso(false, Image1[0], Image1[1], Image1[2], Label1, 0);
    // Cleared before the outcome is handled, so that the buttons work again if the login stays
    // open.
    ocupado_ = false;

    switch (r.fin) {
    case FinPaso::Continua:
        done(QDialog::Accepted);
        if (fondo) {
            if (fondo->Selector()) fondo->Selector()->hide();
            // Hidden, not closed: the backdrop deletes itself on close, and it may be the parent
            // of this dialog.
            fondo->hide();
        }
        if (ventana) {
            // The session's window holds every form: it opens filling the screen, as the
            // backdrop it replaces did, so its menu bar fits; also where no window manager
            // honours "maximised".
            if (const QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen())
                ventana->setGeometry(pantalla->availableGeometry());
            ventana->showMaximized();
            ventana->raise();
            ventana->activateWindow();
        }
        break;
    case FinPaso::Selector:
        // The result is set before the chooser comes up, so the modal login no longer blocks it.
        done(QDialog::Rejected);
        MuestraSelector();
        break;
    case FinPaso::Login:
        show();
        raise();
        activateWindow();
        if (r.foco_en_usuario) {
            TxtUserNM->setFocus();
            // With the old name selected, typing replaces it.
            TxtUserNM->selectAll();
        }
        break;
    }
}

void InstalaVentanaAcceso()
{
    // The chooser opens the login only through this hook, so it has to be installed before a
    // company is opened; until then opening one shows no login.
    gAbreAcceso = [](QWidget* propietario) {
        FrmLogin login(propietario);
        if (propietario) CentraEnForma(&login, propietario);
        // Blocks until the login ends, which is why the dialog can live on the stack. Each opening
        // builds a new one, with the current company's name and empty boxes.
        login.exec();
    };
}

}  // namespace provexa
