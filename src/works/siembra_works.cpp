#include "works/siembra_works.h"

namespace provexa {

// Nothing of this area is seeded yet.
bool SiembraDatosObras(sql::Conexion&)
{
    return true;
}

}  // namespace provexa
