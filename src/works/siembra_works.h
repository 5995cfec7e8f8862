#pragma once
// Seed rows of public works by contract (see core/siembra_nucleo.h).

#include "platform/sql/conexion.h"

namespace provexa {

bool SiembraDatosObras(sql::Conexion& con);

}  // namespace provexa
