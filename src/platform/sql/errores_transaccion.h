#pragma once
// The failures of a connection's transaction, all of them (Conexion::ErroresTransaccion).

#include "platform/sql/conexion.h"

namespace provexa::sql {

inline QList<ErrorBD> ErroresTransaccion(const Conexion& con) { return con.ErroresTransaccion(); }

}  // namespace provexa::sql
