#pragma once

namespace provexa {

// The windows of fixed assets, by the names the menu opens them.
void RegistraFormasActivos();

}  // namespace provexa
