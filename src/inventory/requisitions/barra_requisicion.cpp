#include "inventory/requisitions/barra_requisicion.h"

#include <QDateTime>

#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/clave_supervisor.h"
#include "core/consultas_empresa.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "inventory/documento_stock/control_documento_stock.h"
#include "inventory/documento_stock/estado_documento_stock.h"
#include "inventory/documento_stock/reclamo_documento_stock.h"
#include "inventory/kardex/afecta_existencias.h"
#include "inventory/receipts/orden_entrada.h"
#include "inventory/requisitions/guardado_requisicion.h"
#include "inventory/requisitions/presupuesto_requisicion.h"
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

bool BajaRequisicion(ControladorRequisicion& ctl)
{
    if (!ValidaAlmacenUsuario(ValorNumerico(ctl.enc.almacen))) return false;
    if (ValorNumerico(ctl.enc.tipoMovimiento) == 0 || ctl.llaveCargada.isEmpty()) return false;
    const DescriptorDocumentoStock& d = DescriptorCabeceraRq();
    const DocumentoStock doc{&d, LlaveRequisicion(ctl, d), QDateTime::currentDateTime()};
    const QString folio = QString::number(ValorNumerico(ctl.enc.folio));
    // The requisition as this window loaded it, or nothing: written or cancelled at another
    // workstation since, it is shown again as it is now.
    std::optional<int64_t> version = ctl.Documento.VersionCargada();
    const auto revisa = [&ctl] {
        // A cancelled requisition stays as it was cancelled: nothing is written or audited again.
        if (ctl.estado.mensajeBAJA) return false;
        // As any stock document: one dated before the process date is not cancelled without moving it.
        if (gFechaProceso.isValid() && ctl.enc.fecha.isValid() && gFechaProceso > ctl.enc.fecha) {
            if (Pregunta(entradas::textos::kFechaMinimaProceso, {}, Botones::SiNoCancelar, Icono::Pregunta) ==
                Respuesta::Si)
                PideCambioFechaProceso();
            return false;
        }
        return true;
    };
    switch (stock::BajaDocumentoStock(ctl.Conexion(), doc, version, modulo_bitacora::kRequisicion,
                                      textos::kBitacoraBajaRq + folio + DatosBITdeRQA(ctl),
                                      ControladorRequisicion::Titulo(), revisa)) {
    case stock::BajaStock::Hecha: break;
    case stock::BajaStock::NoConfirmada: emit ctl.PideFoco(FocoRequisicion::Barra); return false;
    case stock::BajaStock::Detenida: return false;
    case stock::BajaStock::Modificada:
        AvisaDocumentoModificado(ControladorRequisicion::Titulo());
        CancelarRequisicion(ctl);
        return false;
    case stock::BajaStock::Falla: ManejaErrorBD(ctl.Conexion()); return false;
    }
    if (version) ctl.Documento.VersionEscrita(*version);
    ctl.Documento.Campo(QStringLiteral("CRQ_Estatus"))->ValorActual = QStringLiteral("B");
    ctl.estado.mensajeALTA = ctl.estado.mensajeACTUALIZADA = false;
    ctl.estado.mensajeBAJA = true;
    ctl.HabilitaCaptura(false);
    ctl.estado.btnPROCESAR = false;
    emit ctl.Cambio();
    return true;
}

void CancelarRequisicion(ControladorRequisicion& ctl)
{
    if (ctl.estado.mensajeALTA) {
        LiberaFolioRequisicion();
        ctl.LimpiaPantalla();
        ctl.Documento.Restaura();
        ctl.Documento.EstableceDocumentoNuevo(false);
        ctl.enc.folio.clear();
        ctl.estado.mensajeALTA = false;
        ctl.estado.NuevoCancelado();
        emit ctl.Cambio();
        emit ctl.PideFoco(FocoRequisicion::Folio);
        return;
    }
    const QVariantList llave = ctl.llaveCargada;
    ctl.LimpiaPantalla();
    // The stored requisition again, by the key it was loaded under: every unsaved change goes.
    if (llave.size() == 4)
        ctl.Documento.Buscar(CondicionSQL(
            QStringLiteral("EMP_Clave = ? AND FOR_Clave = ? AND CRQ_Folio = ? AND ALM_Clave = ?"), llave));
    emit ctl.Cambio();
    emit ctl.PideFoco(FocoRequisicion::Barra);
}

void NavegaRequisicion(ControladorRequisicion& ctl, BotonBarra boton)
{
    if (boton == BotonBarra::Fin) LiberaFolioRequisicion();
    if (ValorNumerico(ctl.enc.tipoMovimiento) != 0)
        stock::NavegaDocumentoStock(ctl.Documento, boton, FiltroNavegacionRq(ctl.config.almacenUsuario),
                                    ctl.Conexion());
    ctl.estado.barra.EscribeBtnDEFAULT(int(boton));
    emit ctl.Cambio();
}

void OtraRequisicion(ControladorRequisicion& ctl)
{
    ctl.LimpiaPantalla();
    // The window no longer shows the requisition it loaded: BAJA and CANCELAR have none to act on.
    ctl.llaveCargada.clear();
    ctl.estado.btnPROCESAR = !ctl.UsuarioComun;
    ctl.Documento.Restaura();
    ctl.HabilitaTipoYFecha(true);
    emit ctl.Cambio();
    emit ctl.PideFoco(FocoRequisicion::Folio);
}

}  // namespace provexa::requisiciones
