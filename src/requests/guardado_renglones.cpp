/*
 * Merges the repeated products of a request and carries a request changed by purchasing into its
 * quotations. The two merge functions share one rule for which rows join, so the check made on a
 * copy of the lines foresees what the real merge will do. The check belongs before the write, the
 * merge inside it, and the quotation update after the request's own lines are stored, because it
 * reads them from the database.
 */
#include "requests/guardado_renglones.h"

#include "core/basedatos.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "requests/reglas_renglones.h"

namespace provexa::solicitudes {

namespace {

// Catalogue products only: a service's rows stay apart.
bool SeJuntanProductosSMS(const LineaSolicitud& primera, const LineaSolicitud&) { return primera.esPRSE; }

}  // namespace

bool AcumulaProductosRepetidos(ModeloLineasSMS& lineas, int tipo, const TasaDeProducto& tasa, TotalesSMS* totales)
{
    // A result other than 0 is the row whose merged quantity does not fit, and the taxes are then
    // left uncalculated.
    const int excedido = JuntaRenglones(lineas, SeJuntanProductosSMS);
    if (excedido != 0) {
        Mensaje(textos::kCantidadRenglonExcedida.arg(excedido), Icono::Critico, textos::kTituloERROR);
        return false;
    }
    // Taxes are worked out after the merge. Rows of 3 and 2 of one product are taxed as a single
    // row of 5.
    const std::optional<TotalesSMS> t = CalculaImpuestosSMS(lineas, tipo, tasa);
    if (t && totales) *totales = *t;
    return t.has_value();
}

int CantidadJuntaExcedida(const ModeloLineasSMS& lineas)
{
    // The merge changes its argument, so it runs on a copy and only the row number is kept.
    ModeloLineasSMS juntas = lineas;
    return JuntaRenglones(juntas, SeJuntanProductosSMS);
}

bool ActualizaSolicitudCotizacion(const sql::ConexionRef& con, int32_t folio, bool desdeCompras)
{
    if (!desdeCompras) return true;
    // Quotation lines are matched by product; a quotation that already became a purchase order
    // keeps what the supplier was asked.
    const QString sql = QStringLiteral(
        "UPDATE COM_SolicCOTD SET SMSD_Descripcion = SD.SMSD_Descripcion, SMSD_SubCta = SD.SMSD_SubCta, "
        "SMSD_SSubCta = SD.SMSD_SSubCta, SMSD_SSSubCta = SD.SMSD_SSSubCta, SCOC_Cantidad = SD.SMSD_Cantidad "
        "FROM COM_SolicMaterialD SD INNER JOIN COM_SolicCOTC SCC ON SCC.SMSC_Consecutivo = SD.SMSC_Consecutivo "
        "WHERE SD.SMSC_Consecutivo = ? AND COM_SolicCOTD.SMSC_ConsecCOM = SCC.SMSC_ConsecCOM "
        "AND COM_SolicCOTD.SCOC_Grupo = SCC.SCOC_Grupo AND COM_SolicCOTD.SCOC_Numero = SCC.SCOC_Numero "
        "AND COM_SolicCOTD.PRD_Codigo = SD.PRD_Codigo "
        "AND NOT EXISTS (SELECT 1 FROM COM_OrdenCOMPRA OC WHERE OC.SMSC_ConsecCOM = SCC.SMSC_ConsecCOM "
        "AND OC.SCOC_Grupo = SCC.SCOC_Grupo AND OC.SCOC_Numero = SCC.SCOC_Numero)");
    // The quotations refreshed count as written: a capture that loaded one before cannot write
    // its old lines back.
    const QString version = QStringLiteral("UPDATE COM_SolicCOTC SET ") + SumaVersion() + QStringLiteral(
        " WHERE SMSC_Consecutivo = ? AND NOT EXISTS (SELECT 1 FROM COM_OrdenCOMPRA OC "
        "WHERE OC.SMSC_ConsecCOM = COM_SolicCOTC.SMSC_ConsecCOM AND OC.SCOC_Grupo = COM_SolicCOTC.SCOC_Grupo "
        "AND OC.SCOC_Numero = COM_SolicCOTC.SCOC_Numero)");
    for (int intento = 1;; ++intento) {
        // Zero rows changed is a success, as when the request has no quotations; only a negative
        // count is a failure. If the version update fails, the lines are not touched.
        if (con->EjecutaCambio(version, {folio}) >= 0 && con->EjecutaCambio(sql, {folio}) >= 0) return true;
        bool reintentar = false;
        long nativo = 0;
        ManejaErrorBD(con, reintentar, nativo);
        if (!reintentar || intento >= kMaxReintentos) return false;
    }
}

}  // namespace provexa::solicitudes
