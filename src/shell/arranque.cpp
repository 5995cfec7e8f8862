#include "shell/arranque.h"

#include "core/lineas_impresion.h"
#include "core/procedimientos_nucleo.h"

namespace provexa {

void RegistraProcedimientosDelSistema()
{
    RegistraProcedimientosNucleo();
    RegistraProcedimientosImpresion();
}

}  // namespace provexa
