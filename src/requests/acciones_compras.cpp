/*
 * Closes a request with one guarded UPDATE, and packs a request's folio and assigned flag for the
 * order form.
 */
#include "requests/acciones_compras.h"

#include "core/version_documento.h"
#include "requests/codigos_solicitud.h"

namespace provexa::solicitudes {

int MarcaSolicitudConcluida(sql::Conexion& con, int32_t folio, bool soloCotizar)
{
    // The condition on SMSC_FolioORC makes the check and the mark one statement, so an order folio
    // already stored is not overwritten. A Null folio does not satisfy < 1 either and leaves 0
    // rows marked.
    const int n = con.EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FolioORC = ?, ") + SumaVersion() +
                                        QStringLiteral(" WHERE SMSC_Consecutivo = ? AND SMSC_FolioORC < 1"),
                                    {soloCotizar ? kConcluidaSoloCotizar : kConcluidaCajaChica, folio});
    return n < 0 ? -1 : n;
}

std::optional<EntregaOrdenCompra> EntregaAOrden(int tipo, int32_t folio, const QString& recibio,
                                                const QString& nombreEmpresa)
{
    if (nombreEmpresa.contains(QStringLiteral("Nelvaro DE Torvale")) && recibio.trimmed().isEmpty()) return std::nullopt;
    return EntregaOrdenCompra{EsAsignada(tipo), folio};
}

}  // namespace provexa::solicitudes
