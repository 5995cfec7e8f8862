#pragma once
// The administration windows on a 1366x768 screen: a window of the main window's area, centred.
// A picture of the screen is written when PROVEXA_CAPTURAS names a folder.

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QString>
#include <QWidget>

namespace provexa::pruebas {

// Shows the window inside the area of a 1366x768 main window (less the task bar), centred, and
// writes the picture as <nombre>.png.
inline QMdiSubWindow* MuestraAdminEn1366x768(QMainWindow& ventana, QWidget* forma, const QString& nombre)
{
    auto* area = new QMdiArea(&ventana);
    ventana.setCentralWidget(area);
    ventana.resize(1366, 728);
    ventana.show();
    QMdiSubWindow* sub = area->addSubWindow(forma);
    sub->resize(sub->sizeHint().expandedTo(forma->size() + QSize(8, 30)));
    sub->move((area->width() - sub->width()) / 2, (area->height() - sub->height()) / 2);
    sub->show();
    QApplication::processEvents();
    if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS"))
        ventana.grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    return sub;
}

}  // namespace provexa::pruebas
