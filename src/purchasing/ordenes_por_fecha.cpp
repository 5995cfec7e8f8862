/*
 * Lists purchase orders by the date of their elaboration, release or payment, with what has been
 * paid on them. The filter becomes one statement: the chosen date picks the column the period
 * applies to, and the state and the accounts narrow it further. The print run executes that
 * statement, builds headings that name the same choices, prints a line per row and totals the
 * payments. The global recordset is released before the statement runs and again on each way out
 * after it.
 */
#include "purchasing/ordenes_por_fecha.h"

#include "budget/presupuesto_cuenta.h"
#include "catalogs/impresion_comun.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/cifras_reporte_compras.h"
#include "requests/condiciones_colas.h"

namespace provexa::compras {

CondicionSQL ConsultaOrdenesPorFecha(const FiltroOrdenesPorFecha& f)
{
    // The mark's status is tested in the join and not in WHERE, so an order whose only mark is
    // cancelled still comes through, with empty payment columns, instead of vanishing.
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
    // By payment date the period tests a column of the left join. A null there satisfies no bound,
    // so orders without a live mark drop out as soon as the period has one.
    const QString columna = f.fecha == TipoFechaOrdenes::Liberacion ? QStringLiteral("OC.ORDC_FechaLib")
                            : f.fecha == TipoFechaOrdenes::Pago     ? QStringLiteral("OCP.PAG_Fecha")
                                                                    : QStringLiteral("OC.ORDC_FechaELAB");
    CondicionSQL donde = solicitudes::CondicionDiasCompletos(columna, f.inicial, f.final_);
    donde.Y(CondicionSQL(QStringLiteral("COALESCE(OC.ORDC_EstatusC, '') <> 'C'")));
    // An order is released once its release date is past the first day of 1900.
    const QDateTime sinLiberar(QDate(1900, 1, 2), QTime(0, 0));
    // The limit is midnight of 2 January 1900, so a release date on 1 January counts as unreleased
    // whatever its time of day.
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
    // The conditions are gathered apart and joined on here. The SELECT part has no placeholders of
    // its own, so the values of donde already stand in the order of the text.
    c.texto += QStringLiteral(" WHERE ") + donde.texto + QStringLiteral(" ORDER BY OC.SMSC_FolioORC, OCP.PAG_Fecha NULLS LAST");
    c.valores << donde.valores;
    return c;
}

namespace {

// A release or payment date as the report prints it: blank unless past the first day of 1900.
QString FechaOrdenesPorFecha(const QVariant& valor)
{
    const QDate d = NuloAFecha(valor);
    return d.isValid() && d > QDate(1900, 1, 1) ? catalogos::FechaDiaMesAnio(d) : QStringLiteral("  ");
}

}  // namespace

FinReporteOrdenes ImprimeOrdenesPorFecha(const ConexionRef& con, const FiltroOrdenesPorFecha& f)
{
    const CondicionSQL consulta = ConsultaOrdenesPorFecha(f);
    LiberaRecordsetGlobal();
    const RecordsetRef rs = EjecutaSP(con, false, consulta.texto, consulta.valores);
    if (!rs || rs->EOF_()) {
        Mensaje(QStringLiteral("No se encontraron coincidencias para mostrar"), Icono::Informacion, QStringLiteral("REPORTE"));
        LiberaRecordsetGlobal();
        // One message serves both cases; only the result tells the caller a failed statement from
        // an empty one.
        return rs ? FinReporteOrdenes::SinDatos : FinReporteOrdenes::Falla;
    }
    QStringList encabezados;
    switch (f.fecha) {
    case TipoFechaOrdenes::Elaboracion: {
        encabezados << QStringLiteral(" POR FECHA DE ELABORACION ");
        // Indexed by the value of EstadoOrdenesFecha, so the texts must keep the order of that
        // enum: Liberadas is 1 and picks the second. A state added there without a text here would
        // read past the array.
        const char* const estados[] = {" Selecciono NO LIBERADAS", " Selecciono LIBERADAS", " Selecciono NO PAGADAS",
                                       " Selecciono PAGADAS", " Selecciono TODAS"};
        encabezados << QString::fromLatin1(estados[int(f.estado)]);
        break;
    }
    case TipoFechaOrdenes::Liberacion: encabezados << QStringLiteral(" POR FECHA DE LIBERACION "); break;
    case TipoFechaOrdenes::Pago: encabezados << QStringLiteral(" POR FECHA DE PAGO "); break;
    }
    encabezados << QStringLiteral(" ")
                << QStringLiteral("Orden     Direccion                   Fecha Elab. Fecha Liber.  Fecha Pago    P r o v e e d o r"
                                  "         T - Poliza       Importe   ")
                << QString(131, QLatin1Char('='));
    IniciaReporteOrdenes(QStringLiteral("RELACION DE O.C. POR FECHA  del ") + TextoRangoFechas(f.inicial, f.final_), encabezados);
    // Nine fields, filled by position in the loop: folio, account and direction, three dates,
    // supplier, entry type, entry number, paid amount. The headings and the total's padding below
    // follow these widths and have to change with them.
    const QString linea = QStringLiteral(
        "###### \\                          \\  \\          \\ \\          \\ \\           \\ "
        "\\                       \\ \\ \\- #000000  ###,###,##0.00");
    // The total is exact: past the money type it prints blank and is told once.
    TotalExacto total;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const Moneda pagado = LeeMoneda(rs->Campo(QStringLiteral("PAG_Total")));
        const QVariant tipo = rs->Campo(QStringLiteral("PAG_Tipo"));
        gImpresora.ImprimeFormato(linea, NuloALargo(rs->Campo(QStringLiteral("SMSC_FolioORC"))),
                                  NuloATexto(rs->Campo(QStringLiteral("SMSC_CuentaMayor"))) + QLatin1Char('-') +
                                      NuloATexto(rs->Campo(QStringLiteral("DYD_NombreDD"))),
                                  catalogos::FechaDiaMesAnio(NuloAFecha(rs->Campo(QStringLiteral("ORDC_FechaELAB")))),
                                  FechaOrdenesPorFecha(rs->Campo(QStringLiteral("ORDC_FechaLib"))),
                                  FechaOrdenesPorFecha(rs->Campo(QStringLiteral("PAG_Fecha"))),
                                  NuloATexto(rs->Campo(QStringLiteral("PRO_Nombre"))),
                                  tipo.isNull() ? QStringLiteral(" ") : tipo.toString(),
                                  NuloALargo(rs->Campo(QStringLiteral("PAG_Poliza"))), pagado);
        // Adds what was paid, not what was ordered: an order with live marks of 300.00 and 200.00
        // takes two lines and adds 500.00.
        total.Agrega(pagado);
    }
    // 117 blanks and 14 dashes fill the 131 columns of the heading's rule and set the dashes under
    // the 14-character amount. The total line reaches the same column with 89 blanks, a
    // 20-character text field and 8 blanks.
    gImpresora.ImprimeLinea(QString(117, QLatin1Char(' ')) + QString(14, QLatin1Char('-')));
    // Only the total goes through cifras, because only it can be without a value.
    CifrasReporteCompras cifras;
    cifras.Imprime(QString(89, QLatin1Char(' ')) + QStringLiteral("\\                  \\        ###,###,##0.00"),
                   QStringLiteral("Total GENERAL"), total.Valor());
    // The outcome is kept, not returned at once, so the global recordset is released even when the
    // document fails.
    const bool entregado = gImpresora.TerminaDocumento();
    LiberaRecordsetGlobal();
    if (!entregado) return FinReporteOrdenes::Falla;
    cifras.Avisa(QStringLiteral("REPORTE"));
    return FinReporteOrdenes::Impreso;
}

}  // namespace provexa::compras
