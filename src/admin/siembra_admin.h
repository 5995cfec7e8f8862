#pragma once
// Seed rows of company administration (see core/siembra_nucleo.h).

#include "platform/sql/conexion.h"

namespace provexa {

bool SiembraDatosAdministracion(sql::Conexion& con);

}  // namespace provexa
