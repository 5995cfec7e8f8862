#pragma once
// The windows of material and service requests, registered by name in the form registry.

namespace provexa {

void RegistraFormasSolicitudes();

}  // namespace provexa
