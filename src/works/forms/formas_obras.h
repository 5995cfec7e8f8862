#pragma once
// The windows of public works by contract, registered by name for the menus.

namespace provexa {

void RegistraFormasObras();

}  // namespace provexa
