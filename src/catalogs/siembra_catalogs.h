#pragma once
// Seed rows of the general catalogues, products, suppliers and organisational units (see core/siembra_nucleo.h).

#include "platform/sql/conexion.h"

namespace provexa {

bool SiembraDatosCatalogos(sql::Conexion& con);

}  // namespace provexa
