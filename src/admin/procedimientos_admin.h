#pragma once
// Stored procedures of company administration on the company database.

namespace provexa {

// GEN_ActualizaParametros(61 values in the order of admin::kColumnasParametros): the company's
//   parameters row holds those values afterwards (inserted when it is missing).
// GEN_ActualizaNombresLabels(company, the four level flags, the four level names, the ten label
//   names): the company's label row holds them afterwards (inserted when it is missing).
// GEN_ActualizaCuentasAcopladas(account, 2, 4): adds the trimmed account to the coupled accounts
//   (an account already there stays once); the two fixed numbers are not recorded.
// GEN_ActualizaCuentaNoValidar(account): the same for the accounts without budget validation.
// GEN_ObtenerListaCuentasAcopladas(): one row per coupled account (EMP_Cuenta), in key order.
void RegistraProcedimientosAdministracion();

}  // namespace provexa
