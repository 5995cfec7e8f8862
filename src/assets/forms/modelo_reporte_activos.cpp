/*
 * Holds report rows as untyped value lists and serves them to a table view as display text. A
 * finished query goes through PonResultadoReporteActivos, which swaps the rows in through Pon and
 * then fits the columns to them. A missing or empty result returns before that, so the previous
 * rows stay in view.
 */
#include "assets/forms/modelo_reporte_activos.h"

#include <QTableView>

#include "core/valores.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::activos {

ModeloReporteActivos::ModeloReporteActivos(QStringList encabezados, QObject* padre)
    : QAbstractTableModel(padre), encabezados_(std::move(encabezados))
{
}

QVariant ModeloReporteActivos::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || rol != Qt::DisplayRole || i.row() >= rowCount()) return {};
    const QVariantList& fila = filas_[size_t(i.row())];
    // A row shorter than the headings shows empty cells at its end instead of being read past its
    // last value.
    return i.column() < fila.size() ? NuloATexto(fila[i.column()]) : QString();
}

QVariant ModeloReporteActivos::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < encabezados_.size())
        return encabezados_[seccion];
    return QAbstractTableModel::headerData(seccion, o, rol);
}

void ModeloReporteActivos::Pon(std::vector<QVariantList> filas)
{
    beginResetModel();
    filas_ = std::move(filas);
    endResetModel();
}

void PonResultadoReporteActivos(ModeloReporteActivos& modelo, QTableView* fg,
                                std::optional<std::vector<QVariantList>> filas)
{
    if (!filas) return;
    if (filas->empty()) {
        Mensaje(QStringLiteral("No existen registros"), Icono::Informacion, QStringLiteral("VERIFICAR SELECCIÓN"));
        return;
    }
    modelo.Pon(std::move(*filas));
    fg->resizeColumnsToContents();
}

}  // namespace provexa::activos
