/*
 * Turns Qt's mouse, focus and click events into the signals and help-line texts the forms work
 * with. Overrides let Qt handle the event first, except the button's mouse press, which is
 * announced beforehand. Button and check box share one help line and touch it only when they have
 * a help text.
 */
#include "platform/controls/controles_basicos.h"

#include "platform/controls/ayuda.h"
#include "platform/controls/teclas.h"

#include <QMouseEvent>

namespace provexa::controles {

namespace {
// Left, right and middle give 1, 2 and 4; other buttons give 0.
int BotonVB(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}
}  // namespace

sLabel::sLabel(QWidget* padre, const QString& nombre) : QLabel(padre)
{
    if (!nombre.isEmpty()) setObjectName(nombre);
}

void sLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // The release can arrive with the pointer dragged off the label: at x = -3 there is no Click.
    if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint())) emit Click();
}

sButton::sButton(const QString& caption, QWidget* padre, const QString& nombre) : QPushButton(caption, padre)
{
    if (!nombre.isEmpty()) setObjectName(nombre);
    connect(this, &QPushButton::clicked, this, &sButton::Click);
}

void sButton::focusInEvent(QFocusEvent* e)
{
    QPushButton::focusInEvent(e);
    if (!help_.isEmpty()) MuestraAyuda(help_);
}

void sButton::focusOutEvent(QFocusEvent* e)
{
    QPushButton::focusOutEvent(e);
    // Qt sends this before the next control's focus-in, so emptying the line cannot wipe that
    // control's text.
    if (!help_.isEmpty()) MuestraAyuda(QString());
}

void sButton::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    emit MouseDown(BotonVB(e->button()), EstadoShift(e->modifiers()), p.x(), p.y());
    QPushButton::mousePressEvent(e);
}

sCheck::sCheck(const QString& caption, QWidget* padre, const QString& nombre) : QCheckBox(caption, padre)
{
    if (!nombre.isEmpty()) setObjectName(nombre);
    connect(this, &QCheckBox::clicked, this, &sCheck::Click);
    // On a user's click toggled precedes clicked, so Cambio comes before Click.
    connect(this, &QCheckBox::toggled, this, &sCheck::Cambio);
}

void sCheck::focusInEvent(QFocusEvent* e)
{
    QCheckBox::focusInEvent(e);
    if (!help_.isEmpty()) MuestraAyuda(help_);
}

void sCheck::focusOutEvent(QFocusEvent* e)
{
    QCheckBox::focusOutEvent(e);
    if (!help_.isEmpty()) MuestraAyuda(QString());
}

sFrame::sFrame(const QString& caption, QWidget* padre, const QString& nombre) : QGroupBox(caption, padre)
{
    if (!nombre.isEmpty()) setObjectName(nombre);
}

}  // namespace provexa::controles
