#include "admin/siembra_admin.h"

namespace provexa {

// Nothing of this area is seeded yet.
bool SiembraDatosAdministracion(sql::Conexion&)
{
    return true;
}

}  // namespace provexa
