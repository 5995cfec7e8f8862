#include "accounting/siembra_accounting.h"

namespace provexa {

// Nothing of this area is seeded yet.
bool SiembraDatosContabilidad(sql::Conexion&)
{
    return true;
}

}  // namespace provexa
