#pragma once
// Layout helpers for report workbooks. Each one selects a range of the active sheet by its
// address ("B2", "A5:H5") and sets properties of the selection; numbers are the spreadsheet's
// published enumeration values (xl::Ninguno = -4142, xl::Centro = -4108, ...). A bad range
// address makes the helper return false and change nothing: the calling report decides.

#include "platform/workbook/libro_excel.h"

#include <QString>
#include <cstdint>

namespace provexa {

// Writes `texto` into the first cell of the range as a typed entry (a text beginning with "="
// is a formula), then sets the font of the whole range: Arial, the size, the underline style,
// automatic colour, italic and bold.
bool FuenteCeldas(LibroExcel& app, const QString& rango, const QString& texto, float tamano, bool negrita,
                  bool cursiva, int32_t subrayado);
// Alignments; no wrap, no rotation, no indent, no shrink-to-fit; the cells are not merged.
bool AlineaCeldas(LibroExcel& app, const QString& rango, int32_t horizontal, int32_t vertical);
// As AlineaCeldas, then merges the range.
bool CombinaCeldas(LibroExcel& app, const QString& rango, int32_t horizontal, int32_t vertical);
// No diagonals; the outer edges with `estiloBorde` and `peso`; inside horizontal lines with
// `interiorHorizontal`, inside vertical lines with `interiorVertical` (xl::Ninguno: none).
bool BordesCeldas(LibroExcel& app, const QString& rango, int32_t estiloBorde, int32_t peso,
                  int32_t interiorHorizontal, int32_t interiorVertical);
// No diagonals; the one border named by `indice` (xl::BordeIzquierdo .. xl::InteriorHorizontal,
// or a diagonal).
bool BordeCeldas(LibroExcel& app, const QString& rango, int32_t estilo, int32_t peso, int32_t indice);
// Solid fill; `color` as one RGB number (red + green·256 + blue·65536: 65535 is yellow).
bool ColorFondoCeldas(LibroExcel& app, const QString& rango, int32_t color);
// Width of the range's columns, in characters.
bool AnchoColumnas(LibroExcel& app, const QString& rango, double ancho);
// Height of the range's rows, in points.
bool AltoFilas(LibroExcel& app, const QString& rango, double alto);
// Number format of the range ("#,###,##0.00").
bool FormatoNumeroCeldas(LibroExcel& app, const QString& rango, const QString& formato);
// Page set-up of the active sheet: margins of 2 cm left and right and 2.5 cm top and bottom,
// no headers, footers, headings or printed gridlines, the centring flags, the orientation
// (xl::Vertical, xl::Apaisada), the paper size (xl::PapelCarta ...), and fitting to the pages
// wide and tall.
bool ConfiguraPaginaExcel(LibroExcel& app, bool centraHorizontal, bool centraVertical, int32_t orientacion,
                          int32_t papel, int32_t paginasAncho, int32_t paginasAlto);

}  // namespace provexa
