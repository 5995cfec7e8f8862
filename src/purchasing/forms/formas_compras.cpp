#include "purchasing/forms/formas_compras.h"

#include "core/forms/registro_formas.h"

namespace provexa {

void RegistraFormasCompras()
{
    // Each purchasing window adds its RegistraForma(...) line here.
}

}  // namespace provexa
