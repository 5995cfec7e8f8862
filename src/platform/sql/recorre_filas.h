#pragma once
// The rows of a select one by one, each value as the engine's driver gives it (dates as the
// stored text, without a local-time conversion each). On SQLite the rows are read on the
// engine's own handle: Qt's query object copies every value twice on the way. Elsewhere they
// come through a forward-only query, which the driver loses when another statement runs on the
// connection meanwhile: the callback runs no statement.

#include <QStringList>
#include <QVariantList>
#include <functional>

#include "platform/sql/conexion.h"

namespace provexa::sql {

using PorFila = std::function<void(const QStringList& nombres, const QVariantList& fila)>;

// False when the statement failed (the error is on the connection).
bool RecorreFilas(Conexion& con, const QString& sql, const QVariantList& valores, const PorFila& porFila);

}  // namespace provexa::sql
