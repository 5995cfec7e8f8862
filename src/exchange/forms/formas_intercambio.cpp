#include "exchange/forms/formas_intercambio.h"

#include "core/forms/registro_formas.h"

namespace provexa {

void RegistraFormasIntercambio()
{
    // Each exchange or loader window adds its RegistraForma(...) here.
}

}  // namespace provexa
