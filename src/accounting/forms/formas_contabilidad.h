#pragma once
// The windows of journal entries and prior-year obligations, registered by name for the menus.

namespace provexa {

void RegistraFormasContabilidad();

}  // namespace provexa
