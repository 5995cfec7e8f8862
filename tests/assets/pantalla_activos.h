#pragma once
// The asset windows on a 1366x768 screen: a window of the main window's area, or a dialog
// centred over it. A picture of the screen is written when PROVEXA_CAPTURAS names a folder.

#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace provexa::pruebas {

// Shows the window inside the area of a 1366x768 main window (less the task bar), centred.
inline QMdiSubWindow* MuestraActivosEn1366x768(QMainWindow& ventana, QWidget* forma)
{
    auto* area = new QMdiArea(&ventana);
    ventana.setCentralWidget(area);
    ventana.resize(1366, 728);
    ventana.show();
    QMdiSubWindow* sub = area->addSubWindow(forma);
    sub->resize(sub->sizeHint().expandedTo(forma->size() + QSize(8, 30)).boundedTo(area->size()));
    sub->move((area->width() - sub->width()) / 2, (area->height() - sub->height()) / 2);
    sub->show();
    return sub;
}

// The main window with a dialog drawn where it stands over it.
inline QPixmap PantallaConDialogoActivos(QMainWindow& ventana, QDialog& dialogo)
{
    QPixmap p = ventana.grab();
    QPainter pintor(&p);
    pintor.drawPixmap(ventana.mapFromGlobal(dialogo.frameGeometry().topLeft()), dialogo.grab());
    return p;
}

inline void GuardaCapturaActivos(const QPixmap& p, const QString& nombre)
{
    if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS"))
        p.save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QLatin1Char('/') + nombre + QStringLiteral(".png"));
}

}  // namespace provexa::pruebas
