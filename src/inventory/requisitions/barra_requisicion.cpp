#include "inventory/requisitions/barra_requisicion.h"

#include "core/basedatos.h"
#include "core/sesion.h"
#include "inventory/documento_stock/control_documento_stock.h"
#include "inventory/receipts/orden_entrada.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::requisiciones {

using ui::BotonBarra;

CondicionSQL FiltroNavegacionRq(int almacenUsuario)
{
    CondicionSQL c = CondicionUsuario(almacenUsuario);
    c.Y(CondicionSQL(QStringLiteral("FOR_Clave = ?"), {kForClaveRequisicion}));
    return c;
}

bool AltaRequisicion(ControladorRequisicion& ctl)
{
    if (ctl.config.almacenUsuario == 0 &&
        Pregunta(textos::kAltaSinAlmacen, textos::kTituloAltaSinAlmacen, Botones::SiNo, Icono::Pregunta, 1) !=
            Respuesta::Si)
        return false;
    ctl.HabilitaTipoYFecha(true);
    ctl.LimpiaPantalla();
    ctl.Documento.Restaura();
    // The movement type's checks and change with the value it holds.
    if (const auto f = LeeFlagsTipo(ctl.Conexion(), ctl.enc.tipoES, ValorNumerico(ctl.enc.tipoMovimiento))) {
        ctl.CapturaCosto = f->capturaCosto;
        ctl.ActualizaCosto = f->actualizaCosto;
    }
    ctl.CambiaTipoMovimiento();
    const std::optional<int32_t> ultimo = BuscaUltimo(ctl.Conexion(), ctl.config.almacenUsuario);
    if (ultimo) {
        // The reservation moves the proposal past the folios other workstations hold.
        const std::optional<int32_t> folio = ReservaFolioRequisicion(*ultimo + 1);
        ctl.enc.folio = QString::number(folio.value_or(*ultimo + 1));
        ctl.PasaEncabezadoADocumento();
    }
    ctl.estado.imprimir = false;
    emit ctl.Cambio();
    emit ctl.PideFoco(FocoRequisicion::Fecha);
    return true;
}

bool BajaRequisicion(ControladorRequisicion& ctl) { return ctl.Baja(); }

void CancelarRequisicion(ControladorRequisicion& ctl) { ctl.Cancelar(); }

void NavegaRequisicion(ControladorRequisicion& ctl, BotonBarra boton) { ctl.Navega(boton); }

void OtraRequisicion(ControladorRequisicion& ctl) { ctl.Otro(); }

}  // namespace provexa::requisiciones
