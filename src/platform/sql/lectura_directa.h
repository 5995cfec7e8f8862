#pragma once
// A query read row by row on SQLite's own handle. A rebuild reads a million rows: Qt's query
// object builds a record of every row and copies each value out of it again, which costs more
// than the engine's own reading. The values come out as Qt's SQLite driver gives them (whole
// numbers as qlonglong, others as double, texts as QString, Null as an invalid QVariant), so
// readers of either path see the same. It chooses by the connection's engine: on SQLite it reads
// on the handle (sqlite/lectura_directa.cpp); on a server, and when the handle is out of reach,
// Valida() is false and the caller reads another way.

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/sql/conexion.h"

struct sqlite3;
struct sqlite3_stmt;

namespace provexa::sql {

class LecturaDirecta {
public:
    LecturaDirecta(Conexion& con, const QString& sql);
    ~LecturaDirecta();
    LecturaDirecta(const LecturaDirecta&) = delete;
    LecturaDirecta& operator=(const LecturaDirecta&) = delete;

    bool Valida() const { return st_ != nullptr; }
    // The result's column names.
    QStringList Columnas() const;
    // Runs the statement again with these values; false (errors on the connection) on failure.
    bool Ejecuta(const QVariantList& valores);
    // The next row; false at the end or on a failure (then Fallo() is true and the error is on
    // the connection). Its values by column: as a QVariant, or read in place by their kind.
    bool Siguiente();
    bool Fallo() const { return fallo_; }
    // Lets go of the rows not read (before the same tables are written).
    void Termina();
    QVariant Valor(int i) const;
    // The value as Conexion::Ejecuta's rows give it (a stored date and time as a local
    // QDateTime, Null as a null text), for readers that share their conversions with that path.
    QVariant ValorLeido(int i) const;
    enum class Clase { Entero, Real, Texto, Binario, Nulo };
    Clase ClaseDe(int i) const;
    qint64 Entero(int i) const;
    double Real(int i) const;
    // A text's UTF-8 bytes, valid until the next row or a Texto() of the same column.
    QByteArrayView Bytes(int i) const;
    // The row's first `n` values at once, each by its kind, as ClaseDe, Entero, Real and Bytes
    // give them: a reader that copies a million rows makes one call to the engine a value, not
    // one for its kind and others for it. The bytes are valid as Bytes() gives them.
    struct ValorDirecto {
        Clase clase;
        qint64 entero;         // a whole number's
        double real;           // a double's
        QByteArrayView bytes;  // a text's or a binary value's
    };
    void Valores(ValorDirecto* destino, int n) const;
    // A text as Qt's driver decodes it (the engine's own decoding: bytes that are no UTF-8,
    // as Latin-1 texts written by other tools, read as it reads them).
    QString Texto(int i) const;
    // Whether the value in column `i` is the one a statement would store binding `valor` (as
    // SQL's IS NOT DISTINCT FROM compares them). When unsure it answers no.
    bool Igual(int i, const QVariant& valor) const;
    // The same answer for a value of a known kind, without a variant: a rebuild compares
    // millions of stored values with the ones it computed.
    bool IgualEntero(int i, qint64 valor) const;
    bool IgualReal(int i, double valor) const;
    // A null text is Null; any other is right-trimmed, as it is bound.
    bool IgualTexto(int i, const QString& valor) const;
    // The next row into `fila`, each value as Valor() gives it.
    bool Siguiente(QVariantList& fila);

private:
    bool Error();
    // A text already trimmed as it is bound.
    bool IgualVista(int i, QStringView texto) const;

    Conexion& con_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    QString texto_;          // the key of the statement kept by the connection
    quint64 generacion_ = 0;
    bool fallo_ = false;
};

}  // namespace provexa::sql
