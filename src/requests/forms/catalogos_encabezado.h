#pragma once
// The catalogue searches on a request header's key fields, shared by the request forms: F2 lists
// a catalogue by name, F3 by key, and the key chosen is typed into the field as the user's own
// entry, so the field's own check and change rules run once.

#include <QString>

#include <cstdint>

class QWidget;

namespace provexa::controles {
class sText;
}

namespace provexa::solicitudes {

// Says which registered catalogue the field searches, the key column when it is not the
// catalogue's own, and the condition that always holds. The field keeps its own kind (its checks
// and messages stand).
void PreparaCatalogoEncabezado(controles::sText* campo, const char* catalogo, const char* clave,
                               const char* restriccion);

// Which area key a field holds: sub-directions and departments are searched among those of the
// direction typed.
enum class AreaCatalogo { Otra, Subdireccion, Departamento };

// Opens the search of the field's catalogue over `padre` (by key or by name), narrowed by the
// field's fixed condition and, for a sub-direction or department, by `direccion`; the key chosen
// is typed into the field when it is enabled.
void BuscaCatalogoEncabezado(QWidget* padre, controles::sText* campo, bool porClave, AreaCatalogo area,
                             int32_t direccion);

}  // namespace provexa::solicitudes
