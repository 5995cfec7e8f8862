#pragma once
// The Qt table model of an editable grid: one row of the model a row of the RejillaDatos, each
// change passed on as the Qt views expect it (the cells, rows and cursor that changed, never a
// whole reset), and sorting by a column in the grid itself. It knows no catalogue: the value,
// colours, alignment and check state of a cell come from the grid's columns alone.

#include <QAbstractTableModel>

#include "catalogs/rejilla_datos.h"

namespace provexa::catalogos {

class ModeloRejilla : public QAbstractTableModel, private ObservadorRejilla {
    Q_OBJECT
public:
    explicit ModeloRejilla(RejillaDatos& datos, QObject* padre = nullptr);
    ~ModeloRejilla() override;

    RejillaDatos& Datos() const { return datos_; }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    // The columns' titles, for a view that shows headings.
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    // Stable: rows equal in the column keep their order; the cursor stays on its row.
    void sort(int columna, Qt::SortOrder orden = Qt::AscendingOrder) override;

signals:
    // The grid's cursor moved (or the rows moved under it): a view places its current cell.
    void CursorMovido();

private:
    void AntesDeInsertar(int primera, int ultima) override;
    void DespuesDeInsertar() override;
    void AntesDeQuitar(int primera, int ultima) override;
    void DespuesDeQuitar() override;
    void AntesDeReordenar() override;
    void DespuesDeReordenar(const std::vector<int>& destino) override;
    void CeldasCambiadas(int fila1, int columna1, int fila2, int columna2) override;
    void CursorCambiado() override;

    RejillaDatos& datos_;
    QModelIndexList persistentes_;
};

// The cell being edited is drawn on this colour.
inline const QColor kFondoEdicion = QColor(255, 255, 224);

}  // namespace provexa::catalogos
