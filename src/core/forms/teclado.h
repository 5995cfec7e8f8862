#pragma once
// Keyboard navigation of the capture forms: Enter moves to the next control as Tab would, Esc to
// the previous one as Shift+Tab would. The keys are sent as real key events to the control that
// has the focus, so the form's own tab order decides where the focus goes.

#include <QString>
#include <functional>

class QKeyEvent;
class QObject;
class QWidget;

namespace provexa {

// Enter: the code becomes 0 and Tab is sent; Esc: the code becomes 0 and Shift+Tab is sent;
// other keys are left alone. Call it before the control handles the key (a KeyPress filter),
// and drop the key when the code came back 0.
void TeclaNavegacion(int& tecla);
void EnterComoTab(short& tecla);
// Esc or Up send Shift+Tab, Enter or Down send Tab, and the code becomes 0. `conFlechas` is the
// flag its callers pass; it does not change what happens.
void TeclaNavegacionFlechas(int& tecla, bool conFlechas = true);

// Tab, and Shift+Tab, to the control that has the focus.
void EnviaTab();
void EnviaShiftTab();

// Makes Enter act as Tab and Esc as Shift+Tab on every control of `forma` (the forms'
// key-preview handler). Enter on a button still presses the button. With `flechas`, Up and
// Down act as Shift+Tab and Tab as well.
void InstalaNavegacion(QWidget* forma, bool flechas = false);

// Key-character filter on a control: `filtro` gets the typed character (code) and the control's
// current text and returns the character to let through, or 0 to refuse the key (the key
// handlers built on ValidaTeclaNumero and its companions). Keys without text pass.
using FiltroTecla = std::function<int(int caracter, const QString& textoActual)>;
void FiltraTeclas(QWidget* control, FiltroTecla filtro);

}  // namespace provexa
