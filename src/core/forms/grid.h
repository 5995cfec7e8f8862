#pragma once
// Stepping through the cells of a grid and limiting what is typed into its numeric columns.
// Rows are the table's data rows (the column headings are the table's header, not a row).

class QTableWidget;

namespace provexa {

enum DireccionCelda { kDerecha = 0, kIzquierda = 1, kAbajo = 2, kArriba = 3 };

// Moves the current cell one step. Right: while the column is below the last column (limit
// -1) or below the limit; left: while the column is above 0; down: while the row is below the
// last row (limit -1) or below the limit; up: while the row is above the first row.
void MueveCeldaGrid(QTableWidget* grid, int direccion, int limite = -1);

// The kind of a column (tipoColumna::kMoneda, kEnteroLargo, kEnteroCorto of core/teclas.h), kept
// in the column's heading.
void EstableceTipoColumnaGrid(QTableWidget* grid, int columna, int tipo);
int TipoColumnaGrid(const QTableWidget* grid, int columna);

// True when the text being edited in that column (the open editor's text, else the current
// cell's) has reached the size the column's kind allows: call it from the editor's key press to
// refuse further digits.
bool CeldaExcedeLongitud(QTableWidget* grid, int columna);

}  // namespace provexa
