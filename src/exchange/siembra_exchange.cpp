#include "exchange/siembra_exchange.h"

namespace provexa {

// Nothing of this area is seeded yet.
bool SiembraDatosIntercambio(sql::Conexion&)
{
    return true;
}

}  // namespace provexa
