#pragma once
// The lines grid of the order-line cancellation window: every line of the order, its pending
// quantity and amounts, and the check box (column 8) that ticks a line to cancel. Only a line
// with something pending can be ticked or unticked; a line already cancelled comes ticked.

#include <QAbstractTableModel>
#include <vector>

#include "purchasing/cancela_renglones_oc.h"

namespace provexa::compras {

// An amount of the window through a number picture, to the cent whatever its size.
QString ImagenCancelacion(Moneda m, const QString& imagen);

class ModeloCancelacionOC : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumnaMarca = 8;

    using QAbstractTableModel::QAbstractTableModel;

    void Carga(std::vector<RenglonOC> renglones);
    void Limpia() { Carga({}); }
    const std::vector<RenglonOC>& Renglones() const { return renglones_; }
    const std::vector<bool>& Marcados() const { return marcados_; }
    // The ticked lines that still have something pending.
    std::vector<RenglonOC> Elegidos() const;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int rol) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;

signals:
    // A line was ticked or unticked by the user.
    void MarcaEditada();

private:
    std::vector<RenglonOC> renglones_;
    std::vector<bool> marcados_;
};

}  // namespace provexa::compras
