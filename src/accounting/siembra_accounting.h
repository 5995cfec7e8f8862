#pragma once
// Seed rows of journal entries and prior-year obligations (see core/siembra_nucleo.h).

#include "platform/sql/conexion.h"

namespace provexa {

bool SiembraDatosContabilidad(sql::Conexion& con);

}  // namespace provexa
