#pragma once
// The help line: entry fields, buttons and check boxes write their help text into the first
// panel of the main window's status bar when they get the focus, and empty it when they lose
// it. The main window installs where the text goes; without one the text is dropped.

#include <QString>
#include <functional>

namespace provexa::controles {

void InstalaLineaAyuda(std::function<void(const QString&)> destino);
void MuestraAyuda(const QString& texto);

}  // namespace provexa::controles
