#pragma once
// The windows of the general catalogues in the form registry.

namespace provexa {

// frmTipoMoneda, FrmTipoImpuesto, frmTipoProducto, frmUNIDADINV and frmAgrupProducto.
void RegistraFormasCatalogos();

}  // namespace provexa
