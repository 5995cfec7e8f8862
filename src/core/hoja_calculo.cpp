/*
 * Formats ranges of the workbook's active sheet for reports. The cell helpers hand a small
 * function to ParaCadaCelda, which parses the address and runs it on the style of each cell, row
 * by row; a bad address returns false before any cell is touched. Column widths and row heights
 * parse the address themselves, because whole columns or rows make sense there. The page set-up
 * takes no range and works on the sheet's page settings.
 */
#include "core/hoja_calculo.h"

#include <functional>

namespace provexa {
namespace {

// The range of cells of an address; whole rows or columns are not cell ranges here.
std::optional<RangoCeldas> RangoDeCeldas(const QString& direccion)
{
    auto r = RangoCeldas::DeDireccion(direccion);
    // Refusing whole rows and columns keeps the loop in ParaCadaCelda, and the merges, to a
    // bounded block of cells.
    if (!r || r->columnasCompletas || r->filasCompletas) return std::nullopt;
    return r;
}

// The callback also gets the range, so that a border helper can tell an edge cell from an inner
// one.
bool ParaCadaCelda(LibroExcel& app, const QString& direccion,
                   const std::function<void(const RangoCeldas&, int, int, EstiloCelda&)>& f)
{
    const auto r = RangoDeCeldas(direccion);
    if (!r) return false;
    HojaExcel& hoja = app.HojaActiva();
    for (int fila = r->fila1; fila <= r->fila2; ++fila)
        for (int col = r->columna1; col <= r->columna2; ++col) f(*r, fila, col, hoja.CeldaEn(fila, col).estilo);
    return true;
}

// Besides the two alignments, it resets wrap, rotation, indent and shrinking, so nothing from
// earlier formatting of the cell survives.
void Alinea(EstiloCelda& e, int32_t horizontal, int32_t vertical)
{
    e.alineacionHorizontal = horizontal;
    e.alineacionVertical = vertical;
    e.ajustaTexto = false;
    e.orientacion = 0;
    e.sangria = 0;
    e.reduceHastaAjustar = false;
}

}  // namespace

bool FuenteCeldas(LibroExcel& app, const QString& rango, const QString& texto, float tamano, bool negrita,
                  bool cursiva, int32_t subrayado)
{
    // Checked before writing, so a bad address leaves the text unwritten too. The text goes to the
    // top left cell only: for "A5:H5" that is A5, while the font reaches all eight cells.
    const auto r = RangoDeCeldas(rango);
    if (!r) return false;
    app.HojaActiva().Escribe(r->fila1, r->columna1, texto);
    return ParaCadaCelda(app, rango, [&](const RangoCeldas&, int, int, EstiloCelda& e) {
        e.fuente = QStringLiteral("Arial");
        e.tamano = tamano;
        e.subrayado = subrayado;
        e.cursiva = cursiva;
        e.negrita = negrita;
    });
}

bool AlineaCeldas(LibroExcel& app, const QString& rango, int32_t horizontal, int32_t vertical)
{
    const bool ok = ParaCadaCelda(app, rango, [&](const RangoCeldas&, int, int, EstiloCelda& e) {
        Alinea(e, horizontal, vertical);
    });
    // The address is parsed again here; the dereference holds because ok is true only when the
    // same address gave a range.
    if (ok) app.HojaActiva().Descombina(*RangoDeCeldas(rango));
    return ok;
}

// AlineaCeldas unmerges the range first, so the merge has to come after it; the other order would
// undo the merge.
bool CombinaCeldas(LibroExcel& app, const QString& rango, int32_t horizontal, int32_t vertical)
{
    if (!AlineaCeldas(app, rango, horizontal, vertical)) return false;
    app.HojaActiva().Combina(*RangoDeCeldas(rango));
    return true;
}

bool BordesCeldas(LibroExcel& app, const QString& rango, int32_t estiloBorde, int32_t peso,
                  int32_t interiorHorizontal, int32_t interiorVertical)
{
    // The caller's weight applies to the outer edge only; inside lines are always thin.
    const Borde orilla{estiloBorde, peso};
    const Borde horizontal{interiorHorizontal, xl::Delgada};
    const Borde vertical{interiorVertical, xl::Delgada};
    return ParaCadaCelda(app, rango, [&](const RangoCeldas& r, int fila, int col, EstiloCelda& e) {
        e.diagonalAbajo = e.diagonalArriba = Borde();
        // In B2:D4, B2 gets the outer style on its left and top and the inside styles on its right
        // and bottom, while C3 gets inside styles on all four sides. A range one column wide has
        // the outer style on both left and right.
        e.izquierdo = col == r.columna1 ? orilla : vertical;
        e.derecho = col == r.columna2 ? orilla : vertical;
        e.superior = fila == r.fila1 ? orilla : horizontal;
        e.inferior = fila == r.fila2 ? orilla : horizontal;
    });
}

bool BordeCeldas(LibroExcel& app, const QString& rango, int32_t estilo, int32_t peso, int32_t indice)
{
    const Borde b{estilo, peso};
    // Apart from the diagonals, borders not named by the index are left as they were, so this can
    // follow BordesCeldas to change a single edge.
    return ParaCadaCelda(app, rango, [&](const RangoCeldas& r, int fila, int col, EstiloCelda& e) {
        e.diagonalAbajo = e.diagonalArriba = Borde();
        switch (indice) {
        case xl::DiagonalAbajo: e.diagonalAbajo = b; break;
        case xl::DiagonalArriba: e.diagonalArriba = b; break;
        case xl::BordeIzquierdo: if (col == r.columna1) e.izquierdo = b; break;
        case xl::BordeSuperior: if (fila == r.fila1) e.superior = b; break;
        case xl::BordeInferior: if (fila == r.fila2) e.inferior = b; break;
        case xl::BordeDerecho: if (col == r.columna2) e.derecho = b; break;
        case xl::InteriorVertical:
            // An inside line belongs to both cells that share it. In A1:C1, A1 gets it on the
            // right, B1 on both sides and C1 on the left; a single column gets none.
            if (col > r.columna1) e.izquierdo = b;
            if (col < r.columna2) e.derecho = b;
            break;
        case xl::InteriorHorizontal:
            if (fila > r.fila1) e.superior = b;
            if (fila < r.fila2) e.inferior = b;
            break;
        // Any other index only clears the diagonals, and the helper still returns true.
        default: break;
        }
    });
}

bool ColorFondoCeldas(LibroExcel& app, const QString& rango, int32_t color)
{
    const uint32_t c = uint32_t(color);
    // Swaps red and blue, since the input holds red in the low byte and the style wants it in the
    // high one: 65535 is 0x00FFFF and becomes 0xFFFF00. Anything above 24 bits is dropped.
    const uint32_t rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    return ParaCadaCelda(app, rango, [&](const RangoCeldas&, int, int, EstiloCelda& e) {
        e.colorFondo = rgb;
        e.colorTrama = 0x333333;  // colour 56 of the standard palette
    });
}

bool AnchoColumnas(LibroExcel& app, const QString& rango, double ancho)
{
    const auto r = RangoCeldas::DeDireccion(rango);
    // Both "A:C" and "A1:C5" set columns A to C; whole rows are refused because they name no
    // particular columns.
    if (!r || r->filasCompletas) return false;
    for (int c = r->columna1; c <= r->columna2; ++c) app.HojaActiva().AnchoColumna(c, ancho);
    return true;
}

bool AltoFilas(LibroExcel& app, const QString& rango, double alto)
{
    const auto r = RangoCeldas::DeDireccion(rango);
    // The mirror of AnchoColumnas: whole rows are welcome, whole columns are not.
    if (!r || r->columnasCompletas) return false;
    for (int f = r->fila1; f <= r->fila2; ++f) app.HojaActiva().AltoFila(f, alto);
    return true;
}

bool FormatoNumeroCeldas(LibroExcel& app, const QString& rango, const QString& formato)
{
    return ParaCadaCelda(app, rango, [&](const RangoCeldas&, int, int, EstiloCelda& e) { e.formatoNumero = formato; });
}

bool ConfiguraPaginaExcel(LibroExcel& app, bool centraHorizontal, bool centraVertical, int32_t orientacion,
                          int32_t papel, int32_t paginasAncho, int32_t paginasAlto)
{
    PaginaExcel& p = app.HojaActiva().Pagina();
    // Margins are in inches: 0.787401575 × 2.54 is 2 cm, and 0.984251969 × 2.54 is 2.5 cm.
    p.margenIzquierdo = p.margenDerecho = 0.787401575;
    p.margenSuperior = p.margenInferior = 0.984251969;
    p.imprimeEncabezados = false;
    p.imprimeCuadricula = false;
    p.centraHorizontal = centraHorizontal;
    p.centraVertical = centraVertical;
    p.orientacion = orientacion;
    p.papel = papel;
    p.paginasAncho = paginasAncho;
    p.paginasAlto = paginasAlto;
    return true;
}

}  // namespace provexa
