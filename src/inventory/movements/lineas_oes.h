#pragma once
// The product lines of an other entry or exit as rules, without widgets: the grid's events
// (product, quantity and cost checks, the column and row changes, keys, Delete and Insert) on
// the shared editable grid's data, and the figures of the lines (totals, line count, complete
// lines, the audit summary). What needs a window (searches, focus, the help line, the
// warehouse panel) is asked of the host.

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

#include "catalogs/rejilla_datos.h"
#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::oes {

namespace col {
constexpr int kProducto = 0;
constexpr int kDescripcion = 1;
constexpr int kCantidad = 2;
constexpr int kCosto = 3;
constexpr int kImporte = 4;
constexpr int kIva = 5;
constexpr int kPartida = 6;
constexpr int kUnidad = 7;
}  // namespace col
constexpr int kColumnasOES = 8;
constexpr int kRenglonesVisibles = 12;  // empty lines the grid offers at least

std::vector<catalogos::ColumnaRejilla> ColumnasOES();
std::vector<catalogos::EncabezadoColumna> EncabezadosOES();

inline const QColor kCianEditada = QColor(0, 255, 255);

// What the lines read of the header.
struct ContextoLineas {
    bool entrada = true;         // TipoES "E"
    bool capturaCosto = false;   // TES_CapturaCosto
    bool actualizaCosto = false; // TES_ActualizaCosto
    int almacen = 0;
};

// What the lines ask of their window.
class AnfitrionLineasOES {
public:
    virtual ~AnfitrionLineasOES() = default;
    virtual void MarcaCambio() = 0;    // an accepted edit or a line deleted: the document is modified
    virtual void Refresca() = 0;       // totals or line count changed
    // The warehouse panel with these rows (from its first data row); nothing: hidden.
    virtual void MuestraAlmacenes(const std::optional<std::vector<QStringList>>& filas) = 0;
    virtual std::optional<QString> BuscaProducto(bool numerico, const QString& texto) = 0;
    virtual void FocoABarra() = 0;      // Enter with lines: Save becomes the default
    virtual void FocoATipo() = 0;       // Esc on the first cell
    virtual void LineaAyuda(const QString& texto) = 0;
};

// The amount of a line: quantity times cost, at two decimals as its cell shows it.
Moneda ImporteRenglon(Moneda cantidad, Moneda costo);
QString TextoImporte(Moneda importe);  // "###,##0.00"

class LineasOES final : public catalogos::EventosRejilla {
public:
    LineasOES(catalogos::RejillaDatos& datos, AnfitrionLineasOES& anfitrion, const ContextoLineas& contexto,
              ConexionRef con);

    catalogos::RejillaDatos& Datos() { return d_; }
    const catalogos::RejillaDatos& Datos() const { return d_; }

    // The lines held by the document (the line count label): loaded, or passed by moving down
    // from a complete line.
    int Renglones() const { return renglones_; }
    void PonRenglones(int n);
    bool RenglonInsertado() const { return insertado_; }

    // The grid emptied (LimpiaFormulario); lines loaded into it (code, description, quantity,
    // cost, amount, tax, item, unit).
    void Limpia();
    void Carga(const std::vector<QStringList>& renglones);

    // Number of lines from the first whose product cell is not blank, up to the first blank one.
    int CuentaRenglones() const;
    // A line other than `fila` holds the code (trimmed, upper case).
    bool ProductoRepetido(const QString& codigo, int fila) const;
    // Every line down to the first without product has its quantity and cost; otherwise the
    // message and false.
    bool DatosCompletos() const;
    Moneda TotalCantidad() const;
    Moneda TotalImporte() const;
    QString TextoTotalCantidad() const;  // "##,###,##0.00"
    QString TextoTotalImporte() const;   // "##,###,#0.00"
    Moneda Monto(int fila, int columna) const;

    // The grid takes the focus: the cost column opens only for entries whose type captures it.
    void AjustaColumnaCosto();
    // F2 (alphabetical) and F3 (numeric) in the product column; true when used.
    bool TeclaBusqueda(int tecla);

    // --- Grid events ---
    void CambioCelda(int, int) override {}
    void MarcaCambioBorrada() override {}
    catalogos::Validacion ValidaCelda(int fila, int columna, const QString& texto) override;
    bool ValidaRenglon(int) override { return false; }
    bool AntesMoverCelda(int) override { return false; }
    bool AntesBorrarRenglon() override;
    void CambioColumna(int columnaDejada) override;
    void DespuesCambioRenglon(int filaDejada) override;
    void KeyPress(int& caracter) override;
    bool TeclaEditor(int tecla) override;
    bool TeclaEditor2(int) override { return false; }
    void RenglonInsertado(int fila) override;

private:
    catalogos::Validacion ValidaProducto(int fila, const QString& texto);
    catalogos::Validacion ValidaMonto(int fila, int columna, const QString& texto);
    void RecalculaImporte(int fila);
    void Mueve(int fila, int columna);
    bool Vacia(int fila, int columna) const { return d_.Celda(fila, columna).trimmed().isEmpty(); }
    bool CostoEditable() const { return contexto_.entrada && contexto_.capturaCosto; }
    void AseguraRenglonLibre();
    void Ayuda(int columna);

    catalogos::RejillaDatos& d_;
    AnfitrionLineasOES& anfitrion_;
    const ContextoLineas& contexto_;
    ConexionRef con_;
    int renglones_ = 0;
    bool insertado_ = false;
    bool moviendo_ = false;  // the lines move the cursor themselves: its events run nothing
};

}  // namespace provexa::oes
