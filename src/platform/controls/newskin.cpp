#include "platform/controls/newskin.h"

#include "platform/dialogs/dialogos.h"

#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QPainter>

namespace provexa::controles {

namespace {

// The form a widget lies on: its window, or the MDI child window that holds it inside the main
// window (whose own title and skins are not the form's).
QWidget* FormaDe(const QWidget* w)
{
    for (auto* p = const_cast<QWidget*>(w); p; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<QMdiSubWindow*>(p)) return p;
    return nullptr;
}

}  // namespace

NewSkin::NewSkin(QWidget* padre, const QString& nombre) : QWidget(padre)
{
    setObjectName(nombre.isEmpty() ? QStringLiteral("NewSkin1") : nombre);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void NewSkin::setCaption(const QString& c)
{
    caption_ = c;
    if (QWidget* w = FormaDe(this); w && w != this) w->setWindowTitle(c);
    update();
}

QSize NewSkin::sizeHint() const { return {200, fontMetrics().height() + 10}; }

void NewSkin::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, QColor(0x1f, 0x3a, 0x68));
    g.setColorAt(1, QColor(0x6f, 0x8f, 0xc0));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, caption_);
}

QString TituloFormulario(const QWidget* w)
{
    if (!w) return TituloAplicacion();
    const QWidget* ventana = FormaDe(w);
    if (auto* skin = ventana->findChild<NewSkin*>(); skin && !skin->Caption().isEmpty()) return skin->Caption();
    if (!ventana->windowTitle().isEmpty()) return ventana->windowTitle();
    return TituloAplicacion();
}

}  // namespace provexa::controles
