#pragma once
// Rows written many at a time: one statement carries many rows of values ("INSERT ... VALUES
// (...), (...)" or "UPDATE ... FROM (VALUES ...) AS v"), so a posting of many lines or a rebuild
// of many movements costs a handful of round trips. Values are bound, each cast to its column's
// type, which a bare VALUES list would leave as text. On PostgreSQL the rows of those two forms
// travel as one array a column, unnested into the same rows, up to thousands a statement.
// SQLite has no round trips to save: there each row runs at once through one statement of one
// row, prepared once on the engine's handle; an "UPDATE ... FROM (VALUES ...) AS v ..." runs
// there as a plain UPDATE of the row, its v.columnN bound as ?N.
//
// A row is given as a list (Agrega) or value by value (Valor, Decimal, then FinFila): the
// second costs no list a row, and an exact amount goes in as its count of ten-thousandths,
// without a text of its own.
//
// The rows may also open a statement as a named list read by what follows ("WITH v AS (VALUES "
// + rows + ") INSERT ... SELECT column1, ... FROM v"): on PostgreSQL they travel as arrays there
// too, and several writing statements of one WITH may read the same rows, one round trip for all
// of them; such a statement runs as Conexion::Ejecuta runs a read, its arrays bound to a statement
// the session keeps prepared. SQLite takes only one writing statement after a WITH.
//
// A statement ending in " RETURNING ..." hands back the rows it returned (an insert that passes
// over a key already taken returns the keys it wrote), on every engine, in Devueltas().

#include <QString>
#include <QVariantList>
#include <vector>

#include "platform/sql/conexion.h"

struct sqlite3;
struct sqlite3_stmt;

namespace provexa {

enum class TipoValor { Texto, Entero, Decimal, Fecha };

class LoteFilas {
public:
    // `antes` + "(?, ?), (?, ?)" + `despues`; at most `filasPorSentencia` rows a statement.
    LoteFilas(sql::Conexion& con, QString antes, std::vector<TipoValor> tipos, QString despues = {},
              int filasPorSentencia = 200);
    ~LoteFilas();
    LoteFilas(const LoteFilas&) = delete;
    LoteFilas& operator=(const LoteFilas&) = delete;
    // Adds a row (as many values as types); false when a statement failed (errors on the
    // connection; later rows are not written).
    bool Agrega(const QVariantList& fila);
    // The same row value by value, in the order of the types, ended by FinFila(). A decimal
    // given as its count of ten-thousandths goes in as "-12.5000" would.
    LoteFilas& Valor(const QVariant& valor);
    LoteFilas& Decimal(qint64 diezmilesimos);
    // An exact amount as ValorDecimal gives it to the engine (the number SQLite keeps, the text
    // elsewhere), without a value of its own where it goes in as text.
    LoteFilas& Importe(qint64 diezmilesimos);
    // Ends the row given value by value: false when a statement failed, as Agrega.
    bool FinFila();
    // Writes the rows still held; false when a statement failed.
    bool Termina();
    int Escritas() const { return escritas_; }
    // The rows returned by the statements run so far, for the caller to take and clear.
    std::vector<QVariantList>& Devueltas() { return devueltas_; }

private:
    // Runs one statement, keeping the rows it returns when it returns any.
    bool Ejecuta(const QString& sql, const QVariantList& valores);
    // SQLite: runs the row bound on the handle; false when the handle did not take it (then
    // the row goes through the connection, which records why).
    bool PasoSQLite();
    bool FilaPorConexion(const QVariantList& fila);

    sql::Conexion& con_;
    QString antes_, despues_;
    std::vector<TipoValor> tipos_;
    int filasPorSentencia_;
    QString marcaFila_;
    QString enArreglos_;                             // PostgreSQL: the statement over arrays
    std::vector<QString> arreglos_;                  // PostgreSQL: each column's array, as text
    static constexpr int kFilasPorArreglo = 10000;
    // SQLite: the one-row statement, prepared on the engine's handle (null when out of reach:
    // then each row runs through the connection); the texts bound, one a position; the row's
    // values as given, for a failed row to be run again through the connection, which records
    // the engine's error as it records every failure.
    QString sqlFila_;
    QString sqlFilaConexion_;                 // the same with its markers in text order
    std::vector<qsizetype> ordenConexion_;    // the value each of those markers takes
    bool sqlite_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    std::vector<QByteArray> textos_;
    QVariantList fila_;
    std::vector<bool> enDiezmilesimos_;  // a value of fila_ given to Decimal
    bool vinculada_ = true;             // every value of the row bound on the handle
    int columna_ = 0;                    // the next value's position in the row
    QVariantList valores_;
    bool devuelve_ = false;  // the statement ends in " RETURNING ..."
    bool deLectura_ = false;  // PostgreSQL: a WITH over the arrays, run as Conexion::Ejecuta runs a read
    std::vector<QVariantList> devueltas_;
    int filas_ = 0;
    int escritas_ = 0;
    bool ok_ = true;
};

}  // namespace provexa
