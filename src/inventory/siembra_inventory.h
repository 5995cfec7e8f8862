#pragma once
// Seed rows of receipts, requisitions, stock movements and the kardex (see core/siembra_nucleo.h).

#include "platform/sql/conexion.h"

namespace provexa {

bool SiembraDatosInventario(sql::Conexion& con);

}  // namespace provexa
