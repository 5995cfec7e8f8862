#pragma once
// Where the cursor of the request-for-quotation lines goes on a key. The code and description
// columns are never edited: the cursor keeps to the mark, quantity, unit and brand columns.

namespace provexa::compras {

namespace columna_cotizacion {
constexpr int kCodigo = 0;
constexpr int kDescripcion = 1;
constexpr int kMarca = 2;     // the quote mark
constexpr int kCantidad = 3;
constexpr int kUnidad = 4;
constexpr int kMarcaProducto = 5;  // the brand
}  // namespace columna_cotizacion

enum class TeclaCotizacion { Enter, Derecha, Izquierda, Esc };

struct MovimientoCotizacion {
    enum class Tipo {
        Celda,          // to (fila, columna)
        FinDeLineas,    // past the brand of the last line: the selection is checked
        PrimerProveedor,  // Esc at the first line's mark: back to supplier field 1
        Nada            // the key is the grid's own
    } tipo = Tipo::Nada;
    int fila = 0;
    int columna = 0;
};

// `fila` 0-based among `lineas` request lines.
MovimientoCotizacion MueveCursorCotizacion(int fila, int columna, TeclaCotizacion tecla, int lineas);

// A click on the code or the description moves to the mark of that line.
int ColumnaEditable(int columna);

}  // namespace provexa::compras
