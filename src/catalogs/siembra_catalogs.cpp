#include "catalogs/siembra_catalogs.h"

namespace provexa {

// Nothing of this area is seeded yet.
bool SiembraDatosCatalogos(sql::Conexion&)
{
    return true;
}

}  // namespace provexa
