#pragma once
// A read on PostgreSQL held whole, each value as the server wrote it out: for a reader of a
// hundred thousand rows that converts the values it needs itself (a whole number, a stored date,
// an amount) straight from their text, without a QVariant per value. What it does not convert
// itself it takes as Qt's driver gives it (Valor). What this path does not take (SQLite, a text
// that is no single read, values it does not bind as the driver does, a busy session) runs
// nothing: Estado() is NoAplica and the caller reads another way.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

#include "platform/sql/conexion.h"

namespace provexa::sql {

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
    enum class Clase { Entero, Numero, FechaHora, Texto, Otra };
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
