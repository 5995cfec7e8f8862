#pragma once
// Registers the stored procedures of the core data services (the audit log); start-up and
// tests call it once.

namespace provexa {

void RegistraProcedimientosNucleo();

}  // namespace provexa
