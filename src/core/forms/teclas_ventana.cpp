#include "core/forms/teclas_ventana.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include "core/forms/teclado.h"
#include "platform/controls/foco_diferido.h"

namespace provexa {
namespace {

bool EsSalir(const QString& leyenda)
{
    QString t = leyenda;
    t.remove(QLatin1Char('&'));
    return t.trimmed().compare(QLatin1String("Salir"), Qt::CaseInsensitive) == 0;
}

// A control Enter leaves as Tab does: one that takes a value, not a button or a grid.
bool EsCampoTeclas(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
}

// Sees each key where it first arrives (the control with the focus) and again on the frame,
// when the window left it unanswered.
class TeclasVentana final : public QObject {
public:
    TeclasVentana(QWidget* forma, QWidget* marco) : QObject(marco), forma_(forma), marco_(marco)
    {
        qApp->installEventFilter(this);
    }
    ~TeclasVentana() override
    {
        if (qApp) qApp->removeEventFilter(this);
    }

    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !forma_ || !marco_) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (objeto != marco_) {
            // First arrival: which control it was typed in, and whether the focus was there.
            if (objeto == QApplication::focusWidget() && objeto->isWidgetType() &&
                forma_->isAncestorOf(static_cast<QWidget*>(objeto))) {
                evento_ = k;
                receptor_ = static_cast<QWidget*>(objeto);
            }
            return false;
        }
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const bool propia = evento_ == k;
        QWidget* receptor = propia ? receptor_.data() : nullptr;
        evento_ = nullptr;
        if (k->key() == Qt::Key_Escape) {
            Sale();
            return true;
        }
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        // The field's answer to the key moved the focus, or asked for a move: it stays.
        if (!receptor || !EsCampoTeclas(receptor) || QApplication::focusWidget() != receptor ||
            controles::HayFocoPendiente())
            return false;
        EnviaTab();
        return true;
    }

private:
    void Sale()
    {
        if (QWidget* salir = BotonSalirDe(forma_)) {
            if (!salir->isVisible() || !salir->isEnabled()) return;
            if (auto* b = qobject_cast<QAbstractButton*>(salir)) b->click();
            else QMetaObject::invokeMethod(salir, "Click");
            return;
        }
        forma_->close();
    }

    QPointer<QWidget> forma_;
    QPointer<QWidget> marco_;
    const QKeyEvent* evento_ = nullptr;
    QPointer<QWidget> receptor_;
};

}  // namespace

QWidget* BotonSalirDe(QWidget* forma)
{
    if (!forma) return nullptr;
    QWidget* oculto = nullptr;
    for (QWidget* w : forma->findChildren<QWidget*>()) {
        QString leyenda;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) leyenda = b->text();
        // The program's drawn buttons tell their caption as their accessible name.
        else if (w->metaObject()->indexOfSignal("Click()") >= 0) leyenda = w->accessibleName();
        if (!EsSalir(leyenda)) continue;
        if (w->isVisibleTo(forma)) return w;
        if (!oculto) oculto = w;
    }
    return oculto;
}

void InstalaTeclasVentana(QWidget* forma, QWidget* marco)
{
    if (forma && marco) new TeclasVentana(forma, marco);
}

}  // namespace provexa
