#include "inventory/documento_stock/banderas_movimiento.h"

#include "core/valores.h"

namespace provexa::stock {

namespace {

// A flag of a movement type is set when its value is not 0, as processing reads it when it
// posts the movement: a window reading it otherwise would offer the cost its posting ignores.
// A stored text "true"/"false" counts as its Boolean.
bool BanderaNoCero(const QVariant& valor)
{
    bool booleano = true;
    const bool verdadero = NuloABooleano(valor, false, &booleano);
    return booleano && (verdadero || NuloADoble(valor) != 0);
}

}  // namespace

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
        b.capturaCosto = BanderaNoCero(rs->Campo(0));
        b.actualizaCosto = BanderaNoCero(rs->Campo(1));
    }
    return b;
}

}  // namespace provexa::stock
