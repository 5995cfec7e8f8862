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
#include "inventory/documento_stock/lineas_stock.h"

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

std::vector<catalogos::ColumnaRejilla> ColumnasOES();
std::vector<catalogos::EncabezadoColumna> EncabezadosOES();

using stock::kCianEditada;

using ContextoLineas = stock::ContextoLineasStock;
using stock::ImporteRenglon;
using stock::TextoImporte;

// What the lines ask of their window: besides what every stock grid asks, the warehouse panel
// with these rows (from its first data row); nothing: hidden.
class AnfitrionLineasOES : public virtual stock::AnfitrionLineasStock {
public:
    virtual void MuestraAlmacenes(const std::optional<std::vector<QStringList>>& filas) = 0;
};

class LineasOES final : public stock::LineasStock {
public:
    LineasOES(catalogos::RejillaDatos& datos, AnfitrionLineasOES& anfitrion, const ContextoLineas& contexto,
              ConexionRef con);

    // Lines loaded into the grid (code, description, quantity, cost, amount, tax, item, unit).
    void Carga(const std::vector<QStringList>& renglones);
    // Every line down to the first without product has its quantity and cost; otherwise the
    // message and false.
    bool DatosCompletos() const;

    catalogos::Validacion ValidaCelda(int fila, int columna, const QString& texto) override;
    void CambioColumna(int columnaDejada) override;

private:
    catalogos::Validacion ValidaProducto(int fila, const QString& texto);
    catalogos::Validacion ValidaMonto(int fila, int columna, const QString& texto);
    void Ayuda(int columna);

    AnfitrionLineasOES& anfitrionOES_;
};

}  // namespace provexa::oes
