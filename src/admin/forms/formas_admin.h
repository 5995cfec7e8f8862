#pragma once
// The windows of company administration, registered by name for the menu dispatch.

namespace provexa {

void RegistraFormasAdministracion();

}  // namespace provexa
