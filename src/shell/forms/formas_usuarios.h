#pragma once
// The windows of users, rights and the supervisor password, registered with the form registry,
// and the supervisor dialogs installed for the other areas' forms.

namespace provexa {

void RegistraFormasUsuarios();

}  // namespace provexa
