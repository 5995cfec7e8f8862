#pragma once
// Reading on PostgreSQL's own client library, on the session Qt's driver opened: the values
// bound as the driver binds them and each value of a row as the driver gives it (kinds, Nulls,
// dates as local QDateTime), without the driver's per-row result objects and per-value Qt
// date parsing. What this path does not bind alike, or a session that is busy, goes on through
// Qt's driver.
//
// Every session of the program runs with the server's JIT compilation off (set when the
// connection opens): its statements are short, and a plan estimated past the server's JIT
// thresholds would be compiled again at every run, at a cost far above the statement's own.

#include <libpq-fe.h>

#include <QMetaType>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

namespace provexa::sql {

// The type number of NUMERIC in the server's catalogue.
constexpr Oid kOidNumericPostgres = 1700;

// The NUMERIC columns of a query of Qt's driver, which, asked for high precision, gives their
// values as the server's text: each read through NumeroDeTextoPostgres (ValorNumericoPostgres).
std::vector<bool> ColumnasNumericasPostgres(const QSqlRecord& registro);
QVariant ValorNumericoPostgres(const QVariant& valor);

// The client library's connection behind an open session of Qt's driver, when no other query
// of the driver is running on it; null otherwise.
PGconn* SesionPostgresLibre(const QSqlDatabase& db);

// A single statement that reads: a text that starts with SELECT or WITH and holds no ";"
// (several statements go through the simple protocol, which Qt's driver uses for them).
bool EsLecturaPostgres(const QString& sql);

// A statement with its "?" numbered $1, $2 ... and its values as the server takes them.
struct SentenciaPostgres {
    QByteArray texto;
    std::vector<QByteArray> textos;
    std::vector<const char*> punteros;
    std::vector<int> largos, formatos;
    std::vector<Oid> tipos;
    int Cuantos() const { return int(punteros.size()); }
};
// False when a value is of a kind this path does not bind as Qt's driver does (a number with
// a fraction, ...) or the marks do not match the values: then the driver runs the statement.
bool PreparaPostgres(const QString& sql, const QVariantList& valores, SentenciaPostgres& s);

// The columns of a result: their type numbers and the kind Qt's driver gives each.
struct ColumnasPostgres {
    explicit ColumnasPostgres(const PGresult* res);
    QStringList nombres;
    std::vector<Oid> oids;
    std::vector<QMetaType> metas;
};
// The value of row `fila`, column `i`, as Qt's driver gives it; `anterior`, the column's value
// in the row before, is taken again when the text is the same.
QVariant ValorPostgres(const PGresult* res, int fila, int i, const ColumnasPostgres& c,
                       const QVariant* anterior = nullptr);
// The same from the value's text (`n` bytes, followed by a zero byte) of column `i`, not Null.
QVariant ValorDeTextoPostgres(const char* v, int n, int i, const ColumnasPostgres& c, const QVariant* anterior = nullptr);

// A NUMERIC's text written plainly ([-]digits[.digits], at most four decimals) as its exact
// count of ten-thousandths; false for any other shape (NaN, more decimals) or one beyond 64 bits.
bool DiezmilesimosDeTextoPostgres(QByteArrayView texto, qint64& valor);

// How a statement read a row at a time ended.
struct FinFilasPostgres {
    std::optional<ColumnasPostgres> columnas;  // none when the statement only wrote
    std::optional<QSqlError> error;
};
// Runs the statement and hands each row to `porFila` as it arrives (row `fila` of `res`): a
// large read is never held whole, and its memory is taken and given back row by row. Every result is taken, also after a failure, so that the session is free again; after a
// failure no more rows are handed on.
using PorFilaPostgres = std::function<void(const PGresult* res, int fila, const ColumnasPostgres& columnas)>;
FinFilasPostgres LeeFilasPostgres(PGconn* con, const SentenciaPostgres& s, const PorFilaPostgres& porFila);

// A failed result (or a failure of the connection when there is none) as Qt's driver reports it.
QSqlError ErrorPostgres(const PGresult* res, PGconn* con);

}  // namespace provexa::sql
