#pragma once
// The working forms of every area, registered with the form registry (core/forms) at start-up.

namespace provexa {

// Calls each area's RegistraFormas<Area>() once; a form whose area registers nothing yet opens
// as the plain "not yet available" window.
void RegistraFormasDelSistema();

}  // namespace provexa
