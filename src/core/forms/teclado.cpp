/*
 * Turns Enter and Esc, and optionally the up and down arrows, into moves between the controls of a
 * form, and filters the characters typed into a single control. An event filter on the application
 * sees the form's key presses and hands the code by reference to a navigation function, which sets
 * it to 0 when it has moved the focus; that 0 makes the filter swallow the key.
 */
#include "core/forms/teclado.h"

#include "platform/controls/teclas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include "core/teclas.h"

namespace provexa {
namespace {

void EnviaTecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores)
{
    QWidget* destino = QApplication::focusWidget();
    if (!destino) return;
    QKeyEvent abajo(QEvent::KeyPress, tecla, modificadores);
    QApplication::sendEvent(destino, &abajo);
    QKeyEvent arriba(QEvent::KeyRelease, tecla, modificadores);
    // The press may already have moved the focus, so the holder is asked for again and the release
    // goes to the new one.
    if (QWidget* w = QApplication::focusWidget()) QApplication::sendEvent(w, &arriba);
}

// Watches the key presses of every control of one form (through the application, so controls
// added later are covered too). A key is handled where it first arrives: the control that has
// the focus.
class FiltroNavegacion final : public QObject {
public:
    FiltroNavegacion(QWidget* forma, bool flechas) : QObject(forma), forma_(forma), flechas_(flechas)
    {
        qApp->installEventFilter(this);
    }
    ~FiltroNavegacion() override
    {
        // The application object may be gone before the form.
        if (qApp) qApp->removeEventFilter(this);
    }

    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !forma_ || !objeto->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(objeto);
        if (w != forma_ && !forma_->isAncestorOf(w)) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Shift is not tested, so Shift+Enter moves forward just like Enter.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        int codigo = controles::CodigoTecla(k->key());
        // Enter on a button stays with the button instead of moving on.
        if (codigo == tecla::kEnter && qobject_cast<QAbstractButton*>(w)) return false;
        if (flechas_) {
            if (codigo != tecla::kEnter && codigo != tecla::kEsc && codigo != tecla::kArriba && codigo != tecla::kAbajo)
                return false;
            TeclaNavegacionFlechas(codigo);
        } else {
            TeclaNavegacion(codigo);
        }
        return codigo == 0;
    }

private:
    // Turns null when the form is destroyed; from then on the filter lets keys through.
    QPointer<QWidget> forma_;
    bool flechas_;
};

class FiltroCaracteres final : public QObject {
public:
    FiltroCaracteres(QWidget* control, FiltroTecla filtro) : QObject(control), filtro_(std::move(filtro)) {}

    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        int caracter = 0;
        if (k->key() == Qt::Key_Backspace) caracter = tecla::kRetroceso;
        else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) caracter = tecla::kEnter;
        else if (!k->text().isEmpty() && k->text()[0].isPrint()) caracter = k->text()[0].unicode();
        // Keys that give no character, such as the arrows, skip the filter and reach the control.
        if (caracter == 0) return false;
        // The text passed is the one before this key takes effect. A result of 0 discards the key;
        // any other lets it through as typed.
        return filtro_(caracter, TextoDe(objeto)) == 0;
    }

private:
    static QString TextoDe(QObject* o)
    {
        if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text();
        if (auto* t = qobject_cast<QTextEdit*>(o)) return t->toPlainText();
        if (auto* p = qobject_cast<QPlainTextEdit*>(o)) return p->toPlainText();
        return {};
    }
    FiltroTecla filtro_;
};

}  // namespace

void EnviaTab() { EnviaTecla(Qt::Key_Tab, Qt::NoModifier); }
void EnviaShiftTab() { EnviaTecla(Qt::Key_Backtab, Qt::ShiftModifier); }

void TeclaNavegacion(int& codigo)
{
    if (codigo == tecla::kEnter) {
        codigo = 0;
        EnviaTab();
    } else if (codigo == tecla::kEsc) {
        codigo = 0;
        EnviaShiftTab();
    }
}

// An int reference cannot bind to a short, so the code goes through a copy and back.
void EnterComoTab(short& codigo)
{
    int t = codigo;
    TeclaNavegacion(t);
    codigo = static_cast<short>(t);
}

void TeclaNavegacionFlechas(int& codigo, bool)
{
    if (codigo == tecla::kEsc || codigo == tecla::kArriba) {
        codigo = 0;
        EnviaShiftTab();
    } else if (codigo == tecla::kEnter || codigo == tecla::kAbajo) {
        codigo = 0;
        EnviaTab();
    }
}

void InstalaNavegacion(QWidget* forma, bool flechas)
{
    // The form owns the filter as its parent, so both end together.
    if (forma) new FiltroNavegacion(forma, flechas);
}

void FiltraTeclas(QWidget* control, FiltroTecla filtro)
{
    if (!control || !filtro) return;
    // The control owns the filter. A second call adds another filter rather than replacing the
    // first, and Qt runs the newest first.
    control->installEventFilter(new FiltroCaracteres(control, std::move(filtro)));
}

}  // namespace provexa
