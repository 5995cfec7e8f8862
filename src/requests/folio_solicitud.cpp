/*
 * Finds, reserves and finally assigns the number of a request. While a request is being captured,
 * SiguienteDOCTO proposes a folio and ReservaFolioSMS holds it for the workstation. At the save,
 * AsignaFolioSMS locks the choice, frees the reservation and looks again for a free number, since
 * the proposal may have been used meanwhile. No state is kept here: it all lives in the database,
 * and failures travel through `ok` and the connection's errors.
 */
#include "requests/folio_solicitud.h"

#include "core/folios.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::solicitudes {

namespace {

const QString kTablaSolicitudes = QStringLiteral("COM_SolicMaterialC");

}  // namespace

int32_t SiguienteDOCTO(sql::Conexion& con, int32_t folioInicial, bool& ok)
{
    // With initial folio 500 and 500 to 503 stored, the query gives 504. With nothing stored from
    // 500 on, COALESCE makes it 0 + 1 = 1, and the comparison below raises that to 500.
    const auto rs = con.Ejecuta(QStringLiteral("SELECT COALESCE(MAX(SMSC_Consecutivo), 0) + 1 AS FOLIO "
                                               "FROM COM_SolicMaterialC WHERE SMSC_Consecutivo >= ?"),
                                {folioInicial});
    ok = bool(rs);
    if (!rs || rs->EOF_()) return folioInicial;
    const int32_t folio = NuloALargo(rs->Campo(QStringLiteral("FOLIO")));
    return folio < folioInicial ? folioInicial : folio;
}

bool AvisaFallaSiguienteDOCTO(const sql::Conexion& con)
{
    const QList<sql::ErrorBD>& errores = con.Errors();
    // Only the first error is shown; an empty list gives a default error, so the message can still
    // be built.
    const sql::ErrorBD e = errores.isEmpty() ? sql::ErrorBD{} : errores.first();
    if (e.nativo == sql::nativo::kObjetoInexistente) {
        Mensaje(textos::folio::kSinDatosContabilidad, Icono::Critico, QStringLiteral("ERROR"));
        return true;
    }
    Mensaje(textos::folio::kFallaSiguienteDOCTO.arg(e.nativo).arg(e.descripcion), Icono::Critico,
            QStringLiteral("ERROR-3"));
    return false;
}

int32_t BuscaUltimo(sql::Conexion& con, int32_t folioInicial, bool& ok)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT MAX(SMSC_Consecutivo) AS Ultimo FROM COM_SolicMaterialC "
                                               "WHERE SMSC_Consecutivo >= ?"),
                                {folioInicial});
    ok = bool(rs);
    // MAX without matching rows still returns one row holding Null, so testing for the end of the
    // rows is not enough.
    if (!rs || rs->EOF_() || rs->Campo(0).isNull()) return folioInicial;
    return NuloALargo(rs->Campo(0), folioInicial);
}

int32_t ReservaFolioSMS(sql::Conexion& con, int empresa, int32_t propuesta, bool& ok)
{
    // The workstation captures one new request at a time: the folio it held for an earlier
    // proposal is given back, not kept beside the new one.
    if (!LiberaFolioSMS(con, empresa)) {
        ok = false;
        return propuesta;
    }
    QString campo;
    ok = ReservaFolio(con, empresa, campo, true, propuesta, tipo_folio::kSolicitud);
    // ReservaFolio hands the folio back as text in `campo`, which may be higher than the proposal;
    // the proposal is only the fallback.
    return ok ? TextoALargo(campo, propuesta) : propuesta;
}

bool LiberaFolioSMS(sql::Conexion& con, int empresa)
{
    QString campo;
    // The same routine as the reservation with its flag false; the text it takes is not used
    // afterwards.
    return ReservaFolio(con, empresa, campo, false, 1, tipo_folio::kSolicitud);
}

int32_t BuscaFolioLibre(sql::Conexion& con, int32_t folio, bool& ok)
{
    return PrimerFolioLibre(con,
                            QStringLiteral("SELECT SMSC_Consecutivo FROM COM_SolicMaterialC WHERE SMSC_Consecutivo >= ? "
                                           "ORDER BY SMSC_Consecutivo"),
                            {folio}, folio, ok);
}

FolioAsignado AsignaFolioSMS(sql::Conexion& con, int empresa, int32_t folioMostrado)
{
    FolioAsignado r;
    r.folio = folioMostrado;
    // The lock must come first: without it two workstations could find the same free folio before
    // either one saved.
    if (!BloqueaEleccionFolio(con, kTablaSolicitudes)) return r;
    if (!LiberaFolioSMS(con, empresa)) return r;
    bool ok = false;
    r.folio = BuscaFolioLibre(con, folioMostrado, ok);
    if (!ok) return r;
    // If 120 is shown and 120 and 121 are stored, the folio becomes 122 and `movido` is true; if
    // 120 is free it stays and no notice is due.
    r.movido = r.folio != folioMostrado;
    r.ok = true;
    return r;
}

QString MensajeFolioMovido(int32_t nuevo, int32_t anterior)
{
    return QStringLiteral("Este Documento se registrará con el folio [ %1 ] debido a que el folio Anterior [ %2 ] "
                          "ya fue utilizado por otro usuario")
        .arg(nuevo)
        .arg(anterior);
}

}  // namespace provexa::solicitudes
