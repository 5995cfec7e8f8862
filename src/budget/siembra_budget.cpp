#include "budget/siembra_budget.h"

namespace provexa {

// Nothing of this area is seeded yet.
bool SiembraDatosPresupuesto(sql::Conexion&)
{
    return true;
}

}  // namespace provexa
