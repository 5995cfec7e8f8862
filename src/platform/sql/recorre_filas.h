#pragma once
// The rows of a select one by one, each value as the engine's driver gives it: on SQLite the
// stored text of a date (no local-time conversion each), read on the engine's own handle, as
// Qt's query object copies every value twice on the way; on PostgreSQL a date as the local
// QDateTime Qt's driver gives, read a row at a time on the client library with each distinct
// date converted once. Either way the rows come while the statement is still running, so the
// callback runs no statement on the connection.

#include <QStringList>
#include <QVariantList>
#include <functional>

#include "platform/sql/conexion.h"
#include "platform/sql/textos_postgres.h"

namespace provexa::sql {

using PorFila = std::function<void(const QStringList& nombres, const QVariantList& fila)>;

// False when the statement failed (the error is on the connection).
bool RecorreFilas(Conexion& con, const QString& sql, const QVariantList& valores, const PorFila& porFila);

// The same read through Qt's driver alone, each NUMERIC as the exact decimal text the server
// wrote (a double keeps 15 of the 18 digits an amount column holds): for a reader of amounts
// where RecorreFilasPostgres does not run.
bool RecorreFilasExactas(Conexion& con, const QString& sql, const QVariantList& valores, const PorFila& porFila);

// The same read with every amount whole: on SQLite the doubles it holds, as RecorreFilas gives
// them; on PostgreSQL each NUMERIC as the exact decimal text the server wrote (a double keeps
// some 15 of the 18 figures an amount column holds), read on the client library where it can
// be (RecorreFilasPostgres), else through Qt's driver (RecorreFilasExactas).
bool RecorreFilasImportes(Conexion& con, const QString& sql, const QVariantList& valores, const PorFila& porFila);

// The same read on PostgreSQL's client library with each row handed as it is, its values read
// in place by their kind (FilaPostgres), for a reader of a million rows. NoAplica: nothing ran
// (another engine, no single read, values this path does not bind as the driver does, a session
// busy with another query); the caller reads through RecorreFilas. Fallido: the error is on the
// connection.
enum class FinRecorrido { NoAplica, Leido, Fallido };
using PorFilaTipada = std::function<void(const FilaPostgres& fila)>;
FinRecorrido RecorreFilasPostgres(Conexion& con, const QString& sql, const QVariantList& valores,
                                  const PorFilaTipada& porFila);

}  // namespace provexa::sql
