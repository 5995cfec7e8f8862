/*
 * Queries, reads and prints two lists of direct-delivery orders, those with a payment mark and the
 * released ones without. A caller builds a statement with one of the Consulta functions, passes it
 * to LeeOCDirectas for the rows, and hands these to the matching Imprime function. One reader
 * serves both lists because the statements share their column names, apart from the invoice. Both
 * print functions supply only headings, field positions and row values; ImprimeOCDirectas does the
 * shared work on the global printer, from opening the document to the total and the closing
 * result.
 */
#include "treasury/solicitudes_pago/reportes_solicitud_pago.h"

#include "budget/cabeza_reportes.h"
#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/textos_fecha.h"
#include "platform/printing/sesion_impresion.h"
#include "requests/condiciones_colas.h"
#include "treasury/reportes/lineas_reportes.h"

namespace provexa::solicitudes_pago {

namespace {

// The period of a list: the end day whole.
CondicionSQL PeriodoOCDirectas(const QString& columna, const QDate& inicial, const QDate& final_)
{
    // The column is a parameter because each list applies its period to a different date: the
    // mark's in one, the order's elaboration date in the other.
    return solicitudes::CondicionDiasCompletos(columna, FechaPeriodo(inicial, QDate(1900, 1, 1)),
                                               FechaPeriodo(final_, QDate::currentDate()));
}

QString FechaOCDirecta(const QDate& f) { return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

const QString kReglaOCDirectas = QStringLiteral("   ") + QString(134, QLatin1Char('='));

// Prints the rows through `cuerpo` (the values of each row from `valores`) followed by the
// amount field, and the bold total; the number of rows printed follows when asked. An order whose
// amount is not known prints its amount blank, never 0.00.
template <typename Valores>
compras::FinReporteOrdenes ImprimeOCDirectas(const std::vector<FilaOCDirecta>& filas, const QString& titulo,
                                             const QString& encabezado, const LineaColumnas& cuerpo, Valores valores,
                                             bool cuenta, const QDate& inicial, const QDate& final_)
{
    // The titles end in a blank, so the period text can be joined to them directly.
    compras::IniciaReporteOrdenes(titulo + TextoRangoFechas(inicial, final_), encabezado, kReglaOCDirectas);
    // The amount field is added to a copy, leaving `cuerpo` as the template for rows whose amount
    // is unknown.
    const QString conImporte = LineaColumnas(cuerpo).En(116, QStringLiteral("###,###,##0.00"));
    for (const FilaOCDirecta& f : filas) {
        QVariantList v = valores(f);
        // Template and values must agree in number: without an amount, the shorter template goes
        // with the list just as `valores` gave it.
        if (!f.importe) {
            gImpresora.ImprimeFormato(cuerpo.Texto(), v);
            continue;
        }
        v << f.importe->Texto();
        gImpresora.ImprimeFormato(conImporte, v);
    }
    // The missing amount is handed on as it is, not turned into zero, so the sum can tell an
    // unknown order from a free one.
    const std::optional<Moneda> total = SumaExacta(filas, [](const FilaOCDirecta& f) { return f.importe; });
    // Past the money type the total prints blank (told once the printout is out), never short of
    // an order.
    compras::ImprimeTotalOrdenes(QStringLiteral("TOTAL GENERAL"), total, true);
    // Counts every row given, including those printed with a blank amount.
    if (cuenta) gImpresora.ImprimeLinea(QStringLiteral("   ") + textos::kNoOrdenes + QString::number(filas.size()));
    const bool entregado = gImpresora.TerminaDocumento();
    // The notice needs both a finished printout and a missing total; after a failed printout only
    // Falla is returned. The title is trimmed of the blank that joined it to the period.
    reportes_tesoreria::AvisaTotalesExcedidos(entregado && !total, titulo.trimmed());
    return entregado ? compras::FinReporteOrdenes::Impreso : compras::FinReporteOrdenes::Falla;
}

}  // namespace

// The lines are grouped back into one sum per order, mark date and invoice, so marks of one order
// with different invoices come out as separate rows. COALESCE keeps a line with a null tax in the
// sum: 100.00 with no tax adds 100.00, where a plain addition would give null and SUM would skip
// the line. The inner joins leave out an order without lines or without a known supplier.
CondicionSQL ConsultaOCDirectasConSolicitud(const QDate& inicial, const QDate& final_)
{
    const CondicionSQL periodo = PeriodoOCDirectas(QStringLiteral("SP.SPA_Fecha"), inicial, final_);
    CondicionSQL c(QStringLiteral("SELECT SP.SPA_FolioOC AS Folio, SP.SPA_Fecha AS Fecha, SP.SPA_Factura AS Factura, "
                                  "OC.ORDC_FechaELAB AS FechaElab, P.PRO_Nombre AS Proveedor, "
                                  "SUM(COALESCE(OCD.ORDC_Importe, 0) + COALESCE(OCD.ORDC_Impuesto, 0)) AS TotalOC"
                                  " FROM COM_OrdenCompraSolPago SP"
                                  " INNER JOIN COM_OrdenCOMPRA OC ON SP.SPA_FolioOC = OC.SMSC_FolioORC"
                                  " INNER JOIN COM_OrdenCOMPRAD OCD ON OC.SMSC_FolioORC = OCD.SMSC_FolioORC"
                                  " INNER JOIN GEN_Proveedor P ON P.PRO_Clave = OC.PRO_Clave WHERE ") +
                   periodo.texto +
                   QStringLiteral(" GROUP BY SP.SPA_FolioOC, SP.SPA_Fecha, SP.SPA_Factura, OC.ORDC_FechaELAB, OC.PRO_Clave,"
                                  " P.PRO_Nombre ORDER BY SP.SPA_Fecha, SP.SPA_FolioOC"),
                   periodo.valores);
    return c;
}

// The left join with the test for a null SPA_FolioOC keeps just the orders that have no mark. A
// null status is read as empty because comparing null with 'C' is never true and would drop a live
// order. A null release date fails its comparison, so such an order stays out, as does one
// released on 01/01/1900.
CondicionSQL ConsultaOCDirectasSinSolicitud(const QDate& inicial, const QDate& final_, int32_t almacenEntregaDirecta)
{
    const CondicionSQL periodo = PeriodoOCDirectas(QStringLiteral("O.ORDC_FechaELAB"), inicial, final_);
    // Released: a release date after the first day of 1900.
    CondicionSQL c(QStringLiteral("SELECT O.SMSC_FolioORC AS Folio, O.ORDC_FechaELAB AS FechaElab, O.ORDC_FechaLib AS Fecha, "
                                  "PR.PRO_Nombre AS Proveedor, "
                                  "SUM(COALESCE(OCD.ORDC_Importe, 0) + COALESCE(OCD.ORDC_Impuesto, 0)) AS TotalOC"
                                  " FROM COM_OrdenCOMPRA O"
                                  " INNER JOIN COM_OrdenCOMPRAD OCD ON O.SMSC_FolioORC = OCD.SMSC_FolioORC"
                                  " INNER JOIN GEN_Proveedor PR ON O.PRO_Clave = PR.PRO_Clave"
                                  " LEFT JOIN COM_OrdenCompraSolPago P ON O.SMSC_FolioORC = P.SPA_FolioOC"
                                  " WHERE O.ORDC_FechaLib >= ? AND COALESCE(O.ORDC_EstatusC, '') <> 'C' AND"
                                  " O.ORDC_EntregarEN = ? AND P.SPA_FolioOC IS NULL AND ") +
                       periodo.texto +
                       QStringLiteral(" GROUP BY O.SMSC_FolioORC, O.ORDC_FechaELAB, O.ORDC_FechaLib, PR.PRO_Nombre"
                                      " ORDER BY O.SMSC_FolioORC"),
                   {QDateTime(QDate(1900, 1, 2), QTime(0, 0)), almacenEntregaDirecta});
    // Values are bound by position, and the period's markers come last in the WHERE clause, so its
    // values must follow the release date and the warehouse. Moving a condition in the text means
    // moving its value here too.
    c.valores << periodo.valores;
    return c;
}

bool LeeOCDirectas(const ConexionRef& con, const CondicionSQL& consulta, std::vector<FilaOCDirecta>& filas)
{
    // Emptied before the statement runs, so a failure leaves no rows of an earlier reading behind.
    filas.clear();
    const RecordsetRef rs = EjecutaSP(con, false, consulta.texto, consulta.valores);
    if (!rs) return false;
    // Only the statement of marked orders returns an invoice; for the other list the field stays
    // empty, and the column is not asked for.
    const bool conFactura = rs->TieneColumna(QStringLiteral("Factura"));
    for (; !rs->EOF_(); rs->MoveNext()) {
        FilaOCDirecta f;
        f.folio = NuloALargo(rs->Campo(QStringLiteral("Folio")));
        f.fechaElab = NuloAFecha(rs->Campo(QStringLiteral("FechaElab")));
        f.fecha = NuloAFecha(rs->Campo(QStringLiteral("Fecha")));
        if (conFactura) f.factura = NuloATexto(rs->Campo(QStringLiteral("Factura"))).trimmed();
        f.proveedor = NuloATexto(rs->Campo(QStringLiteral("Proveedor"))).trimmed();
        // The amount stays optional from here to the printout, which is how an order out of the
        // money range reaches the paper as a blank.
        f.importe = ImporteSumadoLeido(rs->Campo(QStringLiteral("TotalOC")));
        filas.push_back(std::move(f));
    }
    return true;
}

compras::FinReporteOrdenes ImprimeOCDirectasConSolicitud(const std::vector<FilaOCDirecta>& filas, const QDate& inicial,
                                                         const QDate& final_)
{
    // "Importe" is 7 characters from 123 and the amount field 14 from 116, so both end at 129 and
    // the heading sits over the decimals.
    const QString encabezado = LineaColumnas()
                                   .En(4, QStringLiteral("Folio"))
                                   .En(15, QStringLiteral("Fecha Elab."))
                                   .En(28, QStringLiteral("Fecha Solic."))
                                   .En(42, QStringLiteral("Factura"))
                                   .En(55, QStringLiteral("Proveedor"))
                                   .En(123, QStringLiteral("Importe"));
    const LineaColumnas plantilla = LineaColumnas()
                                  .En(4, QStringLiteral("########"))
                                  .Campo(15, 25)
                                  .Campo(28, 40)
                                  .Campo(42, 53)
                                  .Campo(55, 97);
    return ImprimeOCDirectas(
        filas, textos::kTituloConSolicitud, encabezado, plantilla,
        [](const FilaOCDirecta& f) {
            // The values follow the order of the template's fields, five for five;
            // ImprimeOCDirectas appends the amount as the sixth.
            return QVariantList{f.folio, FechaOCDirecta(f.fechaElab), FechaOCDirecta(f.fecha), f.factura, f.proveedor};
        },
        true, inicial, final_);
}

compras::FinReporteOrdenes ImprimeOCDirectasSinSolicitud(const std::vector<FilaOCDirecta>& filas, const QDate& inicial,
                                                         const QDate& final_)
{
    // One text heads two columns: "Fecha Lib. " takes 11 characters from 28, which puts
    // "Proveedor" at 39, where the supplier field of the template starts. Changing its wording
    // shifts the second heading.
    const QString encabezado = LineaColumnas()
                                   .En(4, QStringLiteral("Folio"))
                                   .En(15, QStringLiteral("Fecha Elab."))
                                   .En(28, QStringLiteral("Fecha Lib. Proveedor"))
                                   .En(134, QStringLiteral("Importe"));
    const LineaColumnas plantilla = LineaColumnas()
                                  .En(4, QStringLiteral("########"))
                                  .Campo(15, 25)
                                  .Campo(28, 38)
                                  .Campo(39, 97);
    return ImprimeOCDirectas(
        filas, textos::kTituloSinSolicitud, encabezado, plantilla,
        [](const FilaOCDirecta& f) {
            // Four values for four fields: this list has no invoice, and its `fecha` is the
            // release date.
            return QVariantList{f.folio, FechaOCDirecta(f.fechaElab), FechaOCDirecta(f.fecha), f.proveedor};
        },
        false, inicial, final_);
}

}  // namespace provexa::solicitudes_pago
