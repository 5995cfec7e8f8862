/*
 * Asks for a password and, once it is accepted, runs the database initialisation on the shared
 * connection while a label and a bar follow its progress. Aceptar drives it all in one blocking
 * call, and the work reports back through three functions: the text of the step, the percentage
 * done and the wait between statements. enProceso_ is up from just before the work until it
 * returns. It stops a second start and makes closeEvent refuse to close, since those functions go
 * on using the window's widgets.
 */
#include "admin/forms/frm_inicializar_base_datos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "accountinglink/contexto_sesion.h"
#include "admin/inicializa_bd.h"
#include "core/claves_empresa.h"
#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"

namespace provexa {

using controles::sButton;
using controles::sFrame;
using controles::sLabel;
using controles::sText;
namespace textos_ini = admin::textos_inicializacion;

namespace {

// Waits while the window goes on painting (the work holds the main connection meanwhile).
void EsperaInicializacion(int milisegundos)
{
    // The timer ends this local loop after the given time; a plain sleep would stop the painting.
    // Keys and clicks are held back meanwhile, not thrown away.
    QEventLoop espera;
    QTimer::singleShot(milisegundos, &espera, &QEventLoop::quit);
    espera.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

frmInicializarBaseDatos::frmInicializarBaseDatos(QWidget* padre) : QWidget(padre), pausa(EsperaInicializacion)
{
    setObjectName(QStringLiteral("frmInicializarBaseDatos"));
    setWindowTitle(textos_ini::kTitulo);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    fraContrasena = new sFrame(QString(), this, QStringLiteral("fraContrasena"));
    raiz->addWidget(fraContrasena);
    auto* g = new QGridLayout(fraContrasena);
    Label3 = new sLabel(fraContrasena, QStringLiteral("Label3"));
    Label3->setText(textos_ini::kAdvertencia);
    Label3->setWordWrap(true);
    Label3->setMinimumWidth(460);
    Label2 = new sLabel(fraContrasena, QStringLiteral("Label2"));
    Label2->setText(textos_ini::kContrasena);
    txtContrasena = new sText(fraContrasena, QStringLiteral("txtContrasena"));
    txtContrasena->setEchoMode(QLineEdit::Password);
    txtContrasena->setMaxLength(50);
    txtContrasena->setHelp(QStringLiteral("Contraseña para inicializar la base de datos."));
    btnAceptar = new sButton(QStringLiteral("&Aceptar"), fraContrasena, QStringLiteral("btnAceptar"));
    lblProceso = new sLabel(fraContrasena, QStringLiteral("lblProceso"));
    lblProceso->setText(textos_ini::kProceso);
    PBMenu = new QProgressBar(fraContrasena);
    PBMenu->setObjectName(QStringLiteral("PBMenu"));
    PBMenu->setRange(0, 1000);
    PBMenu->setValue(0);
    g->addWidget(Label3, 0, 0, 1, 3);
    g->addWidget(Label2, 1, 0);
    g->addWidget(txtContrasena, 1, 1);
    g->addWidget(btnAceptar, 1, 2);
    g->addWidget(lblProceso, 2, 0, 1, 3);
    g->addWidget(PBMenu, 3, 0, 1, 3);
    g->setColumnStretch(1, 1);
    // Their room stays while they are hidden, so the warning keeps its lines when they show.
    for (QWidget* w : {static_cast<QWidget*>(lblProceso), static_cast<QWidget*>(PBMenu)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    MuestraProceso(false);
    connect(btnAceptar, &QPushButton::clicked, this, &frmInicializarBaseDatos::Aceptar);
    // Enter in the password box takes the same path as the button, so both meet the checks at the
    // top of Aceptar.
    connect(txtContrasena, &QLineEdit::returnPressed, this, &frmInicializarBaseDatos::Aceptar);
}

void frmInicializarBaseDatos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A window can get several show events in its life. Centring on the first alone keeps the
    // place the user later moves it to.
    if (centrada_) return;
    centrada_ = true;
    CentraForma(this);
}

void frmInicializarBaseDatos::closeEvent(QCloseEvent* e)
{
    // The work runs to its end (or its rollback) before the window may go.
    if (enProceso_) {
        // An accepted close would delete the window, because of WA_DeleteOnClose, while Aceptar is
        // still running inside it.
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void frmInicializarBaseDatos::MuestraProceso(bool visible)
{
    lblProceso->setVisible(visible);
    PBMenu->setVisible(visible);
}

void frmInicializarBaseDatos::Aceptar()
{
    // The event loops run during the work can bring a new call in here, so the flag is tested
    // before anything else.
    if (enProceso_) return;
    if (!gConexion) return;
    const ContextoSesion ctx;
    if (!admin::ClaveInicializacionCorrecta(*ctx.empresa, txtContrasena->text(), ctx.usuario)) {
        // When this returns a text, it is shown instead of the wrong password message.
        const QString sinFijar = AvisoClaveSinFijar(*gConexion, admin::kAjusteClaveInicializacion);
        Mensaje(sinFijar.isEmpty() ? textos_ini::kContrasenaIncorrecta : sinFijar, Icono::Informacion, windowTitle());
        txtContrasena->clear();
        txtContrasena->setFocus();
        return;
    }
    txtContrasena->clear();
    enProceso_ = true;
    btnAceptar->setEnabled(false);
    txtContrasena->setEnabled(false);
    lblProceso->setText(textos_ini::kProceso);
    PBMenu->setValue(0);
    MuestraProceso(true);
    // Draws at once: the work below blocks the normal event loop, so a mere update request would
    // wait for the first callback that processes events.
    repaint();
    admin::SeguimientoInicializacion s;
    s.proceso = [this](const QString& p) {
        lblProceso->setText(p);
        lblProceso->repaint();
    };
    s.avance = [this](double v) {
        // v is a percentage and the bar counts tenths: 37.46 becomes 374.6 and is rounded to 375.
        PBMenu->setValue(int(std::lround(v * 10)));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    s.pausa = pausa;
    const admin::ResultadoInicializacion r = admin::InicializaBaseDatosComoDueno(*gConexion, s);
    MuestraProceso(false);
    btnAceptar->setEnabled(true);
    txtContrasena->setEnabled(true);
    // Everything is put back before the outcome is examined, so the window is usable again after a
    // failure too. The password box was emptied, so another run needs it typed again.
    enProceso_ = false;
    switch (r.estado) {
    case admin::EstadoInicializacion::Concluida:
        Mensaje(textos_ini::kConcluido, Icono::Informacion, windowTitle());
        break;
    case admin::EstadoInicializacion::EstacionesConectadas:
        Mensaje(r.mensaje, Icono::Exclamacion, windowTitle());
        break;
    case admin::EstadoInicializacion::Fallida: Mensaje(r.mensaje, Icono::Informacion, windowTitle()); break;
    // This outcome shows no message; the window just returns to its password box.
    case admin::EstadoInicializacion::SinDueno: break;
    }
    txtContrasena->setFocus();
}

}  // namespace provexa
