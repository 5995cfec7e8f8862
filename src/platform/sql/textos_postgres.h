#pragma once
// A read on PostgreSQL held whole, each value as the server wrote it out: for a reader of a
// hundred thousand rows that converts the values it needs itself (a whole number, a stored date,
// an amount) straight from their text, without a QVariant per value. What it does not convert
// itself it takes as Qt's driver gives it (Valor). What this path does not take (SQLite, a text
// that is no single read, values it does not bind as the driver does, a busy session) runs
// nothing: Estado() is NoAplica and the caller reads another way. The reading on the client
// library is postgres/textos_postgres.cpp's.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

#include "platform/sql/conexion.h"

struct pg_result;

namespace provexa::sql {

struct ColumnasPostgres;

// A NUMERIC's value from the text the server wrote: a number (double) when a double keeps every
// digit an amount reads from it (at most 15 significant digits up to the fourth decimal), else
// the text itself, so that 12345678901234.5678 reads back to the last digit rather than through
// a double's 15. NaN and infinities as doubles; a text that is no number gives Null.
QVariant NumeroDeTextoPostgres(QByteArrayView texto);
// A column's kind as the server describes it.
enum class ClasePostgres { Entero, Numero, FechaHora, Texto, Otra };

// One row of a result on the client library, each value read in place from the text the server
// wrote: a rebuild reads a million rows, and a variant a value and a list a row cost it more
// than the server's own reading. What a reader does not convert itself it takes as Qt's driver
// gives it (Valor). Valid while the callback that hands it runs.
class FilaPostgres {
public:
    FilaPostgres(const pg_result* res, int fila, const ColumnasPostgres& columnas)
        : res_(res), fila_(fila), columnas_(columnas)
    {
    }
    const QStringList& Columnas() const;
    ClasePostgres ClaseDe(int i) const;
    bool Nulo(int i) const;
    // The value's text as the server wrote it (empty for Null).
    QByteArrayView Texto(int i) const;
    // The value as Qt's driver gives it; `anterior`, the column's value in the row before, is
    // taken again when the text is the same.
    QVariant Valor(int i, const QVariant* anterior = nullptr) const;
    // A whole-number column's value; false for Null, any other kind, or one beyond 64 bits.
    bool Entero(int i, qint64& valor) const;
    // A NUMERIC written plainly with at most four decimals, as its exact count of
    // ten-thousandths (a double holds no more than 15 digits of the 18 such a column keeps);
    // false for Null, any other kind or shape, or one beyond 64 bits.
    bool Diezmilesimos(int i, qint64& valor) const;

private:
    const pg_result* res_;
    int fila_;
    const ColumnasPostgres& columnas_;
};

class TextosPostgres {
public:
    TextosPostgres(Conexion& con, const QString& sql, const QVariantList& valores);
    ~TextosPostgres();
    TextosPostgres(const TextosPostgres&) = delete;
    TextosPostgres& operator=(const TextosPostgres&) = delete;

    // Fallida: the failure is recorded on the connection, as Conexion::Ejecuta records its own.
    enum class Fin { NoAplica, Leida, Fallida };
    Fin Estado() const { return fin_; }

    int Filas() const;
    QStringList Columnas() const;
    // The column's kind as the server describes it.
    using Clase = ClasePostgres;
    Clase ClaseDe(int i) const;
    bool Nulo(int fila, int i) const;
    // The value's text as the server wrote it (empty for Null), valid while the object lives.
    QByteArrayView Texto(int fila, int i) const;
    // The value as Qt's driver gives it.
    QVariant Valor(int fila, int i) const;

private:
    struct Datos;
    std::unique_ptr<Datos> d_;
    Fin fin_ = Fin::NoAplica;
};

}  // namespace provexa::sql
