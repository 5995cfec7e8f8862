#include "inventory/siembra_inventory.h"

namespace provexa {

// Nothing of this area is seeded yet.
bool SiembraDatosInventario(sql::Conexion&)
{
    return true;
}

}  // namespace provexa
