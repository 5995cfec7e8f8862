#include "ui/forms/activacion_ventana.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace provexa::ui {

ActivacionVentana::ActivacionVentana(QWidget* forma, std::function<void(bool)> alCambiar)
    : ActivacionVentana(forma, Aviso::Todos, std::move(alCambiar))
{
}

ActivacionVentana::ActivacionVentana(QWidget* forma, Aviso aviso, std::function<void(bool)> alCambiar)
    : forma_(forma), formaObjeto_(forma), alCambiar_(std::move(alCambiar)), aviso_(aviso)
{
    forma_->installEventFilter(this);
    VigilaSubventana();
    if (aviso_ == Aviso::SoloOtrasVentanas)
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
            // After a box of the program, the focus in a widget of another window (with no box
            // up) means the user has gone there: the return from it is told.
            if (enDialogo_ && ahora && QApplication::activeModalWidget() == nullptr && ahora != forma_ &&
                !forma_->isAncestorOf(ahora))
                Cambia(false);
        });
}

void ActivacionVentana::VigilaSubventana()
{
    // The form is put into its sub-window after it is built: it is looked for again whenever the
    // form is shown or changes parent.
    auto* sub = qobject_cast<QMdiSubWindow*>(forma_->parentWidget());
    if (sub == sub_) return;
    if (sub_) {
        sub_->removeEventFilter(this);
        disconnect(sub_, nullptr, this, nullptr);
    }
    sub_ = sub;
    if (!sub) return;
    sub->installEventFilter(this);
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates, Qt::WindowStates ahora) { Cambia(ahora.testFlag(Qt::WindowActive)); });
}

bool ActivacionVentana::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type t = e->type();
    if (o == formaObjeto_) {
        // Being destroyed, the form is no longer a widget: nothing of it is used then.
        if (!o->metaObject()->inherits(&QWidget::staticMetaObject)) return QObject::eventFilter(o, e);
        if (t == QEvent::Show || t == QEvent::ParentChange) VigilaSubventana();
        else if (forma_->isWindow() && (t == QEvent::WindowActivate || t == QEvent::WindowDeactivate))
            Cambia(t == QEvent::WindowActivate);
    } else if (o == sub_) {
        auto* sub = qobject_cast<QMdiSubWindow*>(o);
        if (!sub) return QObject::eventFilter(o, e);  // the sub-window is being destroyed
        if (t == QEvent::WindowDeactivate) {
            Cambia(false);
        } else if (t == QEvent::WindowActivate) {
            // The main window coming back active reaches every sub-window; only the area's
            // active one becomes active with it.
            if (sub->mdiArea() == nullptr || sub->mdiArea()->activeSubWindow() == sub) Cambia(true);
        }
    }
    return QObject::eventFilter(o, e);
}

void ActivacionVentana::Cambia(bool activa)
{
    if (!activa && !activa_ && enDialogo_ && QApplication::activeModalWidget() == nullptr) {
        // Left inactive by a box of the program, the form now gives way to another window that
        // opened after the box closed: the user leaves it, and the return is told.
        enDialogo_ = false;
        if (alCambiar_) alCambiar_(false);
        return;
    }
    if (activa == activa_) return;
    activa_ = activa;
    if (aviso_ == Aviso::SoloOtrasVentanas) {
        if (!activa) enDialogo_ = QApplication::activeModalWidget() != nullptr;
        const bool deDialogo = enDialogo_;
        if (activa) enDialogo_ = false;
        if (deDialogo) return;
    }
    if (alCambiar_) alCambiar_(activa);
}

}  // namespace provexa::ui
