#pragma once
// Stored procedures of budget control on the company database.

namespace provexa {

// GEN_ActualizaNivelesCCosto(level, characters), GEN_ActualizaNivelesCuenta(level, characters):
//   store one cost-centre or account level (a level already stored takes the new width).
// GEN_CuentaAcoplada(account or major account): one row whose EsCuentaAcoplada tells whether the
//   account's major account (its first segment) is coupled with cost centre.
// GEN_CuentaAcopladaConCCosto(account): the row of GEN_Empresa_CuentasAcopladasConCCosto of the
//   account's major account; none when it is not coupled.
void RegistraProcedimientosPresupuesto();

}  // namespace provexa
