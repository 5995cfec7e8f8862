/*
 * Sets up the general grid view for one catalogue member, taking column widths, the hidden column
 * and the tool tip from its description.
 */
#include "catalogs/forms/rejilla_catalogo.h"

namespace provexa::catalogos {

RejillaCatalogo::RejillaCatalogo(RejillaDatos& datos, const MiembroCatalogo& miembro, QWidget* padre)
    : VistaRejilla(datos, padre)
{
    setObjectName(QStringLiteral("dtb"));
    setToolTip(miembro.tooltipRejilla);
    setColumnWidth(0, Pixeles(miembro.anchoClaveTwips));
    setColumnWidth(1, Pixeles(miembro.anchoDescripcionTwips));
    // The member's own columns start after key and description: three of them take columns 2, 3
    // and 4. A width of 1500 twips gives 100 pixels.
    for (size_t i = 0; i < miembro.propias.size(); ++i) setColumnWidth(2 + int(i), Pixeles(miembro.propias[i].anchoTwips));
    if (miembro.conIndicador) setColumnWidth(miembro.ColumnaIndicador(), Pixeles(miembro.anchoIndicadorTwips));
    if (miembro.conClaveOculta) setColumnHidden(miembro.ColumnaOculta(), true);
}

}  // namespace provexa::catalogos
