#pragma once
// Rows the program holds in memory, read by a statement on SQLite as a table:
//   INSERT INTO t (a, b) SELECT c0, c1 FROM filas_memoria WHERE origen = ?
// with the rows bound to that one position (SentenciaRepetida::VinculaFilas). A statement that
// writes thousands of wide rows so binds one value, not one a column of each row: binding each
// value costs the engine a lock of the connection, more than the rest of its work on it. The
// rows can only come from the program: the engine hands the bound rows only to this table, and
// no SQL text can name them.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstddef>

struct sqlite3_context;

namespace provexa::sql {

// The columns the table has (c0 ... c31); an origin gives as many as its statement reads.
constexpr int kColumnasFilasMemoria = 32;

// A text many rows carry, made ready once as the table gives it (right-trimmed as Conexion
// binds a text; a null text is Null): a statement reads it where it lies, without a copy of
// each row's.
class TextoFijo {
public:
    explicit TextoFijo(const QString& texto);
    const QString& Texto() const { return texto_; }

private:
    friend class ValorFila;
    QString texto_;
    QByteArray ascii_;  // the trimmed text, when all of it is ASCII
    qsizetype largo_;   // how many characters are kept
    bool esAscii_;
};

// What a column of a row holds, as a statement's bound value of the same kind would.
class ValorFila {
public:
    explicit ValorFila(sqlite3_context* contexto) : contexto_(contexto) {}
    void Entero(qint64 v);
    void Real(double v);
    // Right-trimmed as Conexion binds a text; a null text is Null. Read where it lies: `v`
    // stays as it is until the statement has run.
    void Texto(const TextoFijo& v);
    void Nulo();

private:
    sqlite3_context* contexto_;
};

class OrigenFilas {
public:
    virtual ~OrigenFilas() = default;
    virtual size_t Filas() const = 0;
    // Column `columna` (from 0) of row `fila`.
    virtual void Columna(size_t fila, int columna, ValorFila& valor) const = 0;
};

}  // namespace provexa::sql
