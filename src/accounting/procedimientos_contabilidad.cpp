#include "accounting/procedimientos_contabilidad.h"

#include "accounting/poliza_entradas.h"
#include "accounting/poliza_salidas.h"
#include "accounting/polizas_diarias.h"

namespace provexa {

void RegistraProcedimientosContabilidad()
{
    RegistraProcedimientosPolizasDiarias();
    RegistraProcedimientosPolizaEntradas();
    RegistraProcedimientosPolizaSalidas();
}

}  // namespace provexa
