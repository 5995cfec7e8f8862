#pragma once
// Seed rows of data exchange and catalogue imports (see core/siembra_nucleo.h).

#include "platform/sql/conexion.h"

namespace provexa {

bool SiembraDatosIntercambio(sql::Conexion& con);

}  // namespace provexa
