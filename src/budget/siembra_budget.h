#pragma once
// Seed rows of budget control (see core/siembra_nucleo.h).

#include "platform/sql/conexion.h"

namespace provexa {

bool SiembraDatosPresupuesto(sql::Conexion& con);

}  // namespace provexa
