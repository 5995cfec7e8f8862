#pragma once
// The lines grid of the quotation capture over the captured lines: code, description, quantity,
// unit, brand, delivery days, unit price and amount. Each row keeps its stored line number; a
// typed cell is checked by the capture rules, and a change of quantity or price recomputes the
// line and the totals.

#include <QAbstractTableModel>
#include <QSet>

#include "purchasing/captura_cotizacion.h"

namespace provexa::compras {

class ModeloCapturaCotizacion : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Carga(std::vector<LineaCapturada> lineas, int decimalesRedondeo);
    std::vector<LineaCapturada>& Lineas() { return lineas_; }
    const std::vector<LineaCapturada>& Lineas() const { return lineas_; }
    const TotalesCotizacion& Totales() const { return totales_; }
    // Amounts, taxes and totals again (before every save).
    void Recalcula();

    bool exentoMarca = false;
    // Set by a key that already showed its message: the cell check that follows stays silent once.
    bool omiteSiguienteMensaje = false;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int rol) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;

signals:
    // A cell was changed by the user; the totals are recomputed.
    void Editada(int fila);

private:
    std::vector<LineaCapturada> lineas_;
    TotalesCotizacion totales_;
    int decimales_ = 2;
    QSet<QPair<int, int>> cambiadas_;  // cells the user changed: bold, blue
};

}  // namespace provexa::compras
