/*
 * Wraps a line editor whose keys and focus changes are judged by caja_, which holds its own copy
 * of the text, caret and selection. The usual round is LeeCaja (editor to caja_), a decision by
 * caja_, then MuestraCaja or Aplica (back to the editor, with any beep, signal or focus move).
 * eventFilter starts these rounds for entry, keys and leaving, the last through Salir. enPausa_
 * marks a focus lost without leaving the box, so that coming back with its window is not taken as
 * a new entry.
 */
#include "ui/forms/rtxt_box.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "core/forms/teclado.h"  // EnviaTab, EnviaShiftTab
#include "platform/controls/ayuda.h"
#include "platform/controls/foco_diferido.h"
#include "platform/controls/newskin.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"
#include "platform/controls/stext.h"

namespace provexa::ui {

RtxtBox::RtxtBox(QWidget* parent) : QWidget(parent)
{
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // The filter sees the editor's events before the editor does; the focus proxy below passes
    // focus given to this widget on to the editor.
    Text1->installEventFilter(this);
    setFocusProxy(Text1);
    fondo_ = QApplication::palette().color(QPalette::Base);
    texto_ = QApplication::palette().color(QPalette::Text);
    fondoControl_ = QApplication::palette().color(QPalette::Button);
    resize(120, 24);
}

void RtxtBox::LeeCaja()
{
    caja_.texto = Text1->text();
    if (Text1->hasSelectedText()) {
        // The cursor may stand at either end of a selection, so its start is used: with "234"
        // selected in "12345", caret is 1 and seleccion 3.
        caja_.caret = Text1->selectionStart();
        caja_.seleccion = Text1->selectedText().size();
    } else {
        caja_.caret = Text1->cursorPosition();
        caja_.seleccion = 0;
    }
}

void RtxtBox::MuestraCaja()
{
    // setText moves the cursor and clears the undo history, so it is called only when the text
    // differs.
    if (Text1->text() != caja_.texto) Text1->setText(caja_.texto);
    Text1->setCursorPosition(std::min<int>(caja_.caret, int(caja_.texto.size())));
}

void RtxtBox::Aplica(const Efectos& e)
{
    // The new text is shown before CAMBIO, so listeners read it from the editor; the Tab keys go
    // last, after the listeners have run.
    MuestraCaja();
    if (e.pita) QApplication::beep();
    if (e.cambio) emit CAMBIO();
    if (e.enviaTab) EnviaTab();
    if (e.enviaShiftTab) EnviaShiftTab();
}

QVariant RtxtBox::RText() const
{
    // Works on a copy, so reading the value changes no state yet takes in text that LeeCaja has
    // not fetched.
    CajaValidada copia = caja_;
    copia.texto = Text1->text();
    return copia.RText();
}

void RtxtBox::setRText(const QVariant& v)
{
    caja_.setRText(v);
    // Goes round Aplica, so a value set by the program emits no CAMBIO here.
    MuestraCaja();
}

bool RtxtBox::ChecaValidacion()
{
    LeeCaja();
    return caja_.ChecaValidacion();
}

void RtxtBox::SendKey(int key)
{
    // LeeCaja comes after this, so a key sent to an empty box acts on a single blank.
    if (Text1->text().isEmpty()) Text1->setText(QStringLiteral(" "));
    LeeCaja();
    int k = key;
    emit KeyPress(k);
    // A listener may set the key to 0 to cancel it.
    if (k == 0) return;
    Aplica(caja_.Caracter(k));
}

bool RtxtBox::Locked() const { return Text1->isReadOnly(); }
void RtxtBox::setLocked(bool v) { Text1->setReadOnly(v); }
int RtxtBox::SelStart() const { return Text1->cursorPosition(); }
void RtxtBox::setSelStart(int v) { Text1->setCursorPosition(v); }
QString RtxtBox::ToolTipText() const { return Text1->toolTip(); }
void RtxtBox::setToolTipText(const QString& t) { Text1->setToolTip(t); }

void RtxtBox::setBackColor(const QColor& c)
{
    fondo_ = c;
    Pinta();
}

void RtxtBox::setSelectBackColor(const QColor& c)
{
    fondoControl_ = c;
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    setAutoFillBackground(true);
}

void RtxtBox::setForeColor(const QColor& c)
{
    texto_ = c;
    Pinta();
}

void RtxtBox::setBorderStyle(int v)
{
    borde_ = v;
    Text1->setFrame(v != 0);
    Pinta();
}

void RtxtBox::Pinta()
{
    QPalette p = Text1->palette();
    // The disabled colour is not stored in fondo_, so the chosen one returns when changeEvent
    // repaints on enabling.
    const QColor fondo = isEnabled() ? fondo_ : QApplication::palette().color(QPalette::Button);
    p.setColor(QPalette::Base, fondo);
    p.setColor(QPalette::Text, texto_);
    Text1->setPalette(p);
}

void RtxtBox::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) Pinta();
}

void RtxtBox::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Text1->setGeometry(0, 0, width(), height());
}

// Runs the leave checks and acts on their result in a fixed order: text, range message, focus,
// then Modificado before PerdioFoco. The question is passed as a callback, so caja_ decides
// whether to ask it; Aceptar means the user wants to correct the date.
void RtxtBox::Salir()
{
    LeeCaja();
    const QString titulo = controles::TituloFormulario(this);
    const Efectos e = caja_.Salida([&] {
        return Pregunta(QStringLiteral("Fecha ") + caja_.texto + QStringLiteral("  Incorrecta, desea corregirla ?"), titulo,
                        Botones::AceptarCancelar, Icono::Pregunta) == Respuesta::Aceptar;
    });
    MuestraCaja();
    if (!e.mensajeRango.isEmpty()) Mensaje(e.mensajeRango, Icono::Ninguno, titulo);
    // This runs inside the editor's FocusOut, while the focus is still moving, so the return is
    // deferred instead of set directly.
    if (e.regresaFoco) controles::PonFocoAlTerminar(Text1);
    if (e.modificado) emit Modificado();
    if (e.perdioFoco) emit PerdioFoco();
}

bool RtxtBox::eventFilter(QObject* o, QEvent* e)
{
    if (o != Text1) return QWidget::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::FocusIn: {
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        // The focus coming back from a popup, such as the context menu, is no entry.
        if (r == Qt::PopupFocusReason) break;
        // The window coming back returns the focus to the box that had it: no entry. The first
        // box of a window being shown gets its focus the same way, and that is an entry.
        if (r == Qt::ActiveWindowFocusReason && enPausa_) {
            enPausa_ = false;
            break;
        }
        // A paused box reached another way, by Tab or a click, counts as entered, and the mark
        // must not outlive that.
        enPausa_ = false;
        // Forgets the key that ended the previous visit.
        caja_.KeyAscii = 0;
        // Read before EntradaFoco, so GanoFoco depends on the state at the moment of entry.
        const bool salta = caja_.SaltaValidacion();
        LeeCaja();
        caja_.EntradaFoco();
        MuestraCaja();
        controles::MuestraAyuda(Rayuda());
        if (!salta) emit GanoFoco();
        break;
    }
    case QEvent::FocusOut: {
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) {
            caja_.MarcaPerdioFocoControl();  // the control itself lost the focus
            if (r == Qt::ActiveWindowFocusReason) enPausa_ = true;
            break;
        }
        // Another window of the main window, or no control: the box was not left.
        if (!controles::SaleDentroDeSuVentana(Text1)) {
            caja_.MarcaPerdioFocoControl();
            enPausa_ = true;
            break;
        }
        controles::MuestraAyuda(QString());
        Salir();
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        int boton = m->button() == Qt::LeftButton ? 1 : m->button() == Qt::RightButton ? 2 : 4;
        int sh = controles::EstadoShift(m->modifiers());
        float x = float(m->position().x()), y = float(m->position().y());
        emit RatonAbajo(boton, sh, x, y);
        break;
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        const int original = controles::CodigoTecla(k->key());
        int codigo = original;
        int sh = controles::EstadoShift(k->modifiers());
        emit KeyDown(codigo, sh);
        // A listener that sets the code to 0 swallows the key; keys that had no code from the
        // start go on.
        if (original != 0 && codigo == 0) return true;
        // Read after KeyDown, so changes its listeners made to the text are included.
        LeeCaja();
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            const bool atras = (k->modifiers() & Qt::ShiftModifier) || k->key() == Qt::Key_Backtab;
            // Tab is typed as Enter is: a date box holding only its first "0" takes RDefault
            // (or today) before it is left. The focus then moves as the platform moves it.
            const int previa = caja_.KeyAscii;
            // The returned effects are dropped on purpose of the flow: Qt moves the focus for this
            // key, and applying a Tab from them would move it again.
            caja_.Caracter(9);
            caja_.KeyAscii = previa;
            MuestraCaja();
            // The way the user left, for the leave processing.
            if (caja_.KeyAscii == 0) caja_.KeyAscii = atras ? 27 : 13;
            // The editor gets the key and the focus moves; Salir then finds 27 for going back or
            // 13 for going forward, unless a key was already recorded.
            return false;
        }
        // A key swallowed at this stage never reaches KeyPress or Caracter.
        const Efectos abajo = caja_.TeclaAbajo(codigo);
        if (abajo.tragada) {
            Aplica(abajo);
            return true;
        }
        int ascii = 0;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) ascii = 13;
        else if (k->key() == Qt::Key_Escape) ascii = 27;
        else if (k->key() == Qt::Key_Backspace) ascii = 8;
        else if (!k->text().isEmpty() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            ascii = k->text().at(0).unicode();
        // Ctrl and Alt combinations such as Ctrl+C, and keys without text, are left to the editor.
        if (ascii == 0) return false;
        emit KeyPress(ascii);
        if (ascii == 0) return true;
        const Efectos c = caja_.Caracter(ascii);
        // An unswallowed character is entered by the editor itself, and nothing of `c` is applied.
        if (!c.tragada) return false;
        Aplica(c);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace provexa::ui
