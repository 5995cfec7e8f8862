#pragma once
// The SQLite side of the table of rows in memory (platform/sql/filas_memoria.h).

#include "platform/sql/filas_memoria.h"

struct sqlite3;

namespace provexa::sql {

// Makes the table known to an open connection's handle. False when it could not.
bool RegistraFilasMemoria(sqlite3* db);
// The kind under which rows are bound to the table's `origen`.
extern const char* const kTipoFilasMemoria;

}  // namespace provexa::sql
