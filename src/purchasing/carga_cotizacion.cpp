/*
 * Turns a request number into a result the caller can show: the request with its lines and a
 * proposed group, a refusal with its message, or a failed read. The tests run in a fixed order
 * (existence, purchasing number, type, situation, lines) and the first that fails decides the
 * message. The result starts as ErrorBD and changes only on an explicit refusal or at the very
 * end, so a bare early return means that a read failed. Nothing is written here, so the group is
 * only a proposal.
 */
#include "purchasing/carga_cotizacion.h"

#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "requests/codigos_solicitud.h"

namespace provexa::compras {
namespace {

namespace sit = solicitudes::situacion;
namespace tip = solicitudes::tipo;

// A type without a word here gives an empty text; the refusal still goes out, with an empty title
// and no word in its sentence.
QString PalabraTipo(int tipo)
{
    switch (tipo) {
    case tip::kContrato: return QStringLiteral("*CONTRATO*");
    case tip::kAsignadaOrdinaria: return QStringLiteral("*ASIGNADA ORDINARIA*");
    case tip::kAsignadaUrgente: return QStringLiteral("*ASIGNADA URGENTE*");
    default: return {};
    }
}

// Covers only some of the situations that lead to a refusal; the others give an empty text, as in
// PalabraTipo.
QString PalabraSituacion(int situacion)
{
    switch (situacion) {
    case sit::kEnValoracion: return QStringLiteral("*VALORACION*");
    case sit::kRechazada: return QStringLiteral("*RECHAZADA*");
    case sit::kCancelada: return QStringLiteral("*CANCELADA*");
    case sit::kAutorizadaSubdireccion: return QStringLiteral("*AUTORIZADA POR SUBDIRECCION*");
    default: return {};
    }
}

// Works on a copy of what was read so far, so a refusal after the header was found still carries
// its purchasing number and direction. Without `leida` those fields keep their defaults and
// encontrada stays false.
CargaCotizacion Rechazo(const QString& texto, const QString& titulo, Icono icono, const CargaCotizacion& leida = {})
{
    CargaCotizacion r = leida;
    r.estado = CargaCotizacion::Estado::Rechazada;
    r.aviso = {texto, titulo, icono};
    return r;
}

// The request's lines with their product's purchase unit; false after a failed read.
bool LeeLineas(const sql::ConexionRef& con, int32_t folio, std::vector<LineaCotizacion>& lineas)
{
    // The inner join drops a line whose product is not in GEN_Producto, while the left join keeps
    // a line without a purchase unit and gives it a null one.
    const auto rs = LeeConReintento(
        con,
        QStringLiteral("SELECT D.SMSD_Renglon, D.PRD_Codigo, D.SMSD_Descripcion, D.SMSD_Cantidad, D.SMSD_SubCta, "
                       "D.SMSD_SSubCta, D.SMSD_SSSubCta, D.SMSD_Cuenta, D.SMSD_CCostos, D.SMSD_Partida, "
                       "U.UNI_Descripcion FROM COM_SolicMaterialD D "
                       "INNER JOIN GEN_Producto P ON D.PRD_Codigo = P.PRD_Codigo "
                       "LEFT JOIN GEN_Unidad U ON U.UNI_Clave = P.PRD_UnidadCompra AND P.PRD_UnidadCompra > 0 "
                       "WHERE D.SMSC_Consecutivo = ? ORDER BY D.SMSD_Renglon"),
        {folio});
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext()) {
        LineaCotizacion l;
        l.renglon = NuloALargo(rs->Campo(QStringLiteral("SMSD_Renglon")));
        l.codigo = NuloATexto(rs->Campo(QStringLiteral("PRD_Codigo")));
        l.descripcion = NuloATexto(rs->Campo(QStringLiteral("SMSD_Descripcion")));
        l.solicitada = LeeMoneda(rs->Campo(QStringLiteral("SMSD_Cantidad")));
        // The quantity to quote starts as the whole requested quantity.
        l.cantidad = l.solicitada;
        l.unidad = NuloATexto(rs->Campo(QStringLiteral("UNI_Descripcion"))).left(kAnchoUnidadCotizacion);
        l.subCta = NuloALargo(rs->Campo(QStringLiteral("SMSD_SubCta")));
        l.sSubCta = NuloALargo(rs->Campo(QStringLiteral("SMSD_SSubCta")));
        l.sssSubCta = NuloALargo(rs->Campo(QStringLiteral("SMSD_SSSubCta")));
        l.cuenta = NuloATexto(rs->Campo(QStringLiteral("SMSD_Cuenta")));
        l.ccostos = NuloATexto(rs->Campo(QStringLiteral("SMSD_CCostos")));
        l.partida = NuloATexto(rs->Campo(QStringLiteral("SMSD_Partida")));
        lineas.push_back(std::move(l));
    }
    return true;
}

}  // namespace

std::optional<int32_t> GrupoSiguiente(const sql::ConexionRef& con, int32_t consecCOM)
{
    const auto rs = LeeConReintento(
        con, QStringLiteral("SELECT MAX(SCOC_Grupo) AS NGrupo FROM COM_SolicCOTC WHERE SMSC_ConsecCOM = ?"), {consecCOM});
    if (!rs) return std::nullopt;
    // MAX without GROUP BY returns one row even when nothing matches, so the null test is what
    // catches a purchasing number with no quotations yet. With groups 1, 2 and 4 stored the answer
    // is 5: gaps are not filled.
    if (rs->EOF_() || rs->Campo(0).isNull()) return 1;
    return NuloALargo(rs->Campo(0)) + 1;
}

CargaCotizacion CargaSolicitudACotizar(const sql::ConexionRef& con, int32_t folio)
{
    namespace t = textos::cotizacion;
    CargaCotizacion r;
    const auto rs = LeeConReintento(
        con,
        QStringLiteral("SELECT SMSC_ConsecCOM, SMSC_Tipo1SolMA, SMSC_Situacion, SMSC_Recibio, SMSC_Observaciones, DYD_ClaveDire "
                       "FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"),
        {folio});
    if (!rs) return r;
    if (rs->EOF_()) return Rechazo(t::kNoExisteSolicitud, t::kTituloError, Icono::Critico);
    const int32_t consec = NuloALargo(rs->Campo(QStringLiteral("SMSC_ConsecCOM")));
    // Filled before the remaining tests because the refusals below pass `r` on with these values.
    r.encontrada = true;
    r.consecCOM = consec;
    r.direccion = NuloALargo(rs->Campo(QStringLiteral("DYD_ClaveDire")));
    if (consec < 1) return Rechazo(t::kSinConsecutivoCompras, t::kTituloError, Icono::Critico, r);
    const int tipo = NuloAEntero(rs->Campo(QStringLiteral("SMSC_Tipo1SolMA")));
    if (tipo > tip::kUrgente) {
        const QString palabra = PalabraTipo(tipo);
        return Rechazo(t::kEstaComo + palabra + t::kOrdenDirecta, palabra, Icono::Informacion, r);
    }
    const int situacion = NuloAEntero(rs->Campo(QStringLiteral("SMSC_Situacion")));
    if (situacion != sit::kAutorizadaDireccion) {
        const QString palabra = PalabraSituacion(situacion);
        return Rechazo(t::kEstaComo + palabra + t::kDebeAutorizada, palabra, Icono::Informacion, r);
    }
    SolicitudACotizar& s = r.solicitud;
    s.folio = folio;
    s.consecCOM = consec;
    s.tipo = tipo;
    s.recibio = NuloATexto(rs->Campo(QStringLiteral("SMSC_Recibio")));
    s.observaciones = NuloATexto(rs->Campo(QStringLiteral("SMSC_Observaciones")));
    const auto grupo = GrupoSiguiente(con, consec);
    // A failed group read skips the lines. Either failure returns `r` still as ErrorBD, though
    // encontrada is already true and the request partly filled, so callers must go by estado.
    if (!grupo || !LeeLineas(con, folio, s.lineas)) return r;
    // Also reached when the request exists but the product join left none of its lines; the
    // message is the one for a missing request.
    if (s.lineas.empty()) return Rechazo(t::kNoExisteSolicitud, t::kTituloError, Icono::Critico, r);
    s.grupoPropuesto = *grupo;
    r.estado = CargaCotizacion::Estado::Cargada;
    return r;
}

}  // namespace provexa::compras
