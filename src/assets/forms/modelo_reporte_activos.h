#pragma once
// The grid of an asset report: read-only rows of values under fixed headings.

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

class QTableView;

namespace provexa::activos {

class ModeloReporteActivos : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloReporteActivos(QStringList encabezados, QObject* padre = nullptr);
    int rowCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : int(filas_.size()); }
    int columnCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : int(encabezados_.size()); }
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
    void Pon(std::vector<QVariantList> filas);
    const std::vector<QVariantList>& Filas() const { return filas_; }

private:
    QStringList encabezados_;
    std::vector<QVariantList> filas_;
};

// The rows a consultation read onto the grid; nothing read (the failure was shown) leaves it
// as it is, no row says "No existen registros".
void PonResultadoReporteActivos(ModeloReporteActivos& modelo, QTableView* fg,
                                std::optional<std::vector<QVariantList>> filas);

}  // namespace provexa::activos
