/*
 * Guards entry into the grid: date, then movement type, then the kind's own header fields,
 * stopping at the first one missing. The type's flags are read between the last two checks.
 */
#include "inventory/documento_stock/control_movimiento_stock.h"

#include "accountinglink/contexto_sesion.h"
#include "core/basedatos.h"
#include "inventory/movements/textos_oes.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::stock {

namespace txo = oes::textos;

ControlMovimientoStock::ControlMovimientoStock(ConexionRef con, int claveEmpresa, long usuario,
                                               const TipoDocumentoStock& tipo, QObject* padre)
    : ControlDocumentoStock(std::move(con), claveEmpresa, usuario, tipo, padre)
{
}

ControlMovimientoStock::~ControlMovimientoStock() = default;

std::optional<FocoStock> ControlMovimientoStock::EntraRejilla()
{
    std::optional<FocoStock> falta;
    const EncabezadoStock& e = Encabezado();
    if (!e.fecha.isValid()) {
        Mensaje(txo::kFechaRequerida, Icono::Critico, txo::kTituloERROR);
        falta = FocoStock::Fecha;
    } else if (e.tipo == 0) {
        AvisaFaltaTipo();
        falta = FocoStock::Tipo;
    } else {
        LeeBanderas();
        falta = FaltaEnEncabezado();
    }
    // Reached on every path and after the flags are read, so the cost column follows the current
    // ones even when a field is missing.
    RejillaLista();
    emit Mostrar();
    return falta;
}

bool ControlMovimientoStock::LeeBanderas()
{
    const EncabezadoStock& e = Encabezado();
    const std::optional<BanderasTipoMovimiento> b = LeeBanderasTipo(con_, e.tipoES, e.tipo);
    // Without flags PonBanderas is not called, and the kind keeps those it had.
    if (!b) return false;
    PonBanderas(*b);
    return true;
}

}  // namespace provexa::stock
