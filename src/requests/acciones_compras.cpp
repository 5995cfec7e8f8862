#include "requests/acciones_compras.h"

#include "requests/codigos_solicitud.h"

namespace provexa::solicitudes {

bool MarcaSolicitudConcluida(sql::Conexion& con, int32_t folio, bool soloCotizar)
{
    return con.EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FolioORC = ? WHERE SMSC_Consecutivo = ?"),
                             {soloCotizar ? kConcluidaSoloCotizar : kConcluidaCajaChica, folio}) >= 0;
}

std::optional<EntregaOrdenCompra> EntregaAOrden(int tipo, int32_t folio, const QString& recibio,
                                                const QString& nombreEmpresa)
{
    if (nombreEmpresa.contains(QStringLiteral("Nelvaro DE Torvale")) && recibio.trimmed().isEmpty()) return std::nullopt;
    return EntregaOrdenCompra{EsAsignada(tipo), folio};
}

}  // namespace provexa::solicitudes
