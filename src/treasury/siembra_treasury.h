#pragma once
// Seed rows of official receipts, payment requests and payouts (see core/siembra_nucleo.h).

#include "platform/sql/conexion.h"

namespace provexa {

bool SiembraDatosTesoreria(sql::Conexion& con);

}  // namespace provexa
