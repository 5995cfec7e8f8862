#pragma once
// Seed rows of quotations, purchase orders and their follow-up (see core/siembra_nucleo.h).

#include "platform/sql/conexion.h"

namespace provexa {

bool SiembraDatosCompras(sql::Conexion& con);

}  // namespace provexa
