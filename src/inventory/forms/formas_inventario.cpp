#include "inventory/forms/formas_inventario.h"

#include "core/forms/registro_formas.h"

namespace provexa {

void RegistraFormasInventario()
{
    // Each warehouse window adds its RegistraForma(...) line here.
}

}  // namespace provexa
