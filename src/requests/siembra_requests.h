#pragma once
// Seed rows of material and service requests and their authorisation (see core/siembra_nucleo.h).

#include "platform/sql/conexion.h"

namespace provexa {

bool SiembraDatosSolicitudes(sql::Conexion& con);

}  // namespace provexa
