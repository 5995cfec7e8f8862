#include "shell/forms/teclas_acceso_forma.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTabBar>

namespace provexa {

namespace {

// Alt with a letter or digit, and nothing else held: the keys Qt reads as a caption's hot key.
int TeclaDeAcceso(const QKeyEvent* e)
{
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return 0;
    const int k = e->key();
    const bool letra = (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
    return letra ? k : 0;
}

bool Alcanzable(const QWidget* w, const QWidget* forma)
{
    return w && w->isEnabled() && w->isVisibleTo(forma) && w->isVisible();
}

}  // namespace

TeclasAccesoForma::TeclasAccesoForma(QMdiArea* area) : QObject(area), area_(area)
{
    qApp->installEventFilter(this);
}

QWidget* TeclasAccesoForma::FormaConFoco() const
{
    QWidget* foco = QApplication::focusWidget();
    if (!foco || !area_->isAncestorOf(foco)) return nullptr;
    for (QWidget* w = foco; w && w != area_; w = w->parentWidget())
        if (auto* marco = qobject_cast<QMdiSubWindow*>(w->parentWidget())) return marco->widget() == w ? w : nullptr;
    return nullptr;
}

bool TeclasAccesoForma::Actua(QWidget* forma, int tecla, bool hacer)
{
    const QKeySequence secuencia(Qt::ALT | Qt::Key(tecla));
    // The program's own buttons keep their hot key as a shortcut object.
    for (QShortcut* atajo : forma->findChildren<QShortcut*>()) {
        auto* dueno = qobject_cast<QWidget*>(atajo->parent());
        if (!atajo->isEnabled() || !atajo->keys().contains(secuencia) || !Alcanzable(dueno, forma)) continue;
        if (hacer) emit atajo->activated();
        return true;
    }
    for (QAbstractButton* boton : forma->findChildren<QAbstractButton*>()) {
        if (QKeySequence::mnemonic(boton->text()) != secuencia || !Alcanzable(boton, forma)) continue;
        if (hacer) boton->click();
        return true;
    }
    for (QLabel* etiqueta : forma->findChildren<QLabel*>()) {
        QWidget* campo = etiqueta->buddy();
        if (QKeySequence::mnemonic(etiqueta->text()) != secuencia || !Alcanzable(campo, forma)) continue;
        if (hacer) campo->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    for (QTabBar* pestanas : forma->findChildren<QTabBar*>()) {
        if (!Alcanzable(pestanas, forma)) continue;
        for (int i = 0; i < pestanas->count(); ++i) {
            if (QKeySequence::mnemonic(pestanas->tabText(i)) != secuencia || !pestanas->isTabEnabled(i)) continue;
            if (hacer) pestanas->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

bool TeclasAccesoForma::CierraMenuConEsc(QObject* objeto, QEvent* evento)
{
    if (cerrandoMenu_ || evento->type() != QEvent::KeyPress) return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() != Qt::Key_Escape || tecla->modifiers() != Qt::NoModifier) return false;
    auto* menu = qobject_cast<QMenu*>(objeto);
    auto* principal = qobject_cast<QMainWindow*>(area_->window());
    QMenuBar* barra = principal ? principal->menuBar() : nullptr;
    if (!menu || !barra || !barra->actions().contains(menu->menuAction())) return false;
    // The menu answers its Esc (it closes and leaves the bar waiting for a letter), then the bar
    // is left as a second Esc leaves it, with the focus back where it was.
    cerrandoMenu_ = true;
    QApplication::sendEvent(menu, evento);
    const QPointer<QMenuBar> viva = barra;
    if (viva && viva->hasFocus()) {
        QKeyEvent otra(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(viva, &otra);
    }
    cerrandoMenu_ = false;
    return true;
}

bool TeclasAccesoForma::eventFilter(QObject* objeto, QEvent* evento)
{
    if (CierraMenuConEsc(objeto, evento)) return true;
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::ShortcutOverride && tipo != QEvent::KeyPress) return QObject::eventFilter(objeto, evento);
    if (objeto != QApplication::focusWidget()) return QObject::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const int k = TeclaDeAcceso(tecla);
    if (tipo == QEvent::ShortcutOverride) {
        // Taking the override keeps the key from the shortcuts (the menu bar's among them): it
        // comes to the focus as a plain press, and is answered there.
        pendiente_ = 0;
        QWidget* forma = k ? FormaConFoco() : nullptr;
        if (!forma || !Actua(forma, k, false)) return QObject::eventFilter(objeto, evento);
        pendiente_ = k;
        tecla->accept();
        return true;
    }
    if (!k || k != pendiente_) return QObject::eventFilter(objeto, evento);
    pendiente_ = 0;
    if (QWidget* forma = FormaConFoco()) Actua(forma, k, true);
    return true;
}

}  // namespace provexa
