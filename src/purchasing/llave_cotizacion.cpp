/*
 * Checks the three parts of a quotation's key against the database and finds the neighbouring
 * quotation for the record buttons. Each check takes the parts typed so far and answers with a
 * RevisionLlave; nothing is remembered between calls, so RevisaNumero looks up the complete key
 * again. A failed query answers Falla, kept apart from a key that does not exist.
 */
#include "purchasing/llave_cotizacion.h"

#include "core/valores.h"

namespace provexa::compras {

namespace {

using Estado = RevisionLlave::Estado;

// Leaves the request at 0 and the receiver empty; the checks that know them fill them in after
// accepting.
RevisionLlave Con(Estado e, const QString& mensaje = {}) { return RevisionLlave{e, mensaje, 0, {}}; }

}  // namespace

RevisionLlave RevisaConsecutivo(sql::Conexion& con, int32_t consecCOM)
{
    if (consecCOM < 1) return Con(Estado::Silenciosa);
    // The left join keeps a quotation whose request is missing, so the number is still accepted
    // here; RevisaNumero is the one that refuses it. Several quotations can share the number, and
    // the first by group and number supplies the request.
    const auto rs = con.Ejecuta(QStringLiteral("SELECT C.SMSC_Consecutivo, S.SMSC_Recibio FROM COM_SolicCOTC C "
                                               "LEFT JOIN COM_SolicMaterialC S ON S.SMSC_Consecutivo = C.SMSC_Consecutivo "
                                               "WHERE C.SMSC_ConsecCOM = ? ORDER BY C.SCOC_Grupo, C.SCOC_Numero"),
                                {consecCOM});
    if (!rs) return Con(Estado::Falla);
    if (rs->EOF_()) return Con(Estado::Rechazada, textos::llave::kNoExisteConsecutivo);
    RevisionLlave r = Con(Estado::Aceptada);
    r.solicitud = NuloALargo(rs->Campo(0));
    r.recibio = NuloATexto(rs->Campo(1)).trimmed();
    return r;
}

RevisionLlave RevisaGrupo(sql::Conexion& con, int32_t consecCOM, int32_t grupo)
{
    if (grupo < 1) return Con(Estado::Rechazada, textos::llave::kFaltaGrupo);
    const auto rs = con.Ejecuta(QStringLiteral("SELECT 1 FROM COM_SolicCOTC WHERE SMSC_ConsecCOM = ? AND SCOC_Grupo = ?"),
                                {consecCOM, grupo});
    if (!rs) return Con(Estado::Falla);
    return rs->EOF_() ? Con(Estado::Rechazada, textos::llave::kNoExisteGrupo) : Con(Estado::Aceptada);
}

RevisionLlave RevisaNumero(sql::Conexion& con, const LlaveCotizacion& llave)
{
    if (llave.numero < 1) return Con(Estado::Rechazada, textos::llave::kFaltaNumero);
    const auto rs = con.Ejecuta(QStringLiteral("SELECT C.SMSC_Consecutivo, S.SMSC_Consecutivo, S.SMSC_Situacion "
                                               "FROM COM_SolicCOTC C LEFT JOIN COM_SolicMaterialC S "
                                               "ON S.SMSC_Consecutivo = C.SMSC_Consecutivo "
                                               "WHERE C.SMSC_ConsecCOM = ? AND C.SCOC_Grupo = ? AND C.SCOC_Numero = ?"),
                                {llave.consecCOM, llave.grupo, llave.numero});
    if (!rs) return Con(Estado::Falla);
    if (rs->EOF_()) return Con(Estado::Rechazada, textos::llave::kNoExisteNumero);
    // The joined request's own key is null only when the join found no request, which tells this
    // case apart from a missing quotation. It has to come before the test of the situation, which
    // would be null as well.
    if (rs->Campo(1).isNull()) return Con(Estado::Rechazada, textos::llave::kNoExisteSolicitud);
    if (NuloALargo(rs->Campo(2)) == 4) return Con(Estado::Cancelada, textos::llave::kSolicitudCancelada);
    RevisionLlave r = Con(Estado::Aceptada);
    r.solicitud = NuloALargo(rs->Campo(0));
    return r;
}

// With purchasing numbers 5, 8 and 12 and 8 as the current one, Anterior gives 5 and Siguiente 12;
// Inicio and Fin give 5 and 12 whatever the current one is. The current number need not exist:
// from 9, Anterior gives 8.
std::optional<LlaveCotizacion> CotizacionVecina(sql::Conexion& con, Desplazamiento d, int32_t consecActual, bool& ok)
{
    QString donde;
    QString orden = QStringLiteral("ASC");
    // Stays empty for Inicio and Fin, whose query has no placeholder; a value must be added
    // exactly where `donde` brings a "?".
    QVariantList valores;
    switch (d) {
    case Desplazamiento::Inicio:
        break;
    case Desplazamiento::Fin:
        orden = QStringLiteral("DESC");
        break;
    case Desplazamiento::Anterior:
        donde = QStringLiteral(" WHERE SMSC_ConsecCOM < ?");
        orden = QStringLiteral("DESC");
        valores << consecActual;
        break;
    case Desplazamiento::Siguiente:
        donde = QStringLiteral(" WHERE SMSC_ConsecCOM > ?");
        valores << consecActual;
        break;
    }
    // The purchasing number first, then the lowest group and number under it.
    const auto rs = con.Ejecuta(
        QStringLiteral("SELECT C.SMSC_ConsecCOM, C.SCOC_Grupo, C.SCOC_Numero FROM COM_SolicCOTC C "
                       "WHERE C.SMSC_ConsecCOM = (SELECT SMSC_ConsecCOM FROM COM_SolicCOTC") +
            donde + QStringLiteral(" ORDER BY SMSC_ConsecCOM ") + orden +
            QStringLiteral(" LIMIT 1) ORDER BY C.SCOC_Grupo, C.SCOC_Numero LIMIT 1"),
        valores);
    // Set before the early return, so that reaching either end (nothing, `ok` true) differs from a
    // failed query (nothing, `ok` false).
    ok = bool(rs);
    if (!rs || rs->EOF_()) return std::nullopt;
    return LlaveCotizacion{NuloALargo(rs->Campo(0)), NuloALargo(rs->Campo(1)), NuloALargo(rs->Campo(2))};
}

}  // namespace provexa::compras
