#pragma once
// The supplier catalogue that a field naming a supplier opens (the supplier window's search, a
// receipt's supplier field): the suppliers by name or by key, the chosen key in CodigoSalida.

#include "ui/forms/localizar.h"

namespace provexa {

// Sets the search up over GEN_Proveedor with keys of up to `largoClave` digits, sorted by key
// when `numerico`; the caller shows it and reads CodigoSalida.
void PreparaCatalogoProveedores(ui::Localizar& dlg, int largoClave, bool numerico);

}  // namespace provexa
