#pragma once
// Amounts as the database gives and takes them, exact on both engines: SQLite keeps NUMERIC as
// floating point (or as an integer when the value is whole), PostgreSQL as an exact decimal.
// Every rule that reads an amount column or binds an amount to one goes through these.

#include <QVariant>
#include <optional>

#include "core/valores.h"
#include "platform/sql/errores.h"

namespace provexa {

// An amount column's value (Null: 0), to the ten-thousandth the column keeps: a decimal text
// digit for digit (PostgreSQL hands one for a figure wider than a double), a whole number as
// itself and a double as the amount it stands for (MonedaDeReal). A figure beyond the money type
// (only a sum a statement made can be one) reads 0: read such a sum with MonedaDeReal.
Moneda LeeMoneda(const QVariant& v);
// The same for a figure a statement summed: none when it lies beyond the money type, which
// LeeMoneda would take as 0.
std::optional<Moneda> ImporteSumadoLeido(const QVariant& v);
// The amount a double read from either engine stands for, to the ten-thousandth. Up to
// 100,000,000,000 a double holds 15 significant digits, more than any stored amount has: its
// reading to 15 digits is the stored amount, and also drops the binary noise of a product or
// sum a statement made in floating point (3.5 × 51.1157 on SQLite is 178.90494999999998, read
// as 178.90495 and so 178.9050, as PostgreSQL's exact product reads). Above that a stored
// amount of 12 to 14 whole digits needs 16 or 17 digits, so the double is read as the shortest
// decimal that gives it back (66,666,666,666,666.00 stays whole where a product by 10,000 in
// floating point makes it ...665.9968). No result for a value beyond the money type or
// not a number.
std::optional<Moneda> MonedaDeReal(double v);
// A whole amount as SQLite holds it (an integer), as LeeMoneda reads it.
Moneda MonedaDeEntero(qint64 n);
// An amount as a bound value for the engine's NUMERIC columns.
QVariant ValorMoneda(Moneda m, sql::Motor motor);

}  // namespace provexa
