#pragma once
// The column captions of the quotation grids: bold, navy, from a list of titles.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>

namespace provexa::compras {

inline QVariant EncabezadoCotizacion(const char* const* titulos, int seccion, Qt::Orientation o, int rol)
{
    if (o != Qt::Horizontal) return {};
    if (rol == Qt::DisplayRole) return QString::fromUtf8(titulos[seccion]);
    if (rol == Qt::FontRole) {
        QFont f;
        f.setBold(true);
        return f;
    }
    if (rol == Qt::ForegroundRole) return QBrush(QColor(0, 0, 128));
    return {};
}

}  // namespace provexa::compras
