/*
 * Moves a cursor over rows held in one of two ways: as variants in filas_, or as a PostgreSQL
 * result that converts values when read. A non-null resultado_ decides which one every field read
 * uses. Names become column numbers through a layout that recordsets can share, and closing drops
 * the rows but keeps that layout.
 */
#include "platform/sql/recordset.h"

#include <QDateTime>

#include "platform/sql/postgres/resultado_postgres.h"

namespace provexa::sql {

ColumnasResultado::ColumnasResultado(QStringList n) : nombres(std::move(n))
{
    indice.reserve(nombres.size() * 2);
    // Runs backwards so that the first of several equal names wins: with "ID" and "Id", the entry
    // "id" is written as 1, then overwritten with 0.
    for (int i = int(nombres.size()) - 1; i >= 0; --i) {
        indice.insert(nombres[i], i);
        indice.insert(nombres[i].toLower(), i);
    }
}

int ColumnasResultado::Indice(const QString& columna) const
{
    // The name as the caller spells it is almost always the name as stored: no lower-casing.
    const auto it = indice.constFind(columna);
    if (it != indice.constEnd()) return it.value();
    // Reached for another spelling; -1 means no such column, which Campo turns into a null
    // variant.
    return indice.value(columna.toLower(), -1);
}

namespace {
const std::shared_ptr<const ColumnasResultado>& SinColumnas()
{
    static const auto vacias = std::make_shared<const ColumnasResultado>(QStringList{});
    return vacias;
}
}  // namespace

Recordset::Recordset() : columnas_(SinColumnas()) {}

Recordset::Recordset(QStringList columnas, std::vector<QVariantList> filas)
    : Recordset(std::make_shared<const ColumnasResultado>(std::move(columnas)), std::move(filas))
{
}

// cuantas_ counts the member filas_, not the emptied parameter; this holds because filas_ is
// declared before it.
Recordset::Recordset(std::shared_ptr<const ColumnasResultado> columnas, std::vector<QVariantList> filas)
    : columnas_(std::move(columnas)), filas_(std::move(filas)), cuantas_(int(filas_.size())), estado_(Abierto)
{
}

Recordset::Recordset(std::shared_ptr<const ColumnasResultado> columnas, std::shared_ptr<const ResultadoPostgres> resultado)
    : columnas_(std::move(columnas)), resultado_(std::move(resultado)), cuantas_(resultado_->Filas()), estado_(Abierto)
{
}

void Recordset::Close()
{
    estado_ = Cerrado;
    filas_.clear();
    resultado_.reset();
    cuantas_ = 0;
    // With no rows and position 0, both EOF_ and BOF are true.
    pos_ = 0;
}

QVariant Recordset::Campo(int i) const
{
    // The position may be -1, cuantas_ or whatever Move was given, so it is checked at each read.
    if (pos_ < 0 || pos_ >= cuantas_ || i < 0 || i >= columnas_->nombres.size()) return {};
    if (resultado_) return resultado_->Valor(pos_, i);
    return filas_[size_t(pos_)][i];
}

const QVariant& Recordset::CampoEnLugar(int i, QVariant& espacio) const
{
    // Outside the set the caller's espacio comes back untouched, which is null as LeeCampo passes
    // it.
    if (pos_ < 0 || pos_ >= cuantas_ || i < 0 || i >= columnas_->nombres.size()) return espacio;
    if (resultado_) return resultado_->ValorEnLugar(pos_, i, espacio);
    return filas_[size_t(pos_)][i];
}

const std::vector<QVariantList>& Recordset::Filas() const
{
    return resultado_ ? resultado_->Todas() : filas_;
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
    // Tested again because Q_ASSERT vanishes from release builds.
    if (rs && rs->State() == Recordset::Abierto) rs->Close();
}

}  // namespace provexa::sql
