#pragma once
// The product lines of a stock document's grid as rules, without widgets: what every stock grid
// does alike on the shared editable grid's data (the line count, the free line below the last,
// moving down from a complete line, Insert and Delete, the keys of the cell editor, the product
// search, the totals). A document's lines add what is their own: the checks of each column
// (ValidaCelda) and what leaving a column does (CambioColumna).

#include <QColor>
#include <QString>
#include <optional>

#include "catalogs/rejilla_datos.h"
#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::stock {

// What the lines read of the header.
struct ContextoLineasStock {
    bool entrada = true;         // TipoES "E"
    bool capturaCosto = false;   // TES_CapturaCosto
    bool actualizaCosto = false; // TES_ActualizaCosto
    int almacen = 0;
    int empresa = 0;             // the company key of the work (its context's)
};

// What the lines ask of their window.
class AnfitrionLineasStock {
public:
    virtual ~AnfitrionLineasStock() = default;
    virtual void MarcaCambio() = 0;    // an accepted edit or a line deleted: the document is modified
    virtual void Refresca() = 0;       // totals or line count changed
    virtual std::optional<QString> BuscaProducto(bool numerico, const QString& texto) = 0;
    virtual void FocoABarra() = 0;      // Enter with lines: Save becomes the default
    virtual void FocoATipo() = 0;       // Esc on the first cell
    virtual void LineaAyuda(const QString& texto) = 0;
};

// Where the figures of a line stand; the product is column 0 and its description column 1.
struct ColumnasLineasStock {
    int cantidad = 2, costo = 3, importe = 4;
    // The description, cost and amount protected (the cursor passes them by); false: the
    // document's grid locks its fixed columns itself.
    bool protegeFijas = true;
};

namespace col_stock {
constexpr int kProducto = 0;
constexpr int kDescripcion = 1;
}  // namespace col_stock

// The background of a cell the user changed.
inline const QColor kCianEditada = QColor(0, 255, 255);

// Told, naming the line, when its quantity, cost or amount does not fit the column it is stored in.
inline const QString kImporteRenglonExcedeStock = QStringLiteral(
    "El importe del renglón %1 excede el máximo que se puede guardar (99,999,999,999,999.9999); verifique la CANTIDAD y "
    "el COSTO...");

// The text of a line's quantity (`esCantidad`) or cost is a plain figure not below zero, else told
// naming the line (its number `numero`) and false.
bool RevisaCifraRenglonStock(int numero, const QString& texto, bool esCantidad);

// Whether a line's quantity, cost and amount fit the NUMERIC(18,4) columns they are stored in.
bool RenglonCabeStock(Moneda cantidad, Moneda costo);
// The amount of a line: quantity times cost, at two decimals as its cell shows it. Only for a
// line that fits (RenglonCabeStock).
Moneda ImporteRenglon(Moneda cantidad, Moneda costo);
QString TextoImporte(Moneda importe);  // "###,##0.00"
// A figure a cell of the lines holds (one the grid wrote, or typed and already checked): its
// amount; 0 for one past its column, which the checks where it is typed and at save refuse.
Moneda CifraCeldaStock(const QString& texto);

class LineasStock : public catalogos::EventosRejilla {
public:
    LineasStock(catalogos::RejillaDatos& datos, AnfitrionLineasStock& anfitrion, const ContextoLineasStock& contexto,
                ConexionRef con, ColumnasLineasStock columnas);

    catalogos::RejillaDatos& Datos() { return d_; }
    const catalogos::RejillaDatos& Datos() const { return d_; }

    // The lines held by the document (the line count label): loaded, or passed by moving down
    // from a complete line.
    int Renglones() const { return renglones_; }
    void PonRenglones(int n);
    bool RenglonInsertado() const { return insertado_; }

    // The grid emptied: twelve free lines, the cursor on the first product.
    void Limpia();
    // Number of lines from the first whose product cell is not blank, up to the first blank one.
    int CuentaRenglones() const;
    // A line other than `fila` holds the code (trimmed, upper case).
    bool ProductoRepetido(const QString& codigo, int fila) const;
    Moneda Monto(int fila, int columna) const;
    // At save: every line from `desde` up to the first without a product holds a plain quantity
    // and cost not below zero that fit its columns, else the first that does not is told
    // (numbered from 1) and false.
    bool ImportesCaben(int desde = 0) const;
    // The lines' exact sums; nothing when one does not fit the money type (a shorter figure
    // would read as the document's total).
    std::optional<Moneda> TotalCantidad() const;
    std::optional<Moneda> TotalImporte() const;
    QString TextoTotalCantidad() const;  // "##,###,##0.00", blank when the sum does not fit
    QString TextoTotalImporte() const;   // "##,###,#0.00", blank when the sum does not fit

    // The grid takes the focus: the cost column opens only for entries whose type captures it.
    void AjustaColumnaCosto();
    // F2 (alphabetical) and F3 (numeric) in the product column; true when used.
    bool TeclaBusqueda(int tecla);

    // --- Grid events alike in every stock grid ---
    bool AntesBorrarRenglon() override;
    void DespuesCambioRenglon(int filaDejada) override;
    void KeyPress(int& caracter) override;
    bool TeclaEditor(int tecla) override;
    void RenglonInsertado(int fila) override;

protected:
    // The cursor put somewhere by the lines: no move handling runs for it.
    void Mueve(int fila, int columna);
    bool Vacia(int fila, int columna) const { return d_.Celda(fila, columna).trimmed().isEmpty(); }
    bool CostoEditable() const { return contexto_.entrada && contexto_.capturaCosto; }
    // The line's amount recomputed from its quantity and cost.
    void RecalculaImporte(int fila);
    // Where a quantity or cost is typed: the line (its number `numero`) fits its columns, else
    // told and false.
    static bool RevisaImporteRenglon(int numero, Moneda cantidad, Moneda costo);
    // The same for the text typed into a line's quantity or cost before it is read: one beyond
    // the money type, which the plain readings take for 0, is told with the line's message (false).
    static bool RevisaCifraTecleada(int numero, const QString& texto);
    // The text of a line's quantity or cost (`columna`) is a plain figure not below zero, else
    // told naming the line (its number `numero`) and false.
    bool RevisaCifraDeColumna(int numero, int columna, const QString& texto) const;
    // The grid grown until a free line follows the last one.
    void AseguraRenglonLibre();
    // An accepted edit of a cell: shown as changed, the document modified, totals refreshed.
    void MarcaEditada(int fila, int columna);
    // The product code typed (`tecleado`, left as the company's mask normalised it) found in the
    // catalogue (an unknown one told): the code. Nothing when it is empty, unknown or the
    // look-up failed.
    std::optional<QString> ProductoExistente(QString& tecleado);
    // The code is held by another line: told and the edit dropped (true).
    bool RechazaRepetido(const QString& codigo, int fila);

    catalogos::RejillaDatos& d_;
    AnfitrionLineasStock& anfitrion_;
    const ContextoLineasStock& contexto_;
    ConexionRef con_;
    const ColumnasLineasStock columnas_;
    int renglones_ = 0;
    bool insertado_ = false;
    bool moviendo_ = false;  // the lines move the cursor themselves: its events run nothing
};

}  // namespace provexa::stock
