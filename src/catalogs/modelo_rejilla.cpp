/*
 * Lets Qt views show a RejillaDatos. Reads pass straight through to the grid, and the changes it
 * reports as its observer come back out as Qt model signals. No cell is copied here, so the grid
 * must outlive the model. Inserting, removing and reordering each come as a before and an after
 * call, and the grid's change belongs between the two.
 */
#include "catalogs/modelo_rejilla.h"

#include <QFont>

namespace provexa::catalogos {

ModeloRejilla::ModeloRejilla(RejillaDatos& datos, QObject* padre) : QAbstractTableModel(padre), datos_(datos)
{
    datos_.PonObservador(this);
}

ModeloRejilla::~ModeloRejilla() { datos_.PonObservador(nullptr); }

int ModeloRejilla::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : datos_.RenglonesAvisados(); }

int ModeloRejilla::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : datos_.Columnas(); }

QVariant ModeloRejilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < datos_.Columnas())
        return datos_.Encabezado(seccion).titulo;
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

Qt::ItemFlags ModeloRejilla::flags(const QModelIndex& i) const
{
    // Typing goes through the grid's own editor, never through a Qt delegate.
    return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant ModeloRejilla::data(const QModelIndex& i, int rol) const
{
    // An index a view kept may lie past the present size, so the upper bounds are checked as well
    // as validity.
    if (!i.isValid() || i.row() >= datos_.RenglonesAvisados() || i.column() >= datos_.Columnas()) return {};
    const int f = i.row();
    const int c = i.column();
    const TipoColumna tipo = datos_.Columna(c).tipo;
    const bool editando = datos_.Editando() && f == datos_.Fila() && c == datos_.Col();
    switch (rol) {
    case Qt::DisplayRole:
        if (tipo == TipoColumna::Casilla) return {};
        // The cell being edited shows the text typed so far, while EditRole still gives the grid's
        // own value.
        return editando ? datos_.TextoEditor() : datos_.Celda(f, c);
    case Qt::EditRole:
        return datos_.Celda(f, c);
    case Qt::CheckStateRole: {
        if (tipo != TipoColumna::Casilla) return {};
        const QString v = datos_.Celda(f, c);
        // An empty value gives no check state, so no box is drawn; "1" is checked and any other
        // text unchecked.
        if (v.isEmpty()) return {};
        return v == QStringLiteral("1") ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole:
        if (tipo == TipoColumna::Digitos || tipo == TipoColumna::Casilla) return int(Qt::AlignCenter);
        if (tipo == TipoColumna::Numero) return int(Qt::AlignVCenter | Qt::AlignRight);
        return int(Qt::AlignVCenter | Qt::AlignLeft);
    case Qt::BackgroundRole: {
        if (editando) return kFondoEdicion;
        const ColoresCursor& k = datos_.ColoresDelCursor();
        const bool enCursor = f == datos_.Fila();
        // The first valid colour wins: editing, cursor cell, the cell's own, cursor row, white. A
        // cell with its own colour therefore keeps it when the cursor is elsewhere on its row.
        if (enCursor && c == datos_.Col() && k.fondoCelda.isValid()) return k.fondoCelda;
        const QColor fondo = datos_.ColorFondo(f, c);
        if (fondo.isValid()) return fondo;
        return enCursor ? k.fondoRenglon : QColor(Qt::white);
    }
    case Qt::ForegroundRole: {
        const ColoresCursor& k = datos_.ColoresDelCursor();
        // The edited cell counts as off the cursor, so the cursor's text colours are not drawn on
        // the editing background.
        const bool enCursor = !editando && f == datos_.Fila();
        if (enCursor && c == datos_.Col() && k.textoCelda.isValid()) return k.textoCelda;
        // A cell's white text is the grid's "no colour": it is drawn black.
        const QColor letra = datos_.ColorTexto(f, c);
        if (letra.isValid() && letra != QColor(Qt::white)) return letra;
        return enCursor && k.textoRenglon.isValid() ? k.textoRenglon : QColor(Qt::black);
    }
    case Qt::FontRole:
        if (!editando) return {};
        {
            QFont negrita;
            negrita.setBold(true);
            return negrita;
        }
    default:
        return {};
    }
}

void ModeloRejilla::sort(int columna, Qt::SortOrder orden) { datos_.Ordena(columna, orden == Qt::AscendingOrder); }

void ModeloRejilla::AntesDeInsertar(int primera, int ultima) { beginInsertRows({}, primera, ultima); }

void ModeloRejilla::DespuesDeInsertar() { endInsertRows(); }

void ModeloRejilla::AntesDeQuitar(int primera, int ultima) { beginRemoveRows({}, primera, ultima); }

void ModeloRejilla::DespuesDeQuitar() { endRemoveRows(); }

void ModeloRejilla::AntesDeReordenar()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after the signal, because views may create persistent indexes while answering it.
    persistentes_ = persistentIndexList();
}

void ModeloRejilla::DespuesDeReordenar(const std::vector<int>& destino)
{
    QModelIndexList nuevos;
    nuevos.reserve(persistentes_.size());
    for (const QModelIndex& i : persistentes_) {
        // destino maps old row to new: with {2, 0, 1}, an index on row 0 moves to row 2. A row
        // outside the vector keeps its number.
        const int f = i.row() >= 0 && i.row() < int(destino.size()) ? destino[size_t(i.row())] : i.row();
        nuevos << index(f, i.column());
    }
    // The two lists pair up by position, and this must precede layoutChanged, when views read
    // their indexes again.
    changePersistentIndexList(persistentes_, nuevos);
    persistentes_.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ModeloRejilla::CeldasCambiadas(int fila1, int columna1, int fila2, int columna2)
{
    // Both corners are included; with no roles named, views refresh colours and checks as well as
    // text.
    emit dataChanged(index(fila1, columna1), index(fila2, columna2));
}

void ModeloRejilla::CursorCambiado() { emit CursorMovido(); }

}  // namespace provexa::catalogos
