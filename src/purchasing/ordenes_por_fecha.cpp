#include "purchasing/ordenes_por_fecha.h"

#include "requests/condiciones_colas.h"

namespace provexa::compras {

CondicionSQL ConsultaOrdenesPorFecha(const FiltroOrdenesPorFecha& f)
{
    CondicionSQL c(QStringLiteral(
        "SELECT SC.SMSC_CuentaMayor, OC.SMSC_FolioORC, OC.ORDC_FechaELAB, OC.ORDC_FechaLib, OC.ORDC_HoraELAB, "
        "OC.DYD_ClaveDire, DYD.DYD_NombreDD, OC.SMSC_Tipo1SolMA, OC.SMSC_Tipo2SolMA, OC.ORDC_TipoORDEN, "
        "OC.ORDC_EntregarEN, OC.SMSC_ConsecCOM, OC.SCOC_Grupo, OC.SCOC_Numero, OC.SMSC_Consecutivo, OC.PRO_Clave, "
        "OC.TIM_Clave, OC.ORDC_EstatusC, OCP.PAG_Tipo, OCP.PAG_Poliza, OCP.PAG_Total, OCP.PAG_Fecha, PRO.PRO_Nombre"
        " FROM COM_SolicMaterialC SC"
        " INNER JOIN COM_OrdenCOMPRA OC ON SC.SMSC_Consecutivo = OC.SMSC_Consecutivo"
        // A cancelled paid mark does not make the order paid.
        " LEFT JOIN COM_OrdenCompraPagada OCP ON OC.SMSC_FolioORC = OCP.PAG_FolioOC AND COALESCE(OCP.PAG_Estatus, '') <> 'C'"
        " INNER JOIN GEN_DirecDepa DYD ON OC.DYD_ClaveDire = DYD.DYD_ClaveDire AND DYD.DYD_ClaveDepa = 0"
        " INNER JOIN GEN_Proveedor PRO ON PRO.PRO_Clave = OC.PRO_Clave"));
    const QString columna = f.fecha == TipoFechaOrdenes::Liberacion ? QStringLiteral("OC.ORDC_FechaLib")
                            : f.fecha == TipoFechaOrdenes::Pago     ? QStringLiteral("OCP.PAG_Fecha")
                                                                    : QStringLiteral("OC.ORDC_FechaELAB");
    CondicionSQL donde = solicitudes::CondicionDiasCompletos(columna, f.inicial, f.final_);
    donde.Y(CondicionSQL(QStringLiteral("COALESCE(OC.ORDC_EstatusC, '') <> 'C'")));
    // An order is released once its release date is past the first day of 1900.
    const QDateTime sinLiberar(QDate(1900, 1, 2), QTime(0, 0));
    if (f.fecha == TipoFechaOrdenes::Elaboracion) switch (f.estado) {
        case EstadoOrdenesFecha::NoLiberadas:
            donde.Y(CondicionSQL(QStringLiteral("OC.ORDC_FechaLib < ?"), {sinLiberar}));
            break;
        case EstadoOrdenesFecha::Liberadas:
            donde.Y(CondicionSQL(QStringLiteral("OC.ORDC_FechaLib >= ?"), {sinLiberar}));
            break;
        case EstadoOrdenesFecha::NoPagadas:
            donde.Y(CondicionSQL(QStringLiteral("OCP.PAG_Fecha IS NULL")));
            break;
        case EstadoOrdenesFecha::Pagadas:
            donde.Y(CondicionSQL(QStringLiteral("OCP.PAG_Fecha IS NOT NULL")));
            break;
        case EstadoOrdenesFecha::Todas:
            break;
        }
    if (!f.cuentas.trimmed().isEmpty()) CondicionLista(donde, QStringLiteral("SC.SMSC_CuentaMayor"), f.cuentas, false);
    c.texto += QStringLiteral(" WHERE ") + donde.texto + QStringLiteral(" ORDER BY OC.SMSC_FolioORC, OCP.PAG_Fecha NULLS LAST");
    c.valores << donde.valores;
    return c;
}

}  // namespace provexa::compras
