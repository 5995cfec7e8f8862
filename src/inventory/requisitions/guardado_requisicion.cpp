#include "inventory/requisitions/guardado_requisicion.h"

#include "budget/mascaras_contables.h"
#include "core/bitacora.h"
#include "core/consultas_empresa.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "inventory/movements/guarda_documento_stock.h"
#include "inventory/requisitions/lineas_requisicion.h"
#include "inventory/requisitions/presupuesto_requisicion.h"
#include "platform/dialogs/dialogos.h"
#include "requests/validaciones_solicitud.h"

namespace provexa::requisiciones {

QString textos::CuentasIncorrectasRq(int renglon)
{
    return QStringLiteral("Los datos contables del renglon ") + QString::number(renglon) +
           QStringLiteral(" estan incorrectos!!, favor de corregir");
}

QString textos::FolioCambiadoRq(int32_t folio, int32_t anterior)
{
    return QStringLiteral("Este Documento se registro con el folio [ ") + QString::number(folio) +
           QStringLiteral(" ] debido a que el folio Anterior [ ") + QString::number(anterior) +
           QStringLiteral(" ] ya fue utilizado por otro usuario");
}

const DescriptorDocumentoStock& DescriptorCabeceraRq()
{
    return DescriptorRequisicion();
}

QVariantList LlaveRequisicion(const ControladorRequisicion& ctl, const DescriptorDocumentoStock& d)
{
    static const QStringList orden{QStringLiteral("EMP_Clave"), QStringLiteral("FOR_Clave"), QStringLiteral("CRQ_Folio"),
                                   QStringLiteral("ALM_Clave")};
    QVariantList llave;
    for (const QString& columna : d.llave) {
        const qsizetype i = orden.indexOf(columna, Qt::CaseInsensitive);
        llave << (i >= 0 ? ctl.llaveCargada.value(i) : QVariant());
    }
    return llave;
}

namespace {

// The checks before the folio is settled (steps that stop with their own message).
bool ChequeosPreviosRq(ControladorRequisicion& ctl, EventosLineasRq& lineas, bool& llegoALineas)
{
    const EncabezadoRequisicion& e = ctl.enc;
    const ConfiguracionRequisicion& cfg = ctl.config;
    const QString titulo = ControladorRequisicion::Titulo();
    if (!ValidaAlmacenUsuario(ValorNumerico(e.almacen))) return false;
    if (cfg.enlaceContable && cfg.cuentaYCCosto && ClaveDeNiveles(e.cajasCCosto, kTipoCCosto).trimmed().isEmpty() &&
        ctl.estado.rejilla) {
        Mensaje(textos::kCCostoRequerido, Icono::Informacion, titulo);
        emit ctl.PideFoco(FocoRequisicion::CentroCosto, 0);
        return false;
    }
    if (gFechaProceso.isValid() && e.fecha.isValid() && gFechaProceso > e.fecha && !ctl.estado.mensajeACTUALIZADA) {
        Mensaje(textos::kFechaProcesoMayorRq, Icono::Pregunta, titulo);
        return false;
    }
    const solicitudes::ValidacionDestino destino =
        solicitudes::ValidaDestino(ctl.Conexion(), ValorNumerico(e.destino), ValorNumerico(e.direccion), 0);
    if (destino.resultado == solicitudes::ResultadoDestino::Fallo) return false;
    if (destino.resultado != solicitudes::ResultadoDestino::Valido) {
        Mensaje(textos::kDestinoDeOtraArea, Icono::Critico, textos::kTituloError);
        emit ctl.PideFoco(FocoRequisicion::Destino);
        return false;
    }
    if (!lineas.ValidaExistenciasRenglones()) return false;
    if (!cfg.Extendida() && cfg.enlaceContable && !ValidaPresupuestoRequisicion(ctl)) {
        Mensaje(textos::kSinPresupuestoGuardar, Icono::Critico, textos::kTituloValidacionPresupuesto);
        return false;
    }
    llegoALineas = true;
    return true;
}

std::vector<int> FilasConProductoRq(const ControladorRequisicion& ctl)
{
    std::vector<int> filas;
    for (int f = ctl.PrimeraFila(); f < ctl.Rejilla().Renglones(); ++f)
        if (!ctl.Rejilla().Celda(f, col_rq::kProducto).trimmed().isEmpty()) filas.push_back(f);
    return filas;
}

// The header and the lines into the document; false at the first line with wrong accounts.
bool PasaRequisicionADocumento(ControladorRequisicion& ctl, EventosLineasRq& lineas, const std::vector<int>& filas)
{
    ctl.PasaEncabezadoADocumento();
    if (ctl.config.enlaceContable) {
        for (size_t p = 0; p < filas.size(); ++p) {
            if (ValidarSiExisteCuenta(ctl, filas[p])) continue;
            Mensaje(textos::CuentasIncorrectasRq(int(p) + 1), Icono::Informacion, textos::kTituloCuentasRq);
            return false;
        }
    }
    // The lines as the grid shows them, numbered from 0 without gaps: nothing the grid no longer
    // shows is written.
    cCuerpoDetalle& doc = ctl.Documento;
    for (int n = doc.CountDetalle(); n > 0; --n) doc.EliminaDetalle(doc.ClavesDetalle().first(), 0);
    for (size_t p = 0; p < filas.size(); ++p)
        PasaRenglonADocumento(doc, int(p), lineas.LeeRenglon(filas[p]), ctl.config.enlaceContable);
    return true;
}

}  // namespace

bool GuardaRequisicion(ControladorRequisicion& ctl, EventosLineasRq& lineas)
{
    ctl.GuardadoRechazado = true;
    bool llegoALineas = false;
    // The extended window warns of exceeded budget items after every save that got as far as
    // the lines, whatever its outcome; the warning changes nothing.
    struct AvisoPartidas {
        const ControladorRequisicion& ctl;
        const bool& llego;
        ~AvisoPartidas()
        {
            if (llego && ctl.config.Extendida() && ctl.config.enlaceContable) VerificaPresupuestoPorPartida(ctl);
        }
    } aviso{ctl, llegoALineas};

    if (!ChequeosPreviosRq(ctl, lineas, llegoALineas)) return false;
    const std::vector<int> filas = FilasConProductoRq(ctl);
    if (filas.empty()) {
        Mensaje(textos::kSinProductosRq, Icono::Critico, textos::kTituloError);
        emit ctl.PideFoco(FocoRequisicion::Rejilla);
        return false;
    }
    ctl.FolioAnterior = ValorNumerico(ctl.enc.folio);
    LiberaFolioRequisicion();
    if (!ValidaRenglonesCompletos(ctl)) return false;
    if (!VerificaEncabezados(ctl.enc, ctl.config.enlaceContable, ControladorRequisicion::Titulo())) return false;
    if (!PasaRequisicionADocumento(ctl, lineas, filas)) return false;

    const EstadoRequisicion& s = ctl.estado;
    const bool nuevo = s.mensajeALTA && !s.mensajeACTUALIZADA && !s.mensajeBAJA;
    ctl.Documento.EstableceDocumentoNuevo(nuevo);
    const DescriptorDocumentoStock& d = DescriptorCabeceraRq();
    const auto bitacora = [&](sql::Conexion& c) {
        const QString folio = QString::number(NuloALargo(ctl.Documento.Campo(QStringLiteral("CRQ_Folio"))->ValorActual));
        const QString texto =
            (nuevo ? textos::kBitacoraGrabarRq : textos::kBitacoraModificarRq) + folio + DatosBITdeRQA(ctl);
        // The audit entry's failure is shown and does not undo the save.
        c.Atomico([&] { return RecordTrace(c, modulo_bitacora::kRequisicion,
                                           nuevo ? accion_bitacora::kNuevo : accion_bitacora::kCambio, texto); });
        return true;
    };
    // A stored requisition saved under another warehouse moves there: its rows under the key it
    // was loaded with go in the same transaction, so it is not left behind as a second one.
    const QVariantList cargada = nuevo ? QVariantList{} : LlaveRequisicion(ctl, d);
    const auto quitaLaAnterior = [&](sql::Conexion& c) {
        if (cargada.isEmpty()) return true;
        QStringList condicion;
        bool misma = true;
        for (qsizetype i = 0; i < d.llave.size(); ++i) {
            condicion << d.llave[i] + QStringLiteral(" = ?");
            misma = misma && ctl.Documento.Campo(d.llave[i])->ValorActual.toString().trimmed() ==
                                 cargada.value(i).toString().trimmed();
        }
        if (misma) return true;
        for (const QString& tabla : {d.tablaDetalle, d.tablaCuerpo})
            if (c.EjecutaCambio(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabla, condicion.join(QStringLiteral(" AND "))),
                                cargada) < 0)
                return false;
        return true;
    };
    if (!EscribeDocumentoStock(ctl.Conexion(), ctl.Documento, d, cargada, nuevo, ControladorRequisicion::Titulo(),
                               [&](sql::Conexion& c) { return quitaLaAnterior(c) && bitacora(c); }))
        return false;

    const int32_t folio = NuloALargo(ctl.Documento.Campo(QStringLiteral("CRQ_Folio"))->ValorActual);
    ctl.enc.folio = QString::number(folio);
    if (folio != ctl.FolioAnterior)
        Mensaje(textos::FolioCambiadoRq(folio, ctl.FolioAnterior), Icono::Informacion, ControladorRequisicion::Titulo());
    ctl.EsAlta = nuevo;
    ctl.estado.renglones = QString::number(ctl.Documento.CountDetalle());
    ctl.RecalculaTotales();
    ctl.GuardadoRechazado = false;
    ctl.Guardada();
    return true;
}

}  // namespace provexa::requisiciones
