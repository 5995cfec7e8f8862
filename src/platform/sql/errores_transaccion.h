#pragma once
// The failures of a connection's transaction, all of them. The connection's own error list
// holds the last failure only, and once a statement has aborted a server's transaction every
// later one fails as run in an aborted transaction: what aborted it (a deadlock, say) would be
// lost to a caller that decides from it whether the transaction may be run again.

#include <QList>

#include "platform/sql/errores.h"

namespace provexa::sql {

class Conexion;

// The errors of every statement that failed in the transaction open on `con` (or in the last
// one it ended), from its BeginTrans on, savepoints undone or not, in the order they failed.
QList<ErrorBD> ErroresTransaccion(const Conexion& con);

}  // namespace provexa::sql
