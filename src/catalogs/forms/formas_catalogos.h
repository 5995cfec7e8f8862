#pragma once
// The windows of the general catalogues in the form registry.

namespace provexa {

// frmTipoMoneda, FrmTipoImpuesto, frmTipoProducto, frmUNIDADINV and frmAgrupProducto; the
// classification levels frmLINEA, frmSLINEA, frmSSLinea and frmSSSLinea; the
// printed catalogues frmCatLinea, CatProveedor and frmcatproducto; the supplier window
// MantProveedores; the organisational units MantDirecDepa and MantSubDirecDepa.
void RegistraFormasCatalogos();

}  // namespace provexa
