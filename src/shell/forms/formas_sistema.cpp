#include "shell/forms/formas_sistema.h"

namespace provexa {

void RegistraFormasDelSistema()
{
    // Each area adds the call of its RegistraFormas<Area>() here, in the order of the areas.
}

}  // namespace provexa
