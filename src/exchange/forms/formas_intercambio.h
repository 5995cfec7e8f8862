#pragma once
// The windows of data exchange and one-shot catalogue loads, registered by name for the menu
// dispatch.

namespace provexa {

void RegistraFormasIntercambio();

}  // namespace provexa
