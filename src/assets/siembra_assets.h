#pragma once
// Seed rows of fixed assets and custody receipts (see core/siembra_nucleo.h).

#include "platform/sql/conexion.h"

namespace provexa {

// The asset classifications every company starts with (1 to 6).
bool SiembraDatosActivos(sql::Conexion& con);

}  // namespace provexa
