/*
 * Feeds a search list to a Qt view page by page, keeping the cells as text. Llena sets the first
 * page and the reader of later ones; the view then asks canFetchMore and fetchMore until
 * `completa_` is set. That flag also lets blank rows fill the list up to `minimo_`, so it must
 * change together with the row notices.
 */
#include "ui/modelo_busqueda.h"

namespace provexa::ui {

ModeloBusqueda::ModeloBusqueda(QObject* padre) : QAbstractTableModel(padre) {}

void ModeloBusqueda::Vacia()
{
    beginResetModel();
    filas_.clear();
    titulos_.clear();
    columnas_ = 0;
    cantidad_ = 0;
    minimo_ = 0;
    completa_ = true;
    siguiente_ = nullptr;
    endResetModel();
}

// A full first page leaves the list open: with 50 per page and 120 rows, the reads end at 50, 100
// and 120. A short page ends it at once, whatever `cantidad` says.
void ModeloBusqueda::Llena(const sql::RecordsetRef& primera, long cantidad, const QStringList& titulos, int minimo,
                           LeePagina siguiente, int porPagina)
{
    beginResetModel();
    filas_.clear();
    titulos_ = titulos;
    columnas_ = primera ? int(primera->Columnas().size()) : int(titulos.size());
    while (titulos_.size() < columnas_) titulos_ << (primera ? primera->Columnas().value(titulos_.size()) : QString());
    cantidad_ = cantidad;
    minimo_ = minimo;
    porPagina_ = std::max(1, porPagina);
    siguiente_ = std::move(siguiente);
    completa_ = true;
    if (primera && cantidad != 0) {
        Agrega(*primera);
        completa_ = int(primera->Filas().size()) < porPagina_ || Leidas() >= cantidad_;
    }
    endResetModel();
}

void ModeloBusqueda::Agrega(const sql::Recordset& rs)
{
    filas_.reserve(filas_.size() + rs.Filas().size());
    for (const QVariantList& fila : rs.Filas()) {
        QStringList celdas;
        celdas.reserve(columnas_);
        for (int c = 0; c < columnas_; ++c) celdas << fila.value(c).toString();
        filas_.push_back(std::move(celdas));
    }
}

int ModeloBusqueda::Mostradas() const
{
    // The blank rows below appear only once every row was read.
    return completa_ ? std::max(Leidas(), minimo_) : Leidas();
}

int ModeloBusqueda::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : Mostradas(); }

int ModeloBusqueda::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : columnas_; }

QVariant ModeloBusqueda::data(const QModelIndex& i, int rol) const
{
    // Blank filler rows have no entry in `filas_`, so they must return here before the row is used
    // as an index.
    if (!i.isValid() || i.row() >= Leidas() || i.column() >= columnas_) return {};
    const QStringList& fila = filas_[size_t(i.row())];
    if (rol == Qt::DisplayRole) return fila.value(i.column());
    // The description of the row under the pointer.
    if (rol == Qt::ToolTipRole) return fila.value(1);
    return {};
}

QVariant ModeloBusqueda::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < titulos_.size())
        return titulos_[seccion];
    return QAbstractTableModel::headerData(seccion, o, rol);
}

bool ModeloBusqueda::canFetchMore(const QModelIndex& padre) const { return !padre.isValid() && !completa_; }

void ModeloBusqueda::fetchMore(const QModelIndex& padre)
{
    if (padre.isValid() || completa_) return;
    const sql::RecordsetRef pagina = siguiente_ ? siguiente_(Leidas(), porPagina_) : nullptr;
    if (!pagina) {
        // The list keeps what it read and reads no more.
        const int blancas = std::max(Leidas(), minimo_);
        // Here the new rows are only blanks. `completa_` has to change between the begin and end
        // calls, because rowCount grows with it.
        if (blancas > Leidas()) beginInsertRows({}, Leidas(), blancas - 1);
        const bool inserta = blancas > Leidas();
        completa_ = true;
        if (inserta) endInsertRows();
        return;
    }
    const int antes = Leidas();
    const int nuevas = int(pagina->Filas().size());
    const bool ultima = nuevas < porPagina_ || antes + nuevas >= cantidad_;
    // The final count is needed before the rows are added, as beginInsertRows takes the range in
    // advance. If 10 rows were read and a last page brings 3 with a minimum of 20, rows 10 to 19
    // are announced, 7 of them blank.
    const int despues = ultima ? std::max(antes + nuevas, minimo_) : antes + nuevas;
    if (despues > antes) beginInsertRows({}, antes, despues - 1);
    Agrega(*pagina);
    completa_ = ultima;
    if (despues > antes) endInsertRows();
}

}  // namespace provexa::ui
