#include "requests/siembra_requests.h"

namespace provexa {

// Nothing of this area is seeded yet.
bool SiembraDatosSolicitudes(sql::Conexion&)
{
    return true;
}

}  // namespace provexa
