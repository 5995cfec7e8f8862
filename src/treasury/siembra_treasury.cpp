#include "treasury/siembra_treasury.h"

namespace provexa {

// Nothing of this area is seeded yet.
bool SiembraDatosTesoreria(sql::Conexion&)
{
    return true;
}

}  // namespace provexa
