#pragma once
// The treasury's windows, registered by name for the menus.

namespace provexa {

void RegistraFormasTesoreria();

}  // namespace provexa
