#pragma once
// The catalogue grid on screen: the grid view with the member's column widths, hidden column
// and tool tip, named "dtb" as the catalogue windows name it.

#include "catalogs/forms/vista_rejilla.h"
#include "catalogs/miembros_catalogo.h"

namespace provexa::catalogos {

class RejillaCatalogo : public VistaRejilla {
    Q_OBJECT
public:
    RejillaCatalogo(RejillaDatos& datos, const MiembroCatalogo& miembro, QWidget* padre = nullptr);
};

// Twips of the windows' layouts to pixels at this program's 96 dots per inch.
inline int Pixeles(int twips) { return twips / 15; }

}  // namespace provexa::catalogos
