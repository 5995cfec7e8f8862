#pragma once
// The accounting database as this system knows it: the script shipped under db/contable creates
// its tables on an empty database of either kind (a database file or a server database).

#include <QString>

#include "platform/sql/guion.h"

namespace provexa {

// The whole script (every piece under db/contable, in name order).
QString GuionBaseContable();

// Creates the accounting tables on an empty database, all or nothing.
sql::ResultadoGuion CreaBaseContable(sql::Conexion& con);

}  // namespace provexa
