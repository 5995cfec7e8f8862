#include "platform/sql/recordset.h"

#include <QDateTime>

namespace provexa::sql {

Recordset::Recordset(QStringList columnas, std::vector<QVariantList> filas)
    : columnas_(std::move(columnas)), filas_(std::move(filas)), estado_(Abierto)
{
    indice_.reserve(columnas_.size());
    for (int i = 0; i < columnas_.size(); ++i) indice_.insert(columnas_[i].toLower(), i);
}

void Recordset::Close()
{
    estado_ = Cerrado;
    filas_.clear();
    pos_ = 0;
}

QVariant Recordset::Campo(int i) const
{
    if (pos_ < 0 || pos_ >= int(filas_.size()) || i < 0 || i >= columnas_.size()) return {};
    return filas_[pos_][i];
}

QVariant Recordset::Campo(const QString& columna) const
{
    return Campo(IndiceColumna(columna));
}

void CierraRecordset(const RecordsetRef& rs)
{
    if (rs && rs->State() != Recordset::Cerrado) rs->Close();
}

void CierraRs(const RecordsetRef& rs)
{
    Q_ASSERT(rs);
    if (rs && rs->State() == Recordset::Abierto) rs->Close();
}

}  // namespace provexa::sql
