#pragma once
// What the works workbooks share: cell addresses by column number (0 is A), a text written in
// Arial, the thin box with inside vertical lines their rows carry, and the file a new workbook is
// saved as without ever overwriting another; the accounting connection held open for a build.

#include <QString>
#include <vector>

#include "platform/workbook/libro_excel.h"
#include "accountinglink/enlace_contable.h"

namespace provexa::obras {

// Column numbers of the workbooks' cells.
namespace col_libro_obras {
constexpr int kA = 0, kB = 1, kC = 2, kD = 3, kE = 4, kF = 5, kG = 6, kH = 7, kI = 8, kJ = 9, kK = 10, kL = 11,
              kM = 12, kN = 13, kO = 14, kP = 15;
}

QString ColumnaLibroObras(int col);
QString CeldaLibroObras(int col, int fila);
// The cells of one row from column c1 to c2.
QString RangoLibroObras(int c1, int c2, int fila);

// The text (or formula) into the range's first cell, Arial of that size, not italic.
void TextoLibroObras(LibroExcel& libro, const QString& celda, const QString& texto, float tamano, bool negrita);
// Thin continuous edges and inside vertical lines, no inside horizontal lines.
void EnmarcaLibroObras(LibroExcel& libro, const QString& rango);

// One title row of a workbook: its text in Arial of that size.
struct TituloLibroObras {
    QString texto;
    float tamano;
    bool negrita;
};
// The sheet without gridlines, the widths of columns A on, and the title rows from row 1: each
// text into column B, aligned left and bottom, then B to `ultima` merged and centred.
void EncabezaLibroObras(LibroExcel& libro, const std::vector<double>& anchos, const std::vector<TituloLibroObras>& titulos,
                        int ultima);

// The path in `carpeta` of `base` + ".xlsx"; when a file of that name exists, " (2)", " (3)" ...
// before the extension, so an existing workbook is never overwritten.
QString ArchivoLibroObras(const QString& carpeta, const QString& base);

}  // namespace provexa::obras
