#include "accounting/procedimientos_contabilidad.h"

#include "accounting/polizas_diarias.h"

namespace provexa {

void RegistraProcedimientosContabilidad()
{
    RegistraProcedimientosPolizasDiarias();
}

}  // namespace provexa
