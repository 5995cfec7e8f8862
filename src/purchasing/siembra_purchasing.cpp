#include "purchasing/siembra_purchasing.h"

namespace provexa {

// Nothing of this area is seeded yet.
bool SiembraDatosCompras(sql::Conexion&)
{
    return true;
}

}  // namespace provexa
