/*
 * Seeds three stock catalogues through SiembraFilas, one call per table. The calls are joined with
 * &&, so the first failure skips the tables after it and the result is false; tables already
 * seeded are not undone here.
 */
#include "inventory/siembra_inventory.h"

#include "core/siembra_nucleo.h"

namespace provexa {

// The stock catalogues every company starts with: the reserved key-0 rows, the destination "we
// ourselves", the general warehouse of company 1 and the first entry and exit types.
bool SiembraDatosInventario(sql::Conexion& con)
{
    const QString vacia;
    // Each row's values follow the order of the column names above it, so a column added to a list
    // needs a value in every row. The key-0 rows carry an empty text and are inactive. In the last
    // table a key is unique only together with its type: "E" and "S" both have a 0 and a 1.
    return SiembraFilas(con, QStringLiteral("INV_TipoOrigenDestino"),
                        {QStringLiteral("TOD_Clave"), QStringLiteral("TOD_Descripcion"), QStringLiteral("TOD_Activo")}, 1,
                        {{0, vacia, 0}, {1, QStringLiteral("NOSOTROS MISMOS"), 1}}) &&
           SiembraFilas(con, QStringLiteral("INV_Almacen"),
                        {QStringLiteral("ALM_Clave"), QStringLiteral("ALM_Nombre"), QStringLiteral("ALM_Activo"),
                         QStringLiteral("EMP_Clave")},
                        1, {{0, vacia, 0, 1}, {1, QStringLiteral("ALMACEN GENERAL"), 1, 1}}) &&
           SiembraFilas(con, QStringLiteral("INV_TipoEntradaSalida"),
                        {QStringLiteral("TES_Tipo"), QStringLiteral("TES_Clave"), QStringLiteral("TES_Descripcion"),
                         QStringLiteral("TES_CapturaCosto"), QStringLiteral("TES_ActualizaCosto"),
                         QStringLiteral("TES_Activo"), QStringLiteral("FOR_Clave")},
                        2,
                        {{QStringLiteral("E"), 0, vacia, 0, 0, 0, 1},
                         {QStringLiteral("S"), 0, vacia, 0, 0, 0, 1},
                         {QStringLiteral("E"), 1, QStringLiteral("INVENTARIO INICIAL"), 1, 1, 1, 19},
                         {QStringLiteral("S"), 1, QStringLiteral("CONSUMO INTERNO"), 0, 0, 1, 20}});
}

}  // namespace provexa
