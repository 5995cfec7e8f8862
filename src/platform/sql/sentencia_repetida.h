#pragma once
// One statement run many times with different values. On SQLite it is prepared once on the
// engine's own handle and its values bound there: for wide rows written by the thousand, Qt's
// binding of each value costs more than the engine's own work. Elsewhere (or when the handle
// is out of reach) it runs through Conexion::EjecutaCambio. Values are bound as Conexion binds
// them; a failure is recorded on the connection, and condemns its transaction, as any other.

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <vector>

#include "platform/sql/conexion.h"

struct sqlite3;
struct sqlite3_stmt;

namespace provexa::sql {

class OrigenFilas;

// A value as Conexion binds it: texts right-trimmed, dates and times as the stored text,
// booleans 0/1.
QVariant ValorParaMotor(const QVariant& v);
// Whether a value is bound as Null, as Qt's drivers decide it: a Null value, a null text or
// byte array, an invalid date, time or date and time.
bool EsValorNulo(const QVariant& v);
// A value as a statement on SQLite's own handle binds it (as Qt's SQLite driver binds the same
// value, so both paths store and compare alike): its kind and what it carries. A text is
// right-trimmed as ClaveBD trims it and may view the variant's own characters: it lives as long
// as the variant.
struct ValorSQLite {
    enum class Clase { Nulo, Entero, Real, Texto, Binario };
    Clase clase = Clase::Nulo;
    qint64 entero = 0;
    double real = 0;
    QStringView texto;
    QByteArray binario;
    QString propio;  // the text when the variant holds no text of its own
};
ValorSQLite ComoSeVincula(const QVariant& valor);
// Binds a value at position `i` (from 1) of a statement on SQLite's own handle. With
// `guardado`, an ASCII text is bound from there without the engine's own copy: it must stay
// unchanged until the position is bound again or the statement is finalised.
bool VinculaSQLite(sqlite3_stmt* st, int i, const QVariant& valor, QByteArray* guardado = nullptr);
// The same for a text already trimmed as it is bound (a null view binds an empty text, not Null).
bool VinculaTextoSQLite(sqlite3_stmt* st, int i, QStringView texto, QByteArray* guardado = nullptr);
// Whether `texto` is ASCII, copied character for character into `destino` (room for its size;
// what it holds past the first other character is not meant). An ASCII text goes to the engine
// in the database's own encoding, which it need not convert.
bool CopiaAscii(QStringView texto, char* destino);

class SentenciaRepetida {
public:
    SentenciaRepetida(Conexion& con, QString sql);
    ~SentenciaRepetida();
    SentenciaRepetida(const SentenciaRepetida&) = delete;
    SentenciaRepetida& operator=(const SentenciaRepetida&) = delete;

    // Runs the statement with these values: the rows it changed, or -1 (errors on the connection).
    int Ejecuta(const QVariantList& valores);

    // For a caller that binds millions of values, each by its kind without a variant: on the
    // engine's handle (Directa(), with Posiciones() values to bind) Vincula*() bind position
    // `i` (from 1) as Conexion binds such a value, and EjecutaVinculados() runs them. When it
    // fails the caller runs the same values through EjecutaPorConexion, which records why.
    bool Directa() const { return st_ != nullptr; }
    int Posiciones() const;
    bool VinculaEntero(int i, qint64 valor);
    bool VinculaReal(int i, double valor);
    // Right-trimmed; a null text is Null.
    bool VinculaTexto(int i, const QString& valor);
    // Rows for the statement to read from the table filas_memoria (its "origen = ?"): they must
    // stay as they are until it has run.
    bool VinculaFilas(int i, const OrigenFilas& filas);
    // The rows it changed, or -1 (nothing recorded yet: see EjecutaPorConexion).
    int EjecutaVinculados();
    // Through the connection alone, which records the engine's error (and condemns its
    // transaction) as every failed statement does.
    int EjecutaPorConexion(const QVariantList& valores) { return con_.EjecutaCambio(sql_, valores); }

private:
    Conexion& con_;
    QString sql_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    std::vector<QByteArray> textos_;  // the texts bound, one a position
    quint64 generacion_ = 0;          // of the connection's cache, when the statement was taken
};

}  // namespace provexa::sql
