#include "inventory/documento_stock/banderas_movimiento.h"

#include "core/valores.h"

namespace provexa::stock {

std::optional<BanderasTipoMovimiento> LeeBanderasTipo(const ConexionRef& con, const QString& tipoES, int tipo)
{
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT TES_CapturaCosto, TES_ActualizaCosto FROM INV_TipoEntradaSalida WHERE TES_Tipo = ? "
                       "AND TES_Clave = ?"),
        {tipoES, tipo});
    if (!rs) return std::nullopt;
    BanderasTipoMovimiento b;
    if (!rs->EOF_()) {
        b.capturaCosto = NuloABooleano(rs->Campo(0), false);
        b.actualizaCosto = NuloABooleano(rs->Campo(1), false);
    }
    return b;
}

}  // namespace provexa::stock
