#pragma once
// Statements on the accounting connection, shared by the look-ups of this area.

#include <QString>
#include <QVariant>

#include "core/sesion.h"

namespace provexa::contable {

// The accounting connection object, created (closed) on first use so that failures always have
// a connection to be reported on. Off the link's thread, a closed one of that thread's.
const ConexionRef& ObjetoConexion();

// Runs one statement on the accounting connection `con` (the session's is ObjetoConexion()); off
// the link's thread nothing runs (EnlaceContableEnSuHilo) and it answers an empty reference. A
// connection that is not open (or none) is the run-time error of an operation on a closed object. Either failure is reported through
// ManejaErrorBD with the accounting connection and answers an empty reference; a lost
// connection that the user asks to retry is opened again and the statement run again.
RecordsetRef Consulta(const ConexionRef& con, const QString& sql, const QVariantList& valores = {});

// The first field of the first row; Null when there is no row. `ok` false after a failure.
QVariant Valor(const ConexionRef& con, const QString& sql, const QVariantList& valores, bool& ok);

}  // namespace provexa::contable
