#include "platform/forms/dialogos_qt.h"
#include "platform/forms/campo_secreto.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <vector>

namespace provexa {
namespace {

struct Boton {
    Respuesta respuesta;
    QString texto;
    QMessageBox::ButtonRole rol;
};

std::vector<Boton> BotonesDe(Botones b)
{
    const Boton aceptar{Respuesta::Aceptar, QStringLiteral("Aceptar"), QMessageBox::AcceptRole};
    const Boton cancelar{Respuesta::Cancelar, QStringLiteral("Cancelar"), QMessageBox::RejectRole};
    const Boton si{Respuesta::Si, QStringLiteral("&Sí"), QMessageBox::YesRole};
    const Boton no{Respuesta::No, QStringLiteral("&No"), QMessageBox::NoRole};
    const Boton reintentar{Respuesta::Reintentar, QStringLiteral("&Reintentar"), QMessageBox::AcceptRole};
    switch (b) {
    case Botones::Aceptar: return {aceptar};
    case Botones::AceptarCancelar: return {aceptar, cancelar};
    case Botones::AbortarReintentarIgnorar:
        return {{Respuesta::Abortar, QStringLiteral("&Anular"), QMessageBox::RejectRole},
                reintentar,
                {Respuesta::Ignorar, QStringLiteral("&Omitir"), QMessageBox::AcceptRole}};
    case Botones::SiNoCancelar: return {si, no, cancelar};
    case Botones::SiNo: return {si, no};
    case Botones::ReintentarCancelar: return {reintentar, cancelar};
    }
    return {aceptar};
}

QMessageBox::Icon IconoDe(Icono i)
{
    switch (i) {
    case Icono::Critico: return QMessageBox::Critical;
    case Icono::Pregunta: return QMessageBox::Question;
    case Icono::Exclamacion: return QMessageBox::Warning;
    case Icono::Informacion: return QMessageBox::Information;
    case Icono::Ninguno: break;
    }
    return QMessageBox::NoIcon;
}

// The window a box was shown over gets the activation back when the box closes. A window
// manager usually does this, but not every one does and without one nothing does: the window
// would stay inactive, with no control holding the keys, and what the user types next lost.
// The activation given back arrives later, from the window system: a box shown straight after
// another finds no window active yet, and is shown over (and gives the activation back to) the
// window the box before it was giving it back to.
class DevuelveActivacion {
public:
    DevuelveActivacion() : ventana_(QApplication::activeWindow())
    {
        if (!ventana_ && Devuelta() && Devuelta()->isVisible()) ventana_ = Devuelta();
    }
    ~DevuelveActivacion()
    {
        Devuelta().clear();
        if (ventana_ && ventana_->isVisible() && QApplication::activeWindow() != ventana_) {
            ventana_->activateWindow();
            Devuelta() = ventana_;
        }
    }
    QWidget* Ventana() const { return ventana_; }

private:
    static QPointer<QWidget>& Devuelta()
    {
        static QPointer<QWidget> ventana;
        return ventana;
    }
    QPointer<QWidget> ventana_;
};

// A box appears while the user may still be typing what he meant for the window: a blank
// would press the button that has the focus and a letter the button it names ("S" for "Sí"),
// answering a question nobody read. While the box shows, such keys are dropped; it is answered
// with Enter (its default or focused button), Esc, Alt and the button's letter, or the mouse.
class SoloRespuestasDeliberadas : public QObject {
public:
    explicit SoloRespuestasDeliberadas(QMessageBox* caja) : caja_(caja) { qApp->installEventFilter(this); }
    ~SoloRespuestasDeliberadas() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || (w != caja_ && !caja_->isAncestorOf(w))) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return false;
        return k->key() == Qt::Key_Space || (!k->text().isEmpty() && k->text().at(0).isPrint());
    }

private:
    QMessageBox* caja_;
};

}  // namespace

Respuesta DialogosQt::Muestra(const MensajeCaja& m)
{
    const DevuelveActivacion devuelve;
    QMessageBox caja(IconoDe(m.icono), m.titulo, m.texto, QMessageBox::NoButton, devuelve.Ventana());
    const SoloRespuestasDeliberadas deliberadas(&caja);
    const auto botones = BotonesDe(m.botones);
    std::vector<QPushButton*> creados;
    for (const auto& b : botones) creados.push_back(caja.addButton(b.texto, b.rol));
    const int pred = qBound(0, m.botonPredeterminado, int(creados.size()) - 1);
    caja.setDefaultButton(creados[pred]);
    // Esc answers Cancel when there is one, else the last button (as No in a Yes/No question).
    caja.setEscapeButton(creados.back());
    caja.exec();
    for (size_t i = 0; i < creados.size(); ++i)
        if (caja.clickedButton() == creados[i]) return botones[i].respuesta;
    return botones.back().respuesta;
}

std::optional<QString> DialogosQt::PideTexto(const QString& texto, const QString& titulo,
                                             const QString& inicial)
{
    const DevuelveActivacion devuelve;
    bool ok = false;
    const QString r = QInputDialog::getText(devuelve.Ventana(), titulo, texto,
                                            QLineEdit::Normal, inicial, &ok);
    if (!ok) return std::nullopt;
    return r;
}

std::optional<LoginTecleado> DialogosQt::PideLogin(const QString& texto, const QString& titulo)
{
    const DevuelveActivacion devuelve;
    QDialog caja(devuelve.Ventana());
    caja.setWindowTitle(titulo);
    auto* forma = new QFormLayout(&caja);
    auto* explicacion = new QLabel(texto, &caja);
    explicacion->setWordWrap(true);
    forma->addRow(explicacion);
    auto* usuario = new QLineEdit(&caja);
    usuario->setObjectName(QStringLiteral("txtUsuarioLogin"));
    // The owner's password never passes through a plain line edit's own texts.
    auto* contrasena = new CampoSecreto(&caja);
    contrasena->setObjectName(QStringLiteral("txtContrasenaLogin"));
    forma->addRow(QStringLiteral("Usuario:"), usuario);
    forma->addRow(QStringLiteral("Contraseña:"), contrasena);
    auto* botones = new QDialogButtonBox(&caja);
    botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(botones, &QDialogButtonBox::accepted, &caja, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &caja, &QDialog::reject);
    forma->addRow(botones);
    usuario->setFocus();
    if (caja.exec() != QDialog::Accepted) return std::nullopt;
    return LoginTecleado{usuario->text().trimmed(), contrasena->Secreto()};
}

}  // namespace provexa
