/*
 * Carries the toolbar's actions on a requisition to its controller. Most functions just forward
 * the call; the work here is in Alta, which opens the new record first, then loads the flags and
 * applies the movement type, and last proposes a folio.
 */
#include "inventory/requisitions/barra_requisicion.h"

#include "core/basedatos.h"
#include "core/sesion.h"
#include "inventory/documento_stock/control_documento_stock.h"
#include "inventory/receipts/orden_entrada.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::requisiciones {

using ui::BotonBarra;

CondicionSQL FiltroNavegacionRq(int empresa, int almacenUsuario)
{
    CondicionSQL c = CondicionUsuario(empresa, almacenUsuario);
    c.Y(CondicionSQL(QStringLiteral("FOR_Clave = ?"), {kForClaveRequisicion}));
    return c;
}

bool ControladorRequisicion::Alta()
{
    // Asked before anything changes, so any answer but Yes leaves the shown requisition as it was.
    if (config.almacenUsuario == 0 &&
        Pregunta(textos::kAltaSinAlmacen, textos::kTituloAltaSinAlmacen, Botones::SiNo, Icono::Pregunta, 1) !=
            Respuesta::Si)
        return false;
    EmpiezaAlta();
    // The movement type's checks and change with the value it holds.
    LeeBanderas();
    CambiaTipoMovimiento();
    // If no last folio is returned, none is proposed. With a last folio of 41 the proposal is 42,
    // which also stands when the reservation yields nothing.
    if (const std::optional<int32_t> ultimo = BuscaUltimo(con_, config.empresa, config.almacenUsuario)) {
        // The reservation moves the proposal past the folios other workstations hold.
        const std::optional<int32_t> folio = ReservaFolioRequisicion(con_, config.empresa, *ultimo + 1);
        enc.folio = QString::number(folio.value_or(*ultimo + 1));
        PasaEncabezadoADocumento();
    }
    estado.imprimir = false;
    TerminaAlta(stock::FocoStock::Fecha);
    return true;
}

bool AltaRequisicion(ControladorRequisicion& ctl) { return ctl.Alta(); }

bool BajaRequisicion(const ContextoSesion& ctx, ControladorRequisicion& ctl)
{
    // Must stay a named local, so that the context lasts until Baja returns.
    const ControladorRequisicion::EnContexto en(ctl, ctx);
    return ctl.Baja();
}

void CancelarRequisicion(ControladorRequisicion& ctl) { ctl.Cancelar(); }

void NavegaRequisicion(ControladorRequisicion& ctl, BotonBarra boton) { ctl.Navega(boton); }

void OtraRequisicion(ControladorRequisicion& ctl) { ctl.Otro(); }

}  // namespace provexa::requisiciones
