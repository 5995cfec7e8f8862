#pragma once
// The rules of the company editor's product, budget and request settings: the four product
// grouping levels, the product-code type and format, the exclusive budget-validation modes and
// the look-ups of the consolidated request's area keys.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "core/sesion.h"

namespace provexa::admin {

// One product grouping level: its box and its name field.
struct NivelAgrupacion {
    bool marcado = false;
    bool habilitado = false;        // the box
    bool nombreHabilitado = false;  // the name field (and its account-level field)
    QString nombre;
};
using NivelesAgrupacion = std::array<NivelAgrupacion, 4>;

// The levels as the load shows them: level 1 checked from its flag; levels 2 to 4 checked and
// enabled from theirs; a checked level enables its name and the next level's box.
NivelesAgrupacion NivelesAlCargar(const std::array<bool, 4>& marcados, const std::array<QString, 4>& nombres);

// After box k (0 to 3) took the value in n[k].marcado: a level checked without the level
// before it is cleared again; a level cleared empties and disables its name and every lower
// level (box and name). Returns the level whose name takes the focus, or -1.
int AplicaCambioNivel(NivelesAgrupacion& n, int k);

// The product-code format once the type is chosen: every "X" becomes "9" for numeric codes and
// every "9" becomes "X" for alphanumeric ones; blanks stay.
QString FormatoSegunTipo(const QString& formato, bool numerica);
// A key typed in the format field: the character to keep (an "x" becomes "X"), or 0 to drop it.
// Backspace, blank, Enter and Esc always pass; then "9" for numeric codes, "X" otherwise.
int TeclaFormato(int ascii, bool numerica);

// The three budget-validation modes exclude each other: checking mode `elegido` (0 to 2)
// clears the other two.
std::array<bool, 3> ModosValidacion(const std::array<bool, 3>& actuales, int elegido);

// Whether the direction has sub-directions (GEN_SubDirecDepa); nothing after a failure
// (reported). The names of the consolidated request's areas are read with the catalogue's own
// look-ups (catalogs/direcciones.h).
std::optional<bool> DireccionConSubdirecciones(const ConexionRef& con, int32_t direccion);

namespace textos_empresa {
inline const QString kFaltaNombreAgrupador = QStringLiteral("Debe de especificar nombre del agrupador, verifique...");
inline const QString kFaltaDireccion =
    QStringLiteral("Debe de especificar la CLAVE de la DIRECCION del área solicitante...");
inline const QString kFaltaDepartamento = QStringLiteral("Debe de especificar la CLAVE del CENTRO de COSTO...");
inline const QString kFaltaEntregarEn = QStringLiteral("Debe de especificar en donde se entregara lo solicitado...");
}  // namespace textos_empresa

}  // namespace provexa::admin
