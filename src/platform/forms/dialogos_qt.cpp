#include "platform/forms/dialogos_qt.h"

#include <QApplication>
#include <QInputDialog>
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
class DevuelveActivacion {
public:
    DevuelveActivacion() : ventana_(QApplication::activeWindow()) {}
    ~DevuelveActivacion()
    {
        if (ventana_ && ventana_->isVisible() && QApplication::activeWindow() != ventana_) ventana_->activateWindow();
    }
    QWidget* Ventana() const { return ventana_; }

private:
    QPointer<QWidget> ventana_;
};

}  // namespace

Respuesta DialogosQt::Muestra(const MensajeCaja& m)
{
    const DevuelveActivacion devuelve;
    QMessageBox caja(IconoDe(m.icono), m.titulo, m.texto, QMessageBox::NoButton, devuelve.Ventana());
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

}  // namespace provexa
