#pragma once
// What every process of the program sets up once before a company is opened.

namespace provexa {

// Registers the stored procedures of every module with the procedure registry.
void RegistraProcedimientosDelSistema();

}  // namespace provexa
