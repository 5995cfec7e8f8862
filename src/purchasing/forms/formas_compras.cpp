#include "purchasing/forms/formas_compras.h"

#include "core/forms/registro_formas.h"
#include "purchasing/forms/forma_reporte_compras.h"
#include "purchasing/forms/sgensolcot.h"

namespace provexa {

void RegistraFormasCompras()
{
    // Each purchasing window adds its RegistraForma(...) line here.
    compras::RegistraReportesCompras();
    compras::RegistraSGenSolCOT();
}

}  // namespace provexa
