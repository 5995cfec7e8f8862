#include "catalogs/siembra_catalogs.h"

#include "catalogs/miembros_catalogo.h"
#include "catalogs/siembra_proveedores.h"
#include "core/siembra_nucleo.h"

namespace provexa {

bool SiembraDatosCatalogos(sql::Conexion& con)
{
    // The reserved key-0 row of each grid catalogue: products and documents name it where they
    // hold "none"; the grids never list, count or write it.
    for (const catalogos::MiembroCatalogo& m : catalogos::MiembrosCatalogo()) {
        if (!SiembraFilas(con, m.tabla, {m.columnaClave, m.columnaDescripcion, m.columnaIndicador}, 1,
                          {{0, QStringLiteral(""), 0}}))
            return false;
    }
    return SiembraDatosProveedores(con);
}

}  // namespace provexa
