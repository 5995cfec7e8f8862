#pragma once
// The stored procedures of journal entries and prior-year obligations: registered by name for
// EjecutaSP.

namespace provexa {

void RegistraProcedimientosContabilidad();

}  // namespace provexa
