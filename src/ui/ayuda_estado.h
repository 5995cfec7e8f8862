#pragma once
// Panel 1 of the main window's status line: the help line of whatever has the focus. The
// controls kit writes it; the main window installs the writer that shows it. Without a writer
// the text is only kept (so it can be read back, as tests do).

#include <QString>
#include <functional>

namespace provexa::ui {

void EscribeAyudaEstado(const QString& texto);
// The last text written.
QString AyudaEstado();
// The main window's panel (nullptr: nothing is shown, the text is only kept).
void InstalaPanelAyuda(std::function<void(const QString&)> escritor);

}  // namespace provexa::ui
