#include "platform/controls/foco_diferido.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <memory>

namespace provexa::controles {
namespace {

// Holds the keys of the windows that wait for a focus move, and gives them back once every
// move asked for has been made. Keys for another window (a message box) are not held.
class EsperaFoco final : public QObject {
public:
    static EsperaFoco& Una()
    {
        static auto* espera = new EsperaFoco;
        return *espera;
    }

    void Pide(QObject* contexto, std::function<void()> mueve)
    {
        QWidget* w = qobject_cast<QWidget*>(contexto);
        if (!w) w = QApplication::focusWidget();
        if (w) ventanas_.push_back(w->window());
        if (pendientes_++ == 0 && !instalado_) {
            qApp->installEventFilter(this);
            instalado_ = true;
        }
        const QPointer<QObject> vivo = contexto;
        const QPointer<QWidget> ventana = w ? w->window() : nullptr;
        QTimer::singleShot(0, this, [this, vivo, ventana, mueve = std::move(mueve)] {
            if (vivo) mueve();
            Termina(ventana);
        });
    }

    bool Pendiente() const { return pendientes_ > 0; }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease) return false;
        if (dando_ || (pendientes_ == 0 && retenidas_.empty()) || !objeto->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(objeto);
        if (w != QApplication::focusWidget()) return false;
        if (!Espera(w->window())) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        // A key the program answers as a shortcut (Ctrl, Alt) is not typing: it goes now.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        retenidas_.emplace_back(static_cast<QKeyEvent*>(k->clone()));
        return true;
    }

private:
    bool Espera(QWidget* ventana) const
    {
        for (const QPointer<QWidget>& v : ventanas_)
            if (v == ventana) return true;
        return false;
    }

    void Termina(const QPointer<QWidget>& ventana)
    {
        for (auto i = ventanas_.begin(); i != ventanas_.end(); ++i)
            if (*i == ventana) {
                ventanas_.erase(i);
                break;
            }
        if (--pendientes_ > 0) return;
        ventanas_.clear();
        Da();
    }

    // The keys held, in order, each to the control that has the focus when it is given; a key
    // that asks for another move stops the rest until that move is made.
    void Da()
    {
        while (!retenidas_.empty() && pendientes_ == 0) {
            std::unique_ptr<QKeyEvent> k = std::move(retenidas_.front());
            retenidas_.pop_front();
            QWidget* destino = QApplication::focusWidget();
            if (!destino) continue;
            dando_ = true;
            QApplication::sendEvent(destino, k.get());
            dando_ = false;
        }
        // Keys typed while a key given back was being answered (a box it showed) were not held.
        if (pendientes_ == 0 && retenidas_.empty() && instalado_) {
            qApp->removeEventFilter(this);
            instalado_ = false;
        }
    }

    int pendientes_ = 0;
    bool instalado_ = false;
    bool dando_ = false;
    std::deque<QPointer<QWidget>> ventanas_;
    std::deque<std::unique_ptr<QKeyEvent>> retenidas_;
};

}  // namespace

void MueveFocoAlTerminar(QObject* contexto, std::function<void()> mueve)
{
    if (!qApp || !mueve) return;
    EsperaFoco::Una().Pide(contexto, std::move(mueve));
}

void PonFocoAlTerminar(QWidget* destino, Qt::FocusReason razon)
{
    MueveFocoAlTerminar(destino, [d = QPointer<QWidget>(destino), razon] {
        if (d && d->isVisible() && d->isEnabled()) d->setFocus(razon);
    });
}

bool HayFocoPendiente() { return qApp && EsperaFoco::Una().Pendiente(); }

}  // namespace provexa::controles
