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

namespace provexa::sql {

using PorFila = std::function<void(const QStringList& nombres, const QVariantList& fila)>;

// False when the statement failed (the error is on the connection).
bool RecorreFilas(Conexion& con, const QString& sql, const QVariantList& valores, const PorFila& porFila);

}  // namespace provexa::sql
