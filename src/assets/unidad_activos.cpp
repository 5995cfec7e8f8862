#include "assets/unidad_activos.h"

#include "platform/sql/errores.h"

namespace provexa::activos {

bool ConexionPerdidaActivos(const sql::Conexion& con)
{
    for (const sql::ErrorBD& e : con.Errors())
        if (e.nativo == sql::nativo::kConexionPerdida) return true;
    return false;
}

PasoActivos RepiteUnidadActivos(sql::Conexion& con, const UnidadDeTrabajoActivos& unidad)
{
    PasoActivos paso = PasoActivos::Fallido;
    for (int intento = 1;; ++intento) {
        con.LimpiaErrores();
        sql::Err().Clear();
        paso = unidad(con);
        // Whatever the unit left open did not finish: nothing of it may be committed later.
        // (The rollback keeps the error list.)
        if (con.EnTransaccion()) {
            con.RollbackTrans();
            if (paso == PasoActivos::Hecho) paso = PasoActivos::Fallido;
        }
        if (paso != PasoActivos::Fallido || !ConexionPerdidaActivos(con) || intento == kIntentosUnidadActivos)
            return paso;
        // The lost session took its transaction with it: the unit starts again on a new one.
        if (!con.Reabre()) return PasoActivos::Fallido;
    }
}

void MuestraErroresActivos(const sql::Conexion& con, const QString& titulo, Icono icono)
{
    if (con.Errors().isEmpty()) {
        const sql::ErrorEjecucion& e = sql::Err();
        Mensaje(QStringLiteral("Error número: %1, %2").arg(e.Number).arg(e.Description), icono, titulo);
        return;
    }
    for (const sql::ErrorBD& e : con.Errors())
        Mensaje(QStringLiteral("Error número: %1, %2").arg(e.nativo).arg(e.descripcion), icono, titulo);
}

bool UnidadActivos(sql::Conexion& con, const UnidadDeTrabajoActivos& unidad, const QString& titulo, Icono icono)
{
    const PasoActivos paso = RepiteUnidadActivos(con, unidad);
    if (paso == PasoActivos::Fallido) MuestraErroresActivos(con, titulo, icono);
    return paso == PasoActivos::Hecho;
}

}  // namespace provexa::activos
