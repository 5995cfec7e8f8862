/*
 * Table model of an order's lines in which the user ticks the ones to cancel. Carga replaces the
 * lines and sets their first ticks, the view changes ticks through setData, and Elegidos returns
 * the ticked lines that can still be cancelled. Cancelable() governs the whole flow: the first
 * tick, whether it can be edited, which amounts are shown and what is returned.
 */
#include "purchasing/forms/modelo_cancelacion_oc.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QVariant>

#include "platform/printing/plantilla.h"

namespace provexa::compras {

namespace {

const QStringList kEncabezadosCancelacion = {
    QStringLiteral("Código Prod."), QStringLiteral("D e s c r i p c i ó n"), QStringLiteral("Pendiente"),
    QStringLiteral("Unidad"),       QStringLiteral("Marca"),                 QStringLiteral("T.Ent"),
    QStringLiteral("P.Unitario"),   QStringLiteral("Importe"),               QStringLiteral("C"),
    QStringLiteral("Impuesto"),     QStringLiteral("Total"),                 QStringLiteral("CvePresup"),
    QStringLiteral("Estatus")};

QString MontoCancelacion(const Moneda& m) { return ImagenCancelacion(m, QStringLiteral("#,###,##0.00")); }

// A pending quantity keeps its decimals; a whole one shows none.
QString CantidadCancelacion(const Moneda& m)
{
    // Texto() must write a decimal point, or the loop would eat the zeros of a whole number.
    // "12.500" becomes "12.5"; "12.000" becomes "12." and then, below, "12".
    QString t = m.Texto();
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

}  // namespace

QString ImagenCancelacion(Moneda m, const QString& imagen)
{
    // From the exact digits: a double carries 15 or 16 of them and a column holds 18.
    return impresion::FormatoImagen(QVariant(m.Texto()), imagen);
}

void ModeloCancelacionOC::Carga(std::vector<RenglonOC> renglones)
{
    beginResetModel();
    renglones_ = std::move(renglones);
    // marcados_ runs parallel to renglones_, one flag per line at the same index, so both must be
    // replaced together inside the reset.
    marcados_.assign(renglones_.size(), false);
    // A line comes ticked when it was cancelled and nothing of it is pending any more; one
    // whose receipt was undone after a cancellation has something to cancel again and waits
    // to be ticked.
    for (size_t i = 0; i < renglones_.size(); ++i)
        marcados_[i] = renglones_[i].cancelada > Moneda() && !renglones_[i].Cancelable();
    endResetModel();
}

// Lines that Carga ticked as already cancelled are left out by the second test, so they are not
// cancelled again. The result holds copies in grid order and is empty when nothing applies.
std::vector<RenglonOC> ModeloCancelacionOC::Elegidos() const
{
    std::vector<RenglonOC> r;
    for (size_t i = 0; i < renglones_.size(); ++i)
        if (marcados_[i] && renglones_[i].Cancelable()) r.push_back(renglones_[i]);
    return r;
}

int ModeloCancelacionOC::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(renglones_.size()); }

int ModeloCancelacionOC::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(kEncabezadosCancelacion.size());
}

QVariant ModeloCancelacionOC::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || i.row() >= int(renglones_.size())) return {};
    const RenglonOC& r = renglones_[size_t(i.row())];
    if (rol == Qt::CheckStateRole && i.column() == kColumnaMarca)
        return marcados_[size_t(i.row())] ? Qt::Checked : Qt::Unchecked;
    if (rol == Qt::TextAlignmentRole && (i.column() == 2 || (i.column() >= 5 && i.column() <= 10)))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (rol != Qt::DisplayRole) return {};
    // A line already cancelled keeps its stored amounts.
    const bool cancelado = !r.Cancelable();
    // Columns 7, 9 and 10 switch together between stored and pending amounts, so a row does not
    // mix the two. Column 8 has no text and falls to the default.
    switch (i.column()) {
    case 0: return r.producto;
    case 1: return r.descripcion;
    case 2: return CantidadCancelacion(r.Pendiente());
    case 3: return r.unidad;
    case 4: return r.marca;
    case 5: return r.tiempoEntrega;
    case 6: return MontoCancelacion(r.unitario);
    case 7: return MontoCancelacion(cancelado ? r.importe : r.ImportePendiente());
    case 9: return MontoCancelacion(cancelado ? r.impuesto : r.ImpuestoPendiente());
    case 10: return MontoCancelacion(cancelado ? r.total : r.TotalPendiente());
    case 11: return r.cuenta;
    case 12: return r.ccosto;
    default: return {};
    }
}

bool ModeloCancelacionOC::setData(const QModelIndex& i, const QVariant& valor, int rol)
{
    // flags() rejects invalid indexes, other columns and lines that cannot be cancelled, so the
    // row is usable below.
    if (!(flags(i) & Qt::ItemIsUserCheckable) || rol != Qt::CheckStateRole) return false;
    marcados_[size_t(i.row())] = valor.toInt() == Qt::Checked;
    emit dataChanged(i, i, {Qt::CheckStateRole});
    // Sent after the flag is stored, so a listener that calls Elegidos gets the new choice. Carga
    // does not send it.
    emit MarcaEditada();
    return true;
}

// A line that cannot be cancelled still shows its tick but does not let the user change it.
Qt::ItemFlags ModeloCancelacionOC::flags(const QModelIndex& i) const
{
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (i.column() == kColumnaMarca && renglones_[size_t(i.row())].Cancelable()) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ModeloCancelacionOC::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o != Qt::Horizontal || seccion < 0 || seccion >= int(kEncabezadosCancelacion.size())) return {};
    if (rol == Qt::DisplayRole) return kEncabezadosCancelacion[seccion];
    // Bold and navy apply to columns 0 to 7; the rest keep the view's default look.
    if (seccion <= 7 && rol == Qt::FontRole) {
        QFont f;
        f.setBold(true);
        return f;
    }
    if (seccion <= 7 && rol == Qt::ForegroundRole) return QBrush(QColor(0, 0, 128));
    return {};
}

}  // namespace provexa::compras
