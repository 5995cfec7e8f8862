#pragma once
// The windows of the warehouses (receipts, requisitions, other movements, counts, stock
// reports), registered by name for the menu dispatch.

namespace provexa {

void RegistraFormasInventario();

}  // namespace provexa
