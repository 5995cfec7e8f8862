#pragma once
// The transaction of a change that another workstation may be holding the company database
// against for longer than a moment: a daily journal-entry run holds its day in a transaction of
// its own, and on SQLite that transaction holds the only write lock for as long as the day takes
// (its settlement reads the accounting database order by order). A transaction that cannot begin
// within the connection's busy timeout fails for the lock alone, where a server makes the change
// wait for the rows. Begun here, it is tried again while it fails only for the lock, so the change
// waits for the run on both engines and then meets what the run left (the document changed, or
// the entry that books it), never a "database is locked".

#include <optional>

#include "platform/sql/transaccion.h"

namespace provexa {

// Tries of the transaction's start, each within the connection's busy timeout (15 s on SQLite):
// about two minutes in all, after which the lock is told as any failure.
constexpr int kIntentosEsperaBloqueo = 8;

// Begins `t` on `con` (no transaction open there), again while its start fails for the lock.
// False after any other failure, or when the lock outlasted the tries (errors on the connection).
bool AbreEsperandoBloqueo(std::optional<sql::Transaccion>& t, sql::Conexion& con, int intentos = kIntentosEsperaBloqueo);

}  // namespace provexa
