/*
 * Fills a search dialog owned by the caller for the GEN_Proveedor table and resets CodigoSalida to
 * 0, so a key from an earlier search is not taken for a new choice.
 */
#include "catalogs/forms/catalogo_proveedores.h"

namespace provexa {

void PreparaCatalogoProveedores(ui::Localizar& dlg, int largoClave, bool numerico)
{
    dlg.FldTipoDB = false;
    dlg.FldEnca = QStringLiteral("Catálogo de PROVEEDORES");
    dlg.DabaseName = QStringLiteral("GEN_Proveedor");
    dlg.FldName = QStringLiteral("PRO_Nombre");
    dlg.FldCve = QStringLiteral("PRO_Clave");
    dlg.FldVal = 0;
    dlg.FldCveMaxLen = largoClave;
    dlg.FldSCveMaxLen = 0;
    dlg.FldSCve.clear();
    dlg.FldFind = 1;
    dlg.FldClasiF = numerico;
    dlg.CodigoSalida = 0;
}

}  // namespace provexa
