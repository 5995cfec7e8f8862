#pragma once
// The rows a statement returned, read forward or backward, fields by column name (without
// regard to case). A statement that returns no rows gives a closed recordset; a failed one
// gives no recordset at all (an empty reference).

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

namespace provexa::sql {

class CamposFila;
class ResultadoPostgres;

// The column layout of a result, shared by every recordset a cached statement returns.
struct ColumnasResultado {
    explicit ColumnasResultado(QStringList nombres);
    int Indice(const QString& columna) const;
    QStringList nombres;
    QHash<QString, int> indice;  // exact and lower-case names
};

class Recordset {
public:
    enum Estado { Cerrado = 0, Abierto = 1, Ejecutando = 4 };

    Recordset();  // closed
    Recordset(QStringList columnas, std::vector<QVariantList> filas);
    Recordset(std::shared_ptr<const ColumnasResultado> columnas, std::vector<QVariantList> filas);
    // Rows read whole on the server, each value converted when it is first read.
    Recordset(std::shared_ptr<const ColumnasResultado> columnas, std::shared_ptr<const ResultadoPostgres> resultado);

    int State() const { return estado_; }
    void Close();

    bool EOF_() const { return pos_ >= cuantas_; }
    bool BOF() const { return pos_ < 0 || cuantas_ == 0; }
    bool Vacio() const { return cuantas_ == 0; }
    void MoveFirst() { pos_ = 0; }
    void MoveLast() { pos_ = cuantas_ - 1; }
    void MoveNext() { if (pos_ < cuantas_) ++pos_; }
    void MovePrevious() { if (pos_ >= 0) --pos_; }
    int AbsolutePosition() const { return pos_; }
    void Move(int posicion) { pos_ = posicion; }
    int RecordCount() const { return cuantas_; }

    // Field of the current row; a null QVariant when the column is missing or the row is
    // outside the set. Dates stored by SQLite as text come back as QDateTime.
    QVariant Campo(const QString& columna) const;
    QVariant Campo(int indice) const;
    // Field `indice` of the current row handed to `lector` (a callable taking a const
    // QVariant&: the value Campo gives) where the recordset holds it, with no variant made for
    // the caller. A report reads every field of a hundred thousand rows: each variant copied out
    // and dropped again is two calls through its kind and, for a text, a count kept across
    // threads, more than the value's own reading. The value lives only during the call, in
    // which the same recordset is not read again. Returns what `lector` returns.
    template <class Lector>
    decltype(auto) LeeCampo(int indice, Lector&& lector) const
    {
        QVariant espacio;
        return std::forward<Lector>(lector)(CampoEnLugar(indice, espacio));
    }
    bool TieneColumna(const QString& columna) const { return IndiceColumna(columna) >= 0; }
    int IndiceColumna(const QString& columna) const { return columnas_->Indice(columna); }
    const QStringList& Columnas() const { return columnas_->nombres; }
    // Every row (those read on the server converted whole the first time they are asked for).
    const std::vector<QVariantList>& Filas() const;

private:
    friend class CamposFila;
    // The field where it is held; one held nowhere (out of the set, or read on the server from
    // another thread) is made into `espacio`.
    const QVariant& CampoEnLugar(int indice, QVariant& espacio) const;

    std::shared_ptr<const ColumnasResultado> columnas_;
    std::vector<QVariantList> filas_;
    std::shared_ptr<const ResultadoPostgres> resultado_;  // instead of filas_
    int cuantas_ = 0;
    int pos_ = 0;
    int estado_ = Cerrado;
};

using RecordsetRef = std::shared_ptr<Recordset>;

// Closes a recordset when it is not closed; every error (also an empty reference) is ignored.
void CierraRecordset(const RecordsetRef& rs);
// Closes a recordset when it is exactly open; an empty reference is the caller's error (here:
// nothing happens, reported in debug builds).
void CierraRs(const RecordsetRef& rs);

}  // namespace provexa::sql
