/*
 * Keeps the typed secret in its own buffer and gives the underlying line edit only filler
 * characters. Typed keys, pasted text and input-method commits all go through Agrega, which
 * extends the buffer and then refreshes the filler with Muestra. The cursor plays no part: text is
 * added at the end.
 */
#include "platform/forms/campo_secreto.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include "platform/programa/secreto.h"

namespace provexa {

CampoSecreto::CampoSecreto(QWidget* parent) : QLineEdit(parent)
{
    setEchoMode(QLineEdit::Password);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    // Room for the maximum is taken now and Agrega stops there, so appending does not move the
    // buffer and leave an old copy behind.
    secreto_.reserve(kLargoMaximo);
}

CampoSecreto::~CampoSecreto() { BorraTexto(secreto_); }

QString CampoSecreto::Secreto() const { return CopiaPropia(secreto_); }

void CampoSecreto::Agrega(const QString& texto)
{
    for (const QChar c : texto) {
        if (secreto_.size() >= kLargoMaximo) break;
        if (c.isPrint()) secreto_.append(c);
    }
    Muestra();
}

void CampoSecreto::Muestra()
{
    // Only bullets reach the line edit: a filler character as many times as there are typed.
    QLineEdit::setText(QString(secreto_.size(), QLatin1Char('x')));
}

void CampoSecreto::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        if (const QClipboard* portapapeles = QGuiApplication::clipboard()) Agrega(portapapeles->text());
        return;
    }
    if (e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Delete) || e->key() == Qt::Key_Delete) {
        BorraTexto(secreto_);
        // resize(0) keeps the reserved buffer, which clear() would give up.
        secreto_.resize(0);
        Muestra();
        return;
    }
    switch (e->key()) {
    case Qt::Key_Backspace:
        if (!secreto_.isEmpty()) {
            // chop only shortens the length, so the character is overwritten first.
            secreto_[secreto_.size() - 1] = QChar(0);
            secreto_.chop(1);
        }
        Muestra();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // These keys do not edit the secret; the base class gets them so that the dialog can still
        // act on Enter and Esc.
        QLineEdit::keyPressEvent(e);
        return;
    default: break;
    }
    // Shift is left out of the mask so that capitals can be typed, while combinations with Ctrl,
    // Alt or Meta add nothing.
    const Qt::KeyboardModifiers mandos = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mandos == Qt::NoModifier && !e->text().isEmpty()) Agrega(e->text());
    e->accept();
}

void CampoSecreto::inputMethodEvent(QInputMethodEvent* e)
{
    if (!e->commitString().isEmpty()) Agrega(e->commitString());
    e->accept();
}

}  // namespace provexa
