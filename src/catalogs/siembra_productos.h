#pragma once
// The rows a company's products start from: the reserved key-0 rows of the four
// classification levels and the reserved product "0", and the first line, its lower levels and
// the first product a new company is given. Only missing rows are inserted.

#include "platform/sql/conexion.h"

namespace provexa {

bool SiembraDatosProductos(sql::Conexion& con);

}  // namespace provexa
