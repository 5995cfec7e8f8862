#pragma once
// A journal-entry window inside a main window the size of a 1366x768 screen less its panel,
// centred in the working area as the main window places its forms.

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace provexa::pruebas {

inline QMdiSubWindow* MuestraPolizaEn1366x768(QMainWindow& ventana, QWidget* forma)
{
    auto* area = new QMdiArea(&ventana);
    ventana.setCentralWidget(area);
    ventana.resize(1366, 728);
    ventana.show();
    QMdiSubWindow* sub = area->addSubWindow(forma);
    sub->resize(sub->sizeHint().expandedTo(forma->size() + QSize(8, 30)));
    sub->move((area->width() - sub->width()) / 2, (area->height() - sub->height()) / 2);
    sub->show();
    return sub;
}

}  // namespace provexa::pruebas
