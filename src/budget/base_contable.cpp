/*
 * Joins the accounting scripts of one resource folder and runs them on a given connection.
 */
#include "budget/base_contable.h"

#include "core/esquema.h"

namespace provexa {

QString GuionBaseContable() { return GuionDeCarpeta(QStringLiteral(":/db/contable")); }

sql::ResultadoGuion CreaBaseContable(sql::Conexion& con) { return sql::EjecutaGuion(con, GuionBaseContable(), true); }

}  // namespace provexa
