#pragma once
// The stored procedures the asset-side loaders call, one line of their file each:
//
// ACT_InsertaPersonal (employee key, direction, department: numbers; name): the employee and
//   his direction and department (the department as six-digit text); native 50000 when that
//   direction and department are not in GEN_DirecDepa.
// ACT_ImportaActivos (new key; inventory number, description, date as "yyyy/MM/dd" text (empty:
//   none), amount, group, subgroup, brand, model, series, kind, set mark, direction, department,
//   remark: texts; classification): an active asset in the warehouse, at the key given, with a
//   fresh row version.
// ACT_ImportaAsignaciones (inventory number, employee key: texts; 1): the employee holds the
//   active asset of that inventory number, which leaves the warehouse. An unknown inventory
//   number is refused as a missing reference, like an unknown employee.

namespace provexa {

void RegistraProcedimientosTraspasos();

}  // namespace provexa
