/*
 * Turns a typed warehouse key into one stored-procedure call, and turns the connection's error
 * list into texts that a caller can show after that call fails.
 */
#include "admin/limpieza_reorden.h"

#include <QStringList>

#include "core/valores.h"
#include "platform/sql/procedimientos.h"

namespace provexa {

ResultadoLimpiezaPSR LimpiaHistorialPSR(sql::Conexion& con, const QString& clave)
{
    const int32_t almacen = TextoALargo(clave.trimmed());
    // Text that converts to 0 stops here, so the procedure never runs for warehouse 0.
    if (almacen == 0) return ResultadoLimpiezaPSR::SinAlmacen;
    return sql::EjecutaProcedimiento(con, QStringLiteral("PSR_LimpiarHistorialPSR"), {almacen})
               ? ResultadoLimpiezaPSR::Limpio
               : ResultadoLimpiezaPSR::Fallido;
}

QStringList TextosErroresConexion(const sql::Conexion& con)
{
    QStringList r;
    for (const sql::ErrorBD& e : con.Errors())
        r << QStringLiteral("Error número: ") + QString::number(e.nativo) + QStringLiteral(", ") + e.descripcion;
    return r;
}

}  // namespace provexa
