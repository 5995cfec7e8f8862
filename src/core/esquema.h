#pragma once
// The company database's install script: the pieces shipped under db/instalacion, run in
// name order.

#include <QString>

#include "platform/sql/guion.h"

namespace provexa {

// The pieces of an embedded script folder (":/db/instalacion"), in name order, each ended by GO.
QString GuionDeCarpeta(const QString& carpeta);

// The whole install script (every piece, in order).
QString GuionInstalacion();

// Creates every table, view and seed row of a company database on an empty database.
sql::ResultadoGuion InstalaEsquema(sql::Conexion& con);

}  // namespace provexa
