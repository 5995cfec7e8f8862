#pragma once
// The stored procedures of the treasury: registered by name for EjecutaSP.

namespace provexa {

void RegistraProcedimientosTesoreria();

}  // namespace provexa
