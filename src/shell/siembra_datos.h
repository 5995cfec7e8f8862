#pragma once
// Seeds a company database: every area's seed rows, in the order of the areas (an area's rows
// may refer to an earlier area's). Only what is missing is inserted, so it runs after the
// install script of a new company and after every update alike.

#include "platform/sql/conexion.h"

namespace provexa {

// All or nothing: false when an area's seeding failed (errors left on the connection, nothing
// of this run kept).
bool SiembraDatosDelSistema(sql::Conexion& con);

}  // namespace provexa
