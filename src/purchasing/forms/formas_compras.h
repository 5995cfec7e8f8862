#pragma once
// The windows of purchasing (quotations, orders, their reports), registered by name for the menu
// dispatch.

namespace provexa {

void RegistraFormasCompras();

}  // namespace provexa
