#pragma once
// The lines grid of the request-for-quotation window over the lines' rules: code, description,
// the quote mark (a check box), quantity, unit and brand. Edits go through the rules; a refused
// quantity is told in a message and the cell keeps its value.

#include <QAbstractTableModel>
#include <QSet>

#include "purchasing/lineas_cotizacion.h"

namespace provexa::compras {

class ModeloLineasCotizacion : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Carga(std::vector<LineaCotizacion> lineas);
    void Limpia() { Carga({}); }
    const LineasSolicitudCotizacion& Lineas() const { return lineas_; }
    // Request lines shown; the grid may hold one blank row after them.
    int Renglones() const { return lineas_.Cuenta(); }
    bool EsRenglonVacio(int fila) const { return fila >= lineas_.Cuenta(); }
    // The blank row after the last request line, once: the cursor may stand on it, nothing is
    // typed into it.
    void AgregaRenglon();

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int rol) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;

signals:
    // A line was edited (the window checks the selection after an edit on the last line).
    void Editada(int fila);

private:
    LineasSolicitudCotizacion lineas_;
    bool renglonVacio_ = false;
    QSet<QPair<int, int>> cambiadas_;  // cells the user changed: bold, dark blue
};

}  // namespace provexa::compras
