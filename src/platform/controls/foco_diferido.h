#pragma once
// A focus move that a field's handler asks for but makes only once the handler has ended (a
// check, a leave, a value that loads what follows). Until it is made, the keys the user typed
// ahead in that window wait, and then go in order to wherever the focus went: a clerk who types
// "1 Tab 1 Tab" while the first field loads finds both values where the screen put them, never
// the second one in a field the focus was about to leave.

#include <functional>

class QObject;
class QWidget;

namespace provexa::controles {

// Runs `mueve` once control returns to the event loop, unless `contexto` is gone by then. The
// window is the one `contexto` belongs to (its widget's window, or the one holding the focus).
void MueveFocoAlTerminar(QObject* contexto, std::function<void()> mueve);
// Puts the focus on `destino` that way (nothing when it is gone, hidden or disabled by then).
void PonFocoAlTerminar(QWidget* destino, Qt::FocusReason razon = Qt::OtherFocusReason);

// Whether a move asked for that way has not been made yet.
bool HayFocoPendiente();

}  // namespace provexa::controles
