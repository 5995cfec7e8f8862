#pragma once
// The rows of a search dialog as a Qt table model that reads them a page at a time as its view
// needs them: the first page comes with the search, the next when the view scrolls to the end
// of what was read. A list of a hundred thousand products costs the rows on screen, not the
// whole table.

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/sql/recordset.h"

namespace provexa::ui {

class ModeloBusqueda : public QAbstractTableModel {
    Q_OBJECT
public:
    // Reads `cuantas` rows from row `desde`; null on failure (already reported: the list
    // keeps what it read and stops there).
    using LeePagina = std::function<sql::RecordsetRef(int desde, int cuantas)>;

    explicit ModeloBusqueda(QObject* padre = nullptr);

    // Starts the list again: the first page already read (null: no rows), the count of the
    // search, the column titles (the rows' own names complete them), the rows the list shows
    // at least (blank ones below the last row), and how to read the next pages.
    void Llena(const sql::RecordsetRef& primera, long cantidad, const QStringList& titulos, int minimo,
               LeePagina siguiente, int porPagina);
    void Vacia();

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& padre) const override;
    void fetchMore(const QModelIndex& padre) override;

    // The rows read so far.
    int Leidas() const { return int(filas_.size()); }

private:
    void Agrega(const sql::Recordset& rs);
    int Mostradas() const;

    std::vector<QStringList> filas_;
    QStringList titulos_;
    int columnas_ = 0;
    long cantidad_ = 0;
    int minimo_ = 0;
    int porPagina_ = 1;
    bool completa_ = true;
    LeePagina siguiente_;
};

}  // namespace provexa::ui
