#pragma once
// The keys every working window answers alike, once the window itself has left them unanswered
// (its fields, its grid and its own handlers had the first word):
//  - Enter in a field (a text or number box, a list, a check box or an option) goes on to the
//    next one as Tab does. Where the field's own answer already moved the focus (a key that
//    loaded what follows), or asked for a move the program makes next, the focus stays where
//    it was sent.
//  - Esc leaves the window as its "Salir" button does (the button is pressed, so its questions
//    are asked); a window without one is closed as by its close box. While "Salir" is disabled
//    or hidden (a capture to finish or cancel first) Esc does nothing.

class QWidget;

namespace provexa {

// Gives `forma` those keys: `marco` is the frame that holds it (its sub-window in the main
// window), where the keys the form leaves unanswered arrive.
void InstalaTeclasVentana(QWidget* forma, QWidget* marco);

// The "Salir" button of the window, or null (a button captioned "Salir", whatever its hot key;
// a shown one before a hidden one).
QWidget* BotonSalirDe(QWidget* forma);

}  // namespace provexa
