/*
 * A single filter object watches the controls below the window that carried a status tip at the
 * call, and lets their events continue to normal handling.
 */
#include "shell/forms/ayuda_foco.h"

#include <QEvent>
#include <QWidget>

#include "platform/controls/ayuda.h"

namespace provexa {

namespace {

class FiltroAyuda final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            if (auto* w = qobject_cast<QWidget*>(o)) controles::MuestraAyuda(w->statusTip());
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

void AyudaAlRecibirFoco(QWidget* raiz)
{
    // Owned by `raiz`, so it goes away with the window it serves.
    auto* filtro = new FiltroAyuda(raiz);
    for (QWidget* w : raiz->findChildren<QWidget*>())
        if (!w->statusTip().isEmpty()) w->installEventFilter(filtro);
}

}  // namespace provexa
