#pragma once
// Seed rows of suppliers and states (see core/siembra_nucleo.h): the reserved supplier 0, the
// first supplier of a new company, and the federal entities keyed 1 to 32.

#include "platform/sql/conexion.h"

namespace provexa {

bool SiembraDatosProveedores(sql::Conexion& con);

}  // namespace provexa
