#pragma once
// The clean-up of the automatic reorder's history of one warehouse.

#include <QString>

#include "platform/sql/conexion.h"

namespace provexa {

enum class ResultadoLimpiezaPSR {
    SinAlmacen,  // an empty key or 0: nothing ran
    Limpio,
    Fallido,  // the procedure failed; its errors stay on the connection
};

// Runs PSR_LimpiarHistorialPSR for the warehouse typed in `clave` (bound as a whole number).
ResultadoLimpiezaPSR LimpiaHistorialPSR(sql::Conexion& con, const QString& clave);

// One text per entry of the connection's error list: "Error número: " + native number + ", " +
// description.
QStringList TextosErroresConexion(const sql::Conexion& con);

}  // namespace provexa
