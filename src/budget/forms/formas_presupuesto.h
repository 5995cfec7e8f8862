#pragma once
// The budget windows, registered by name for the menus.

namespace provexa {

void RegistraFormasPresupuesto();

}  // namespace provexa
