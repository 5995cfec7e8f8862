/*
 * Feeds a Qt table with the captured quotation lines and takes the user's edits back into them.
 * Carga() replaces the lines and computes the totals; setData() checks a typed cell, stores it in
 * its line and, after a quantity or price, computes the totals again. Amounts and totals are
 * stored, not worked out on reading, so code that changes a line through Lineas() must call
 * Recalcula() afterwards. The positions in cambiadas_ tie setData() to data(), which paints those
 * cells bold and blue.
 */
#include "purchasing/forms/modelo_captura_cotizacion.h"

#include <QBrush>
#include <QFont>

#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "purchasing/forms/encabezado_cotizacion.h"
#include "requests/reglas_renglones.h"

namespace provexa::compras {
namespace {

namespace ccap = columna_captura;

// The amount goes to the picture as its own text, not as a double, so no binary rounding comes in
// before it is formatted.
QString Formato(Moneda m, const char* imagen)
{
    return impresion::FormatoImagen(QVariant(m.Texto()), QString::fromLatin1(imagen));
}

}  // namespace

void ModeloCapturaCotizacion::Carga(std::vector<LineaCapturada> lineas, int decimalesRedondeo)
{
    beginResetModel();
    lineas_ = std::move(lineas);
    decimales_ = decimalesRedondeo;
    // The marks are row and column positions, not line numbers; left in place they would highlight
    // cells of the newly loaded lines.
    cambiadas_.clear();
    totales_ = CalculaTotales(lineas_, decimales_);
    endResetModel();
}

void ModeloCapturaCotizacion::Recalcula()
{
    totales_ = CalculaTotales(lineas_, decimales_);
    // With no lines the last row would be -1 and the index invalid, so nothing is announced; the
    // totals are still computed.
    if (!lineas_.empty()) emit dataChanged(index(0, ccap::kImporte), index(rowCount() - 1, ccap::kImporte));
}

int ModeloCapturaCotizacion::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(lineas_.size()); }
int ModeloCapturaCotizacion::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : ccap::kVisibles; }

QVariant ModeloCapturaCotizacion::headerData(int seccion, Qt::Orientation o, int rol) const
{
    static const char* const titulos[] = {"Código Prod.", "D e s c r i p c i ó n", "Cantidad", "Unidad",
                                    "Marca",        "T.Ent",                  "P.Unitario", "Importe"};
    return EncabezadoCotizacion(titulos, seccion, o, rol);
}

Qt::ItemFlags ModeloCapturaCotizacion::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int c = i.column();
    // The quantity stays editable while it is not 0.
    if ((c >= ccap::kUnidad && c <= ccap::kPrecio) ||
        (c == ccap::kCantidad && lineas_[size_t(i.row())].cantidad != Moneda()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloCapturaCotizacion::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid()) return {};
    const LineaCapturada& l = lineas_[size_t(i.row())];
    if (rol == Qt::DisplayRole || rol == Qt::EditRole) {
        const bool edita = rol == Qt::EditRole;
        switch (i.column()) {
        case ccap::kCodigo: return l.codigo;
        case ccap::kDescripcion: return l.descripcion;
        case ccap::kCantidad: return edita ? l.cantidad.Texto() : Formato(l.cantidad, "##,###.##");
        case ccap::kUnidad: return l.unidad;
        case ccap::kMarca: return l.marca;
        // The editor may open with a different number from the one displayed: its starting value
        // is worked out from all the lines and this row, while the display shows the line's own
        // value.
        case ccap::kTiempoEntrega: return edita ? QString::number(TiempoEntregaInicial(lineas_, i.row())) : QString::number(l.tiempoEntrega);
        case ccap::kPrecio:
            return edita ? l.precio.Texto() : Formato(l.precio, decimales_ == 2 ? "#,##0.00" : "#,##0.0000");
        case ccap::kImporte:
            // A line whose amount leaves the money type has none to show (never 0.00).
            return Moneda::Producto(l.cantidad, l.precio) ? Formato(l.importe, "###,###.##") : QString();
        default: return {};
        }
    }
    if (rol == Qt::TextAlignmentRole && (i.column() == ccap::kCantidad || i.column() >= ccap::kTiempoEntrega))
        return int(Qt::AlignRight | Qt::AlignVCenter);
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

bool ModeloCapturaCotizacion::setData(const QModelIndex& i, const QVariant& valor, int rol)
{
    if (!i.isValid() || rol != Qt::EditRole) return false;
    const int f = i.row(), c = i.column();
    const QString texto = valor.toString();
    if (omiteSiguienteMensaje) {
        omiteSiguienteMensaje = false;
    } else if (const auto rechazo = ValidaCeldaCotizacion(c, texto, exentoMarca)) {
        Mensaje(*rechazo, Icono::Critico, textos::captura::kTituloError);
        return false;
    }
    // The typed text is tested together with the line's other factor before anything is stored, so
    // a refused quantity or price leaves the line, the totals and the change marks as they were.
    if ((c == ccap::kCantidad || c == ccap::kPrecio) && !ImporteCotizacionCabe(lineas_, f, c == ccap::kCantidad, texto)) {
        Mensaje(solicitudes::textos::kImporteExcedido, Icono::Critico, textos::captura::kTituloError);
        return false;
    }
    LineaCapturada& l = lineas_[size_t(f)];
    switch (c) {
    case ccap::kCantidad: l.cantidad = TextoAMoneda(texto); break;
    case ccap::kUnidad: l.unidad = texto.trimmed().left(kAnchoUnidadCaptura); break;
    case ccap::kMarca: l.marca = texto.trimmed().left(kAnchoMarcaCaptura); break;
    case ccap::kTiempoEntrega: l.tiempoEntrega = TextoALargo(SoloNumeros(texto)); break;
    case ccap::kPrecio: l.precio = TextoAMoneda(texto); break;
    default: return false;
    }
    cambiadas_.insert({f, c});
    if (c == ccap::kCantidad || c == ccap::kPrecio) {
        totales_ = CalculaTotales(lineas_, decimales_);
        // The amount is marked too, since it follows from the edit: a new price in row 2 marks
        // both the price and the amount of row 2.
        cambiadas_.insert({f, ccap::kImporte});
    }
    emit dataChanged(index(f, 0), index(f, ccap::kVisibles - 1));
    // Emitted after the totals are stored, so a listener can read Totales() at once.
    emit Editada(f);
    return true;
}

}  // namespace provexa::compras
