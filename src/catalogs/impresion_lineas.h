#pragma once
// The printed classification tree: the lines and, when asked for, the sublines under each line,
// the sub-sublines under each subline and the sub-sub-sublines under each of those, each level
// restricted by a typed list of keys and ranges ("1,3,5-12"), in key or description order, with
// a count under every parent of more than one child and the number of rows of each level.
//
// Each level is read once, before the job begins, in the order of the report and limited to
// the keys of the levels above it; the rows are then placed under their parents. Keys 0 are
// reserved and never printed or counted. Nothing typed reaches the SQL text: every list becomes
// a condition with bound values.

#include <QString>
#include <array>

#include "catalogs/impresion_comun.h"
#include "platform/sql/conexion.h"

namespace provexa::catalogos {

struct FiltroArbolLineas {
    // Key lists of the line, subline, sub-subline and sub-sub-subline fields.
    std::array<QString, 4> listas;
    // Levels 2, 3 and 4 included (entries 1 to 3; entry 0, the lines, is always printed).
    std::array<bool, 4> incluye{true, false, false, false};
    bool alfabetico = false;
};

struct ResultadoArbolLineas {
    EstadoImpresion estado = EstadoImpresion::SinRegistros;
    // The four lists as the conditions read them, for the fields to show.
    std::array<QString, 4> listas;
    // Rows printed per level.
    std::array<int, 4> registros{0, 0, 0, 0};
    // False when the finished document could not be delivered.
    bool entregado = false;
};

// "CATALOGO DE " and the level names in use joined with "," and " y " (" e " before a name
// beginning with "I"), from the names of the company.
QString TituloArbolLineas(const std::array<bool, 4>& incluye);

// Prints the tree through gImpresora from `con`. An empty selection shows
// "Aviso: No se encontraron registros por mostrar" titled `tituloVentana` and begins no job.
ResultadoArbolLineas ImprimeArbolLineas(const sql::ConexionRef& con, const FiltroArbolLineas& filtro, const QString& tituloVentana);

}  // namespace provexa::catalogos
