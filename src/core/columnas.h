#pragma once
// One INSERT or UPDATE built from (column, value, kind) entries collected by a screen that
// knows its columns by name. The statement carries "?" placeholders; the values are bound.
// Kind 0 is a number: a text is read as its leading number, "NULL" or a Null value is Null.
// Kind 1 is a text; a QDate/QDateTime value of either kind is bound as a date (pass dates as
// dates, not as formatted text).

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "core/condiciones.h"
#include "core/sesion.h"

namespace provexa {

class cColumnas {
public:
    QString NombreColumna;
    QVariant ValorColumna;
    int tipo = 0;  // 0 number, 1 text

    // The value as it is bound.
    QVariant ValorParaEnlazar() const;
};

class CollColumnas {
public:
    // Appends an entry (keyed by sKey when not empty) and returns it.
    cColumnas& Add(const QString& NombreColumna, const QVariant& ValorColumna, int tipo, const QString& sKey = {});
    // By position counted from 1, or by key; nullptr when there is none.
    cColumnas* Item(int posicion);
    cColumnas* Item(const QString& clave);
    int Count() const { return int(items_.size()); }
    void Remove(int posicion);
    void Remove(const QString& clave);

    // The entries in order.
    QList<std::shared_ptr<cColumnas>> Entradas() const;

    // The statements and their values. Table and column names must be identifiers; an invalid
    // name gives an empty text (and the run then fails).
    CondicionSQL SentenciaInsert(const QString& Tabla) const;
    CondicionSQL SentenciaUpdate(const QString& Tabla, const CondicionSQL& sqlWHERE) const;

    // Build and run the statement on the connection; false on failure (errors left on the
    // connection and in Err() for the caller's handler). The condition of an insert is unused;
    // an update with an empty condition changes every row.
    bool InsertSQL(const ConexionRef& Conexion, const QString& Tabla, const CondicionSQL& sqlWHERE = {});
    bool UpdateSQL(const ConexionRef& Conexion, const QString& Tabla, const CondicionSQL& sqlWHERE = {});

private:
    bool NombresValidos(const QString& tabla) const;
    bool Ejecuta(const ConexionRef& con, const CondicionSQL& s) const;

    struct Entrada {
        QString clave;
        std::shared_ptr<cColumnas> columna;
    };
    QList<Entrada> items_;
};

}  // namespace provexa
