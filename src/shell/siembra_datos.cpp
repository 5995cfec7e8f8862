/*
 * Runs the seeding function of each area on one connection, inside a single atomic block, and
 * returns that block's result. The areas share nothing here but the connection.
 */
#include "shell/siembra_datos.h"

#include "accounting/siembra_accounting.h"
#include "admin/siembra_admin.h"
#include "assets/siembra_assets.h"
#include "budget/siembra_budget.h"
#include "catalogs/siembra_catalogs.h"
#include "catalogs/siembra_productos.h"
#include "core/siembra_nucleo.h"
#include "exchange/siembra_exchange.h"
#include "inventory/siembra_inventory.h"
#include "purchasing/siembra_purchasing.h"
#include "requests/siembra_requests.h"
#include "treasury/siembra_treasury.h"
#include "works/siembra_works.h"

namespace provexa {

bool SiembraDatosDelSistema(sql::Conexion& con)
{
    return con.Atomico([&] {
        // The && chain stops at the first area that returns false, and that false is what Atomico
        // receives. A new area belongs after the ones whose rows it refers to.
        return SiembraDatosNucleo(con) && SiembraDatosPresupuesto(con) && SiembraDatosCatalogos(con) &&
               SiembraDatosProductos(con) &&
               SiembraDatosSolicitudes(con) && SiembraDatosCompras(con) && SiembraDatosInventario(con) &&
               SiembraDatosTesoreria(con) && SiembraDatosContabilidad(con) && SiembraDatosObras(con) &&
               SiembraDatosActivos(con) && SiembraDatosAdministracion(con) && SiembraDatosIntercambio(con);
    });
}

}  // namespace provexa
