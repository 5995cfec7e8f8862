#pragma once
// Where the close box of a sub-window of the main window is drawn, so that a test clicks it as
// the user does (the click first moves the focus to the sub-window's frame).

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPoint>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

namespace provexa::pruebas {

inline QPoint CajaDeCierre(QMdiSubWindow* sub)
{
    QStyleOptionTitleBar op;
    op.initFrom(sub);
    op.subControls = QStyle::SC_All;
    op.titleBarFlags = sub->windowFlags();
    op.titleBarState = int(sub->windowState());
    op.text = sub->windowTitle();
    const int borde = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int alto = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &op, sub);
    op.rect = QRect(borde, borde, sub->width() - 2 * borde, alto);
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &op, QStyle::SC_TitleBarCloseButton, sub).center();
}

// Clicks it as the user does: the pointer comes over the box (the frame acts on the part the
// pointer is over), then the button goes down and up.
inline void PulsaCajaDeCierre(QMdiSubWindow* sub)
{
    const QPoint p = CajaDeCierre(sub);
    QMouseEvent mueve(QEvent::MouseMove, p, sub->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(sub, &mueve);
    QTest::mouseClick(sub, Qt::LeftButton, {}, p);
}

}  // namespace provexa::pruebas
