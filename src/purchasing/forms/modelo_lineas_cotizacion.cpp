/*
 * Presents the lines of a request for quotation as a Qt table whose edits are handed to the rules
 * object lineas_. Ticking a line is what opens its quantity, unit and brand for typing. The table
 * may show one blank row more than lineas_ holds, so each method that looks up a line first asks
 * EsRenglonVacio(); without that test, the blank row's number would reach lineas_ as a line that
 * does not exist. Edited positions are kept in cambiadas_ until the next Carga().
 */
#include "purchasing/forms/modelo_lineas_cotizacion.h"

#include <QBrush>
#include <QFont>

#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "purchasing/forms/encabezado_cotizacion.h"
#include "purchasing/cursor_cotizacion.h"

namespace provexa::compras {
namespace {

namespace col = columna_cotizacion;
constexpr int kColumnas = 6;

QString TextoCantidad(Moneda m) { return impresion::FormatoImagen(m.ADoble(), QStringLiteral("##,###.##")); }

}  // namespace

void ModeloLineasCotizacion::Carga(std::vector<LineaCotizacion> lineas)
{
    beginResetModel();
    lineas_ = LineasSolicitudCotizacion(std::move(lineas));
    // A load takes the blank row away; AgregaRenglon() has to be called again to get it back.
    renglonVacio_ = false;
    cambiadas_.clear();
    endResetModel();
}

void ModeloLineasCotizacion::AgregaRenglon()
{
    if (renglonVacio_) return;
    // The new row takes the number equal to the line count: with 3 lines in rows 0 to 2, the blank
    // one is row 3. The flag must change between the begin and end calls, because rowCount()
    // depends on it and views expect the count to grow there.
    beginInsertRows({}, lineas_.Cuenta(), lineas_.Cuenta());
    renglonVacio_ = true;
    endInsertRows();
}

int ModeloLineasCotizacion::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : lineas_.Cuenta() + (renglonVacio_ ? 1 : 0);
}
int ModeloLineasCotizacion::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : kColumnas; }

QVariant ModeloLineasCotizacion::headerData(int seccion, Qt::Orientation o, int rol) const
{
    static const char* const titulos[] = {"Código Producto", "D e s c r i p c i ó n", "C", "Cantidad", "Unidad", "Marca"};
    return EncabezadoCotizacion(titulos, seccion, o, rol);
}

Qt::ItemFlags ModeloLineasCotizacion::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (EsRenglonVacio(i.row())) return f;
    if (i.column() == col::kMarca) f |= Qt::ItemIsUserCheckable;
    else if (i.column() > col::kMarca && lineas_.Linea(i.row()).Marcada()) f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloLineasCotizacion::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || EsRenglonVacio(i.row())) return {};
    const LineaCotizacion& l = lineas_.Linea(i.row());
    if (rol == Qt::CheckStateRole && i.column() == col::kMarca) return l.Marcada() ? Qt::Checked : Qt::Unchecked;
    if (rol == Qt::DisplayRole || rol == Qt::EditRole) {
        switch (i.column()) {
        case col::kCodigo: return l.codigo;
        case col::kDescripcion: return l.descripcion;
        // The editor gets the bare number, without the thousands separators of the display
        // picture, and the text typed is turned back into money in setData().
        case col::kCantidad: return rol == Qt::EditRole ? QVariant(l.cantidad.ADoble()) : QVariant(TextoCantidad(l.cantidad));
        case col::kUnidad: return l.unidad;
        case col::kMarcaProducto: return l.marcaProducto;
        default: return {};
        }
    }
    if (rol == Qt::TextAlignmentRole && i.column() == col::kCantidad) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (cambiadas_.contains({i.row(), i.column()})) {
        if (rol == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (rol == Qt::ForegroundRole) return QBrush(QColor(0, 0, 192));
    }
    return {};
}

bool ModeloLineasCotizacion::setData(const QModelIndex& i, const QVariant& valor, int rol)
{
    if (!i.isValid() || EsRenglonVacio(i.row())) return false;
    const int f = i.row();
    if (rol == Qt::CheckStateRole && i.column() == col::kMarca) {
        // Just the fully checked state ticks the line; another value, a partial check included,
        // unticks it.
        lineas_.CambiaMarca(f, valor.toInt() == Qt::Checked);
    } else if (rol == Qt::EditRole) {
        switch (i.column()) {
        case col::kCantidad:
            if (const auto rechazo = lineas_.CambiaCantidad(f, TextoAMoneda(valor.toString()))) {
                Mensaje(rechazo->texto, Icono::Critico, rechazo->titulo);
                // Nothing was stored, but the view is told to read the cell again so that it shows
                // the quantity kept by the rules. Returning here also avoids marking the cell as
                // changed.
                emit dataChanged(i, i);
                return false;
            }
            break;
        case col::kUnidad: lineas_.CambiaUnidad(f, valor.toString()); break;
        case col::kMarcaProducto: lineas_.CambiaMarcaProducto(f, valor.toString()); break;
        default: return false;
        }
    } else {
        return false;
    }
    cambiadas_.insert({f, i.column()});
    // The whole row is announced, not just the edited cell, because ticking a line also changes
    // which of its other cells can be edited.
    emit dataChanged(index(f, 0), index(f, kColumnas - 1));
    emit Editada(f);
    return true;
}

}  // namespace provexa::compras
