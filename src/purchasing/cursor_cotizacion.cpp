/*
 * Turns a key pressed in the quotation lines into a destination cell or an exit from the lines,
 * holding no state of its own. The column is first raised to the editable range, and the key then
 * decides.
 */
#include "purchasing/cursor_cotizacion.h"

#include <algorithm>

namespace provexa::compras {

int ColumnaEditable(int columna) { return std::max(columna, int(columna_cotizacion::kMarca)); }

MovimientoCotizacion MueveCursorCotizacion(int fila, int columna, TeclaCotizacion tecla, int lineas)
{
    using C = MovimientoCotizacion;
    namespace col = columna_cotizacion;
    columna = ColumnaEditable(columna);
    // With two lines, Enter on the brand of row 1 gives FinDeLineas, because 1 + 1 < 2 fails.
    switch (tecla) {
    case TeclaCotizacion::Enter:
    case TeclaCotizacion::Derecha:
        if (columna < col::kMarcaProducto) return {C::Tipo::Celda, fila, columna + 1};
        if (fila + 1 < lineas) return {C::Tipo::Celda, fila + 1, col::kMarca};
        return {C::Tipo::FinDeLineas, fila, columna};
    case TeclaCotizacion::Izquierda:
    case TeclaCotizacion::Esc:
        if (columna > col::kMarca) {
            if (tecla == TeclaCotizacion::Esc) return {};
            return {C::Tipo::Celda, fila, columna - 1};
        }
        if (fila > 0) return {C::Tipo::Celda, fila - 1, col::kMarcaProducto};
        if (tecla == TeclaCotizacion::Esc) return {C::Tipo::PrimerProveedor, 0, col::kMarca};
        return {};
    }
    return {};
}

}  // namespace provexa::compras
