/*
 * Seeds the asset classification table by handing six fixed rows and their column names to
 * SiembraFilas.
 */
#include "assets/siembra_assets.h"

#include "core/siembra_nucleo.h"

namespace provexa {

bool SiembraDatosActivos(sql::Conexion& con)
{
    // Key, name, and its base, usable, restorable and default marks.
    static const std::vector<QVariantList> clasificaciones = {
        {1, QStringLiteral("ACTIVO"), 1, 1, 0, 1},   {2, QStringLiteral("VENDIDO"), 0, 0, 0, 1},
        {3, QStringLiteral("ROBADO"), 0, 0, 0, 1},   {4, QStringLiteral("PERDIDO"), 0, 0, 1, 1},
        {5, QStringLiteral("OBSOLETO"), 0, 1, 0, 1}, {6, QStringLiteral("DESCOMPUESTO"), 0, 0, 1, 1},
    };
    // Each row's values follow the order of these names: PERDIDO with 0, 0, 1, 1 is not base, not
    // usable, restorable and default. A column added here needs a value in every row.
    return SiembraFilas(con, QStringLiteral("INV_Clasificacion"),
                        {QStringLiteral("CLS_Clave"), QStringLiteral("CLS_Descripcion"), QStringLiteral("CLS_Base"),
                         QStringLiteral("CLS_Utilizable"), QStringLiteral("CLS_Restaurable"),
                         QStringLiteral("CLS_Default")},
                        1, clasificaciones);
}

}  // namespace provexa
