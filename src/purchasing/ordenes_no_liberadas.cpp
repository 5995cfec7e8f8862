/*
 * Finds the purchase orders of a period that still wait for release and prints them with their
 * amounts. One function only builds the statement and its bound values; the other runs it, opens
 * the report once a first row is known to exist, prints a line per row while adding its amount to
 * the total, and closes the document before it tells of amounts that did not fit.
 */
#include "purchasing/ordenes_no_liberadas.h"

#include "budget/cabeza_reportes.h"
#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/cifras_reporte_compras.h"
#include "requests/condiciones_colas.h"

namespace provexa::compras {

// Sums the lines per folio: lines of 100.00 plus 16.00 tax and 50.00 plus 8.00 tax give one row of
// 174.00. The COALESCE on each part matters, because a null tax would make that line's sum null
// and SUM would skip the line.
CondicionSQL ConsultaOrdenesNoLiberadas(const QDate& inicial, const QDate& final_)
{
    const CondicionSQL periodo = solicitudes::CondicionDiasCompletos(
        QStringLiteral("O.ORDC_FechaELAB"), FechaPeriodo(inicial, QDate(1900, 1, 1)), FechaPeriodo(final_, QDate::currentDate()));
    // Not released: the release date is still the first day of 1900.
    CondicionSQL c(QStringLiteral("SELECT O.SMSC_FolioORC, O.ORDC_FechaELAB, PR.PRO_Nombre,"
                                  " SUM(COALESCE(OCD.ORDC_Importe, 0) + COALESCE(OCD.ORDC_Impuesto, 0)) AS TotalOC"
                                  " FROM COM_OrdenCOMPRA O"
                                  " INNER JOIN COM_OrdenCOMPRAD OCD ON O.SMSC_FolioORC = OCD.SMSC_FolioORC"
                                  " INNER JOIN GEN_Proveedor PR ON O.PRO_Clave = PR.PRO_Clave"
                                  " WHERE O.ORDC_FechaLib < ? AND COALESCE(O.ORDC_EstatusC, '') <> 'C' AND ") +
                       periodo.texto +
                       QStringLiteral(" GROUP BY O.SMSC_FolioORC, O.ORDC_FechaELAB, O.ORDC_FechaLib, PR.PRO_Nombre"
                                      " ORDER BY O.SMSC_FolioORC"),
                   {QDateTime(QDate(1900, 1, 2), QTime(0, 0))});
    // Values bind by position: the release limit's placeholder stands before the period's in the
    // text, so the period's values must be appended after it.
    c.valores << periodo.valores;
    return c;
}

FinReporteOrdenes ImprimeOrdenesNoLiberadas(const ConexionRef& con, const QDate& inicial, const QDate& final_)
{
    const CondicionSQL consulta = ConsultaOrdenesNoLiberadas(inicial, final_);
    const RecordsetRef rs = EjecutaSP(con, false, consulta.texto, consulta.valores);
    if (!rs) return FinReporteOrdenes::Falla;
    // Tested before the report is begun, so an empty period shows the message and leaves no
    // document open.
    if (rs->EOF_()) {
        Mensaje(textos::kSinInformacion, Icono::Critico, kTituloNoLiberadas);
        return FinReporteOrdenes::SinDatos;
    }
    IniciaReporteOrdenes(QStringLiteral("ORDENES DE COMPRA NO LIBERADAS ") + TextoRangoFechas(inicial, final_),
                         QStringLiteral("   Folio      Fecha Elab.             Proveedor                                "
                                        "                                           Importe        "),
                         QStringLiteral("   ") + QString(134, QLatin1Char('=')));
    const QString plantilla = LineaColumnas()
                                  .En(4, QStringLiteral("########"))
                                  .En(15, CampoTexto(11))
                                  .En(28, CampoTexto(70))
                                  .En(116, QStringLiteral("###,###,##0.00"))
                                  .Texto();
    // An order's amount is the statement's sum of its lines: it and the total are exact, or
    // blank when they do not fit the money type (told once).
    CifrasReporteCompras cifras;
    TotalExacto total;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const std::optional<Moneda> importe = ImporteSumadoLeido(rs->Campo(QStringLiteral("TotalOC")));
        cifras.Imprime(plantilla, NuloALargo(rs->Campo(QStringLiteral("SMSC_FolioORC"))),
                       FechaReporteOrdenes(rs->Campo(QStringLiteral("ORDC_FechaELAB"))),
                       NuloATexto(rs->Campo(QStringLiteral("PRO_Nombre"))), importe);
        total.Agrega(importe);
    }
    ImprimeTotalOrdenes(QStringLiteral("TOTAL GENERAL"), total.Valor(), true);
    if (!gImpresora.TerminaDocumento()) return FinReporteOrdenes::Falla;
    // Both tests are needed: each order's amount can fit while their sum does not, and the total
    // is not printed through cifras.
    if (cifras.Excedido() || !total.Valor()) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, kTituloNoLiberadas);
    return FinReporteOrdenes::Impreso;
}

}  // namespace provexa::compras
