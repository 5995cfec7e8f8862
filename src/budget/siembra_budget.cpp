#include "budget/siembra_budget.h"

#include "budget/libro_compromisos.h"

namespace provexa {

// A database brought from a release that did not keep where each group of the commitment
// ledger stands gets those rows from its ledger; nothing else of this area is seeded.
bool SiembraDatosPresupuesto(sql::Conexion& con)
{
    return CompletaSaldosLibro(con);
}

}  // namespace provexa
