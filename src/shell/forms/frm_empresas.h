#pragma once
// The company chooser, shown by the backdrop.

#include <QWidget>

namespace provexa {

// Creates the chooser owned by `propietario` (shown by the caller).
QWidget* CreaSelectorEmpresas(QWidget* propietario);

}  // namespace provexa
