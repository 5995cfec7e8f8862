#include "shell/arranque.h"

#include "catalogs/procedimientos_catalogos.h"
#include "core/lineas_impresion.h"
#include "core/procedimientos_nucleo.h"

namespace provexa {

void RegistraProcedimientosDelSistema()
{
    RegistraProcedimientosNucleo();
    RegistraProcedimientosImpresion();
    RegistraProcedimientosCatalogos();
}

}  // namespace provexa
