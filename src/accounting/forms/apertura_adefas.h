#pragma once
// What the prior-year windows check when they open and each time they are activated.

class QWidget;

namespace provexa {

// The configuration row of the prior-year link must exist: opening without it stays quiet (false)
// and the first activation tells why and closes the window. With `conBaseContable` (always, or
// only when opening) the company must have an accounting database defined, else its message and
// the window closes. A failed read is told and counts as passed. False when the window does not
// go on; `cerrando` is set once it is closing, and then every later check answers false.
enum class BaseContableADEFAS { NoSeRevisa, AlAbrir, Siempre };
bool VerificaVentanaADEFAS(QWidget* forma, bool alAbrir, BaseContableADEFAS baseContable, bool& cerrando);

}  // namespace provexa
