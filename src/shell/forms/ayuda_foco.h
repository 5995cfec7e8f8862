#pragma once
// The help line of windows built from plain Qt controls: a control that carries a status tip
// writes it into the first panel of the main window's status bar when it gets the focus.

class QWidget;

namespace provexa {

// Every control below `raiz` with a status tip (set before the call) shows it on focus.
void AyudaAlRecibirFoco(QWidget* raiz);

}  // namespace provexa
