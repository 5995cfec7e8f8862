#pragma once
// The rows of a statement read on the engine's own client library, for Conexion::Ejecuta. A
// report reads a hundred thousand rows: Qt's query objects copy each value twice on the way
// (SQLite) or fetch each row as a result of its own (PostgreSQL's forward-only mode), which cost
// many times the engine's own reading. On PostgreSQL the result is kept as the server wrote it
// and each value converted when it is read (ResultadoPostgres), and a read that repeats is
// prepared on the session once and run by its name (Qt's driver does the same with the
// statements it prepares), unless its result does not name its columns ("SELECT *"): that one
// is parsed afresh at every run, so a column another session adds never fails it. The values come out exactly as Qt's drivers give them
// (kinds, Nulls, dates as local QDateTime), so callers see no difference; what this path does
// not take (statements that change data, several statements in one text, values it does not
// bind alike) goes on through Qt's driver.

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/sql/errores.h"
#include "platform/sql/recordset.h"

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;
struct pg_result;

namespace provexa::sql {

struct SentenciaPostgres;

enum class FinLectura { NoAplica, Leida, Fallida };

struct FilasLeidas {
    std::shared_ptr<const ColumnasResultado> columnas;  // none when the statement only wrote
    std::vector<QVariantList> filas;
    std::shared_ptr<const ResultadoPostgres> resultado;  // on PostgreSQL, in place of filas
    QSqlError error;  // when Fallida, as Qt's driver would have reported it
};

// The error of a failed read on SQLite's own handle, worded as Qt's driver words it (the
// engine's extended code as the native code), so that it reads and counts as any failed statement.
QSqlError ErrorLecturaSQLite(sqlite3* db);

// One value of the current row of a SQLite statement, as the rows this path reads give it;
// `anterior`, the column's value in the row before, is taken again when the text is the same.
QVariant ValorLeidoSQLite(sqlite3_stmt* st, int i, const QVariant* anterior = nullptr);

// Whether the statement's result takes the columns a table has when it runs (a "*" in a list
// of results: "SELECT *", "t.*", "RETURNING *") instead of naming them. On a server such a
// statement is never kept prepared: its result would change with the table (another session
// adds a column), and the server then refuses the kept statement, which inside a transaction
// aborts the transaction with all it wrote. Prepared afresh at each run it takes the table as
// it is.
bool ColumnasSinNombrar(QStringView sql);

class LecturaRapida {
public:
    LecturaRapida() = default;
    ~LecturaRapida();
    LecturaRapida(const LecturaRapida&) = delete;
    LecturaRapida& operator=(const LecturaRapida&) = delete;

    // Runs `sql` with `valores` and reads all its rows; NoAplica when the statement is not one
    // this path takes (nothing ran).
    FinLectura Lee(const QSqlDatabase& db, Motor motor, const QString& sql, const QVariantList& valores,
                   FilasLeidas& r);
    // Lets go of the statements prepared so far (before the session closes, after a change of
    // the schema): on a server's session that is still there they are deallocated.
    void Olvida();

private:
    struct SentenciaSQLite {
        sqlite3_stmt* st = nullptr;  // null: the text is no read, or does not prepare
        std::vector<QByteArray> nombres;
        std::shared_ptr<const ColumnasResultado> columnas;
    };
    FinLectura LeeSQLite(const QSqlDatabase& db, const QString& sql, const QVariantList& valores, FilasLeidas& r);
    FinLectura LeePostgres(const QSqlDatabase& db, const QString& sql, const QVariantList& valores, FilasLeidas& r);

    // On PostgreSQL a read seen a second time is prepared on the session under a name of its own
    // and run by it from then on: the server parses it once instead of at every run. A text seen
    // once (one that carries its own keys, built for one call) is only remembered, so that such
    // texts never take the place of the statements a posting repeats.
    struct SentenciaNombrada {
        QByteArray nombre;  // empty while seen once only
    };
    // `nombrable`: the statement may be kept prepared (ColumnasSinNombrar says why not).
    pg_result* EjecutaPostgres(pg_conn* con, const SentenciaPostgres& s, bool nombrable);
    void OlvidaPostgres();
    void SueltaPendientes(pg_conn* con);

    std::unordered_map<QString, SentenciaSQLite> sqlite_;
    // By the server's text followed by its values' type numbers (a value of another type would
    // need a statement of its own).
    std::unordered_map<QByteArray, SentenciaNombrada> postgres_;
    size_t nombradas_ = 0;
    // The session the named statements live on (its connection and its server process) and the
    // names it still holds that no longer serve: deallocated as soon as the session may take it.
    QString nombreBD_;
    pg_conn* sesion_ = nullptr;
    int proceso_ = 0;
    std::vector<QByteArray> pendientes_;
    quint64 numero_ = 0;  // never reused: a name left on the session is never prepared again
    static constexpr size_t kMaxSentencias = 256;
    static constexpr size_t kMaxVistas = 1024;
};

}  // namespace provexa::sql
