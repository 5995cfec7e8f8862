#include "inventory/requisitions/procesa_requisicion.h"

#include "core/basedatos.h"
#include "core/consultas_empresa.h"
#include "core/version_documento.h"
#include "inventory/documento_stock/reclamo_documento_stock.h"
#include "inventory/kardex/afecta_existencias.h"
#include "inventory/kardex/descriptor_documento.h"
#include "inventory/movements/lineas_oes.h"
#include "inventory/requisitions/documento_requisicion.h"
#include "inventory/requisitions/encabezado_requisicion.h"
#include "inventory/requisitions/existencia_requisicion.h"

namespace provexa::requisiciones {

namespace {

bool EsProcesadaOCancelada(const QString& estatus)
{
    const QString s = estatus.trimmed();
    return s == QLatin1String("A") || s == QLatin1String("B");
}

ProcesoRq Rechazo(const QString& mensaje = {}, const QString& titulo = {}, Icono icono = Icono::Ninguno,
                  FocoRequisicion foco = FocoRequisicion::Ninguno)
{
    return {ResultadoProcesoRq::Rechazada, mensaje, titulo, icono, foco};
}

// The extended window posts what its grid shows: each line's quantity and cost, and their
// product rounded to cents as the amount, written into the stored line before the posting reads it.
bool EscribeLineasRevisadas(sql::Conexion& con, const QVariantList& llave,
                            const std::vector<LineaRejillaRq>& lineas)
{
    for (const LineaRejillaRq& l : lineas) {
        const Moneda importe = oes::ImporteRenglon(l.cantidad, l.costo);
        const int cambiadas = con.EjecutaCambio(
            QStringLiteral("UPDATE INV_DetalleRequisicion SET DRQ_Cantidad = ?, DRQ_Costo = ?, DRQ_Importe = ? "
                           "WHERE EMP_Clave = ? AND FOR_Clave = ? AND CRQ_Folio = ? AND ALM_Clave = ? "
                           "AND DRQ_Consecutivo = ?"),
            QVariantList{l.cantidad.Texto(), l.costo.Texto(), importe.Texto()} + llave + QVariantList{l.consecutivo});
        // A line the grid shows but the store lacks would post something other than what is seen.
        if (cambiadas != 1) return false;
    }
    return true;
}

}  // namespace

ProcesoRq ProcesaRequisicion(const ContextoSesion& ctx, const RutinasProcesoRq& r, const QDateTime& momento)
{
    const ConexionRef& con = ctx.empresa;
    // A plain user never processes, whatever enabled the button.
    if (!r.puedeProcesar || !r.puedeProcesar()) return Rechazo();
    PantallaProcesoRq p = r.pantalla();
    if (!ValidaAlmacenUsuario(p.almacen)) return Rechazo();
    if (EsProcesadaOCancelada(p.estatus)) return Rechazo();
    // Processing cannot be undone (only a cancellation takes it back): asked first, as the
    // purchase receipt asks before it posts.
    if (Pregunta(textos::kPreguntaProcesoRq, textos::kTituloProcesoRq, Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
        return Rechazo({}, {}, Icono::Ninguno, FocoRequisicion::Barra);
    // The posting reads the stored requisition: a new one, or a stored one changed on screen, is
    // saved first, so what is posted is what the window shows. Only a requisition the save wrote
    // goes on, whatever stopped the save.
    if (p.alta || p.modificada) {
        if (!r.guarda()) return Rechazo();
        p = r.pantalla();
        if (p.alta || p.modificada) return Rechazo();
    }
    if (p.lineasDocumento <= 0)
        return Rechazo(textos::kSinProductosRq, textos::kTituloError, Icono::Critico, FocoRequisicion::Folio);
    if (p.enlaceContable) {
        for (int fila : p.filas)
            if (!r.cuentaValida(fila))
                return Rechazo(textos::CuentasIncorrectasRq(fila - p.primeraFila + 1), textos::kTituloCuentasRq,
                               Icono::Informacion);
    }
    if (!r.existencias()) return Rechazo();
    if (p.enlaceContable && !r.presupuesto())
        return Rechazo(textos::kSinPresupuestoRq, textos::kTituloValidacionPresupuesto, Icono::Critico);

    const QVariantList llave{ctx.claveEmpresa, kForClaveRequisicion, p.folio, p.almacen};
    auto recarga = [&](ResultadoProcesoRq resultado) {
        if (r.recarga) r.recarga(p.folio, p.almacen);
        return ProcesoRq{resultado, {}, {}, Icono::Ninguno,
                         resultado == ResultadoProcesoRq::Procesada ? FocoRequisicion::Barra : FocoRequisicion::Ninguno};
    };
    if (p.actualizada) return recarga(ResultadoProcesoRq::SinCambio);
    // Read again outside the transaction; the posting's claim settles a race with another
    // workstation.
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT CRQ_Estatus FROM INV_CuerpoRequisicion WHERE EMP_Clave = ? AND FOR_Clave = ? "
                       "AND CRQ_Folio = ? AND ALM_Clave = ?"),
        llave);
    if (!rs) return Rechazo();
    if (rs->EOF_() || EsProcesadaOCancelada(NuloATexto(rs->Campo(QStringLiteral("CRQ_Estatus")))))
        return recarga(ResultadoProcesoRq::SinCambio);
    CierraRs(rs);

    // The stock check above only advised: another workstation may have issued the same stock
    // since. An exit is posted only while the existence read under the posting's locks covers it.
    QStringList sinExistencia;
    const DocumentoStock doc{&DescriptorRequisicion(), llave, momento, &sinExistencia};
    // What is posted is the requisition as this window loaded or saved it: a save, processing or
    // cancellation at another workstation since refuses it, before anything is written.
    std::optional<int64_t> version;
    PasosDocumentoStock pasos;
    pasos.antes = [&](sql::Conexion& c) {
        if (!stock::ReclamaDocumentoCargado(c, doc, p.version)) return false;
        return !p.extendida || EscribeLineasRevisadas(c, llave, p.lineasRejilla);
    };
    pasos.despues = [&](sql::Conexion& c) {
        version = stock::VersionActualStock(c, doc);
        return version.has_value();
    };
    const QString detalle = r.datosBitacora ? r.datosBitacora() : QString();
    switch (ProcesaDocumentoStock(con, ctx.usuario, doc, QString::number(p.folio), detalle, pasos)) {
    case ResultadoStock::Procesado:
        if (r.versionEscrita) r.versionEscrita(*version);
        return recarga(ResultadoProcesoRq::Procesada);
    case ResultadoStock::Silencioso: return recarga(ResultadoProcesoRq::SinCambio);
    case ResultadoStock::Fallido: break;
    }
    if (!sinExistencia.isEmpty())
        return Rechazo(textos::kMayorExistencia, {}, Icono::Informacion);
    if (EsDocumentoModificado(con->Errors())) {
        ProcesoRq modificada = recarga(ResultadoProcesoRq::Modificada);
        modificada.mensaje = kDocumentoModificado;
        modificada.titulo = kTituloDocumentoModificado;
        modificada.icono = Icono::Informacion;
        return modificada;
    }
    return {ResultadoProcesoRq::Fallida, kErrorProcesoStock, textos::kTituloError, Icono::Critico,
            FocoRequisicion::Ninguno};
}

}  // namespace provexa::requisiciones
