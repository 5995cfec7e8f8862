#pragma once
// What a key does on the quotation capture grid: where the cursor goes, whether the key is
// dropped, and which message is shown. The cursor keeps to the unit, brand, days and price
// columns; past the price of the last line the capture goes on with the header data.

#include <QString>
#include <optional>

#include "purchasing/captura_cotizacion.h"

namespace provexa::compras {

enum class TeclaCaptura { Enter, Derecha, Izquierda, Esc };

struct EfectoTecla {
    bool descarta = false;           // the key is not passed on to the grid
    std::optional<QString> mensaje;  // shown with the error icon; the next cell check stays silent
    bool mueve = false;              // the cursor goes to (fila, columna)
    int fila = 0;
    int columna = 0;
    bool aEncabezado = false;        // the cursor left the lines: focus to the first header field
};

// A key on cell (fila, columna), lines 0-based among `lineas`; `editando` when it comes from the
// cell editor, which makes no quantity or brand test (the cell check does).
EfectoTecla TeclaRejillaCaptura(const std::vector<LineaCapturada>& lineas, int fila, int columna, TeclaCaptura tecla,
                                bool editando, bool exentoMarca);

// A click on a skipped column goes to the brand (code, description, quantity) or to the price
// (amount); other columns stay.
int ColumnaDeClic(int columna);

}  // namespace provexa::compras
