#pragma once
// When a form becomes active or stops being active, whether it is a window of its own or the
// widget of a sub-window of the main window's area. Qt reports it in several ways (the window's
// own activation events, the sub-window's, the sub-window's state change), and not all of them
// every time; the forms that act on their activation (reload, refresh, release a reservation)
// hear each change once, from this one watcher.

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace provexa::ui {

class ActivacionVentana : public QObject {
    Q_OBJECT
public:
    // Watches `forma` and calls `alCambiar` with true when the form becomes active and with
    // false when it stops being active, once per change. The form keeps the watcher among its
    // members, after those the callback uses: it is gone before they are, so nothing is called
    // while the form is being destroyed.
    ActivacionVentana(QWidget* forma, std::function<void(bool activa)> alCambiar);

    // Which changes are told.
    enum class Aviso {
        Todos,
        // Only going to another window and coming back from one: a modal box of the program (a
        // message, a question, a search) that takes the activation and gives it back is not the
        // user leaving the form, and neither change is told.
        SoloOtrasVentanas,
    };
    ActivacionVentana(QWidget* forma, Aviso aviso, std::function<void(bool activa)> alCambiar);

    bool Activa() const { return activa_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void VigilaSubventana();
    void Cambia(bool activa);

    QWidget* forma_;
    // The form and its sub-window as objects, to tell which one an event is for: an object
    // being destroyed is no longer of its class, so neither is taken for one without asking.
    const QObject* formaObjeto_;
    QPointer<QObject> sub_;
    std::function<void(bool)> alCambiar_;
    Aviso aviso_ = Aviso::Todos;
    bool activa_ = false;
    bool enDialogo_ = false;  // the activation went to a modal box
};

}  // namespace provexa::ui
