/*
 * Reports on the supplier invoices still unpaid, in two forms: balances, in detail or summed by
 * supplier, and an aging that spreads the amounts by days past due at a cut-off date. Both forms
 * run one statement, read its rows ahead to load the account names, and then print the rows
 * through the shared printer, accumulating totals as they go. The rows must come ordered by
 * supplier account, since a change of account is what closes a group and prints its subtotal. The
 * global recordset stays in use while printing and is released once the document is finished. The
 * outcome goes back as a `FinReporteSaldos`, so callers can tell a printed report from a refused,
 * empty or failed one.
 */
#include "treasury/reportes/reportes_saldos.h"

#include <optional>

#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::reportes_tesoreria {

namespace {

// The label of a total; its amount is written at column 116 (ImprimeLineaImportes).
const QString kTotalSaldos = LineaReporte({{91, 24}});
// One past the end of the label field of `kTotalSaldos` (91 + 24 = 115), which leaves a blank
// between label and amount. Move both together.
constexpr int kColumnaTotalSaldos = 116;
// The aging's amount columns, 16 wide (the page's room), the last one its total: a month's
// amounts of a municipality (1,234,567,890.12) print whole in them.
constexpr int kColumnasAntiguedad[] = {35, 52, 69, 86, 103, 120};
// The columns start 17 apart, so a full 16 wide amount still leaves one blank before the next: 35
// + 16 = 51, and the next starts at 52.
constexpr int kAnchoAntiguedad = 16;
const QString kTotalAntiguedad = LineaReporte({{95, 24}});

// The rows of the statement, or nothing after the no-data message or a reported failure.
RecordsetRef FacturasAbiertas(const ContextoSesion& ctx, FormatoSaldos formato, const QStringList& niveles,
                              const QString& titulo, FinReporteSaldos& fin)
{
    // `fin` is written only when no rows are returned, so the caller sets it beforehand and
    // returns it as it stands when the recordset is null. With rows, the release of the global
    // recordset is left to the caller, after printing.
    const CondicionSQL q = ConsultaSaldosProveedores(ctx.claveEmpresa, formato, niveles);
    LiberaRecordsetGlobal();
    RecordsetRef rs = EjecutaSP(ctx.empresa, false, q.texto, q.valores);
    if (!rs) {
        fin = FinReporteSaldos::Falla;
        return {};
    }
    if (rs->EOF_()) {
        Mensaje(textos::kSinFacturasSaldos, Icono::Critico, titulo);
        LiberaRecordsetGlobal();
        fin = FinReporteSaldos::SinDatos;
        return {};
    }
    return rs;
}

// The supplier accounts of the rows, read ahead so that their names come in a few statements;
// the rows are left at the first.
void PrecargaNombresSaldos(const RecordsetRef& rs, NombresContables& nombres)
{
    // Comparing with the last account alone is enough to drop repeats because the statement orders
    // by account: A, A, B gives A, B.
    const int columna = rs->IndiceColumna(QStringLiteral("CtaProveedor"));
    QStringList cuentas;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString cuenta = NuloATexto(rs->Campo(columna));
        if (cuentas.isEmpty() || cuentas.constLast() != cuenta) cuentas << cuenta;
    }
    // The read-ahead leaves the rows at their end; without going back, the printing loop of the
    // caller would find nothing. There is at least one row here, as `FacturasAbiertas` returns
    // nothing for an empty result.
    rs->MoveFirst();
    nombres.PrecargaCuentas(cuentas);
}

}  // namespace

// Joins three kinds of invoice (`CXP_Tipo` 1, 2 and 3) that reach their supplier account by
// different tables, and gives them the same columns under the name `Facturas`. The filter, the
// grouping and the order are then written once over that union. UNION ALL keeps invoices that
// happen to have equal values, which a plain UNION would merge and so leave out of the totals.
CondicionSQL ConsultaSaldosProveedores(int empresa, FormatoSaldos formato, const QStringList& niveles)
{
    // Only the columns the reports print: every other column would ride through the sort.
    const QString columnas = QStringLiteral(
        "SELECT F.CXP_Factura AS Factura, F.CXP_FechaFac AS FechaFac, F.CXP_FechaVen AS FechaVen, "
        "F.CXP_Importe AS Importe, ");
    const QString abiertas = QStringLiteral(" WHERE F.CXP_Estatus <> 'B' AND F.CXP_Pagado = 0 AND F.CXP_Tipo = ");
    // A receipt's folio is only unique within its company and format.
    QString sql = QStringLiteral("WITH Facturas AS (") + columnas +
                  QStringLiteral("P.PRO_CuentaContab AS CtaProveedor FROM CXP_DetalleFacturas F"
                                 " INNER JOIN INV_CuerpoEntradaCompra E ON E.EMP_Clave = ? AND E.CEC_ForClave = 1"
                                 " AND E.CEC_Folio = F.CXP_Folio"
                                 " INNER JOIN GEN_Proveedor P ON E.PRO_Clave = P.PRO_Clave") +
                  abiertas + QStringLiteral("1 UNION ALL ") + columnas +
                  QStringLiteral("R.SPA_CuentaProv AS CtaProveedor FROM CXP_DetalleFacturas F"
                                 " INNER JOIN COM_VDReciboSolicPago R ON F.CXP_Folio = R.SPA_Folio") +
                  abiertas + QStringLiteral("2 UNION ALL ") + columnas +
                  QStringLiteral("P.PRO_CuentaContab AS CtaProveedor FROM CXP_DetalleFacturas F"
                                 " INNER JOIN COM_OrdenCOMPRA O ON F.CXP_Folio = O.SMSC_FolioORC"
                                 " INNER JOIN GEN_Proveedor P ON O.PRO_Clave = P.PRO_Clave") +
                  abiertas + QStringLiteral("3)");
    // The condition is put on the output column `CtaProveedor`, so one filter serves the three
    // branches. With no levels that yield a condition, the WHERE is left out and the suppliers are
    // not restricted.
    const CondicionSQL where = CondicionNivelesProveedor(niveles, QStringLiteral("CtaProveedor"));
    const QString filtro = where.Vacia() ? QString() : QStringLiteral(" WHERE ") + where.texto;
    // The summary returns `CtaProveedor` and `Total` only, so code that reads `Importe` or the
    // dates needs the other format. In detail, an invoice without a due date is sorted by its own
    // date, the same substitution `ColumnaAntiguedad` makes.
    if (formato == FormatoSaldos::Resumen)
        sql += QStringLiteral(" SELECT CtaProveedor, SUM(Importe) AS Total FROM Facturas") + filtro +
               QStringLiteral(" GROUP BY CtaProveedor ORDER BY CtaProveedor");
    else
        sql += QStringLiteral(" SELECT * FROM Facturas") + filtro +
               QStringLiteral(" ORDER BY CtaProveedor, COALESCE(FechaVen, FechaFac), Factura");
    // Values go in the order of their placeholders in the text: the company's is inside the WITH,
    // ahead of those of the filter. The braces build a list holding `empresa`, not a list of that
    // length.
    QVariantList valores{empresa};
    valores << where.valores;
    return CondicionSQL(sql, valores);
}

// Stops at the first rule broken and names the field to correct. Passing means 0 < d1 <= d2 <= d3,
// which `ColumnaAntiguedad` relies on; equal limits are accepted.
RevisionAntiguedad RevisaAntiguedad(const QDate& corte, const VencimientosAntiguedad& v)
{
    if (!corte.isValid()) return {CampoAntiguedad::Fecha, textos::kAntiguedadSinFecha};
    if (v.d1 <= 0) return {CampoAntiguedad::Primero, textos::kAntiguedadPrimeroMenor};
    if (v.d1 > v.d2) return {CampoAntiguedad::Primero, textos::kAntiguedadPrimeroSegundo};
    // Tested before the second against the third so that the first limit gets the blame when it
    // also exceeds the third: 30, 60, 20 points to the first, while 30, 60, 45 points to the
    // second.
    if (v.d1 > v.d3) return {CampoAntiguedad::Primero, textos::kAntiguedadPrimeroTercero};
    if (v.d2 > v.d3) return {CampoAntiguedad::Segundo, textos::kAntiguedadSegundoTercero};
    return {};
}

// Gives an index from 0 to 4 that serves both the column positions and the period totals, so the
// range must match those arrays; position 5 is the total. With limits 30, 60 and 90, an invoice
// due on 1 March falls in column 1 at a cut-off of 31 March (30 days) and in column 2 on 1 April
// (31 days).
int ColumnaAntiguedad(const QDate& vence, const QDate& factura, const QDate& corte, const VencimientosAntiguedad& v)
{
    const QDate desde = vence.isValid() ? vence : factura;
    // With neither date there is nothing to count from, and the amount goes with those not yet
    // due, so it still enters the totals.
    if (!desde.isValid()) return 0;
    const qint64 dias = desde.daysTo(corte);
    // Due on the cut-off date itself gives 0 days and a later due date a negative count; both are
    // not yet overdue.
    if (dias < 1) return 0;
    if (dias <= v.d1) return 1;
    if (dias <= v.d2) return 2;
    if (dias <= v.d3) return 3;
    return 4;
}

// The captions follow the indexes of `ColumnaAntiguedad`. Limits 30, 60 and 90 give "1-30 días",
// "31-60 días", "61-90 días" and "Más de 90 días"; a change to the bounds of one function must be
// made in the other.
std::array<QString, 5> RotulosAntiguedad(const VencimientosAntiguedad& v)
{
    // Fourteen characters plus the three blanks the heading puts between captions make the 17 of
    // the column spacing. A longer caption is returned whole, not cut.
    const auto a14 = [](const QString& t) { return t.rightJustified(14, QLatin1Char(' ')); };
    return {QStringLiteral("Por vencer"), a14(QStringLiteral("1-%1 días").arg(v.d1)),
            a14(QStringLiteral("%1-%2 días").arg(v.d1 + 1).arg(v.d2)),
            a14(QStringLiteral("%1-%2 días").arg(v.d2 + 1).arg(v.d3)),
            a14(QStringLiteral("Más de %1 días").arg(v.d3))};
}

// Prints both formats in one loop. In the summary a row is already a supplier's sum and is printed
// as it comes; in detail a row is an invoice, and the supplier groups are made here from the
// changes of account.
FinReporteSaldos ImprimeSaldosProveedores(const ContextoSesion& ctx, FormatoSaldos formato, const QStringList& niveles,
                                          const QString& titulo)
{
    FinReporteSaldos fin = FinReporteSaldos::Impreso;
    const RecordsetRef rs = FacturasAbiertas(ctx, formato, niveles, titulo, fin);
    if (!rs) return fin;
    const bool resumen = formato == FormatoSaldos::Resumen;
    const QString encabezado =
        resumen ? LineaReporte({{4, 0, QStringLiteral("Proveedor")}, {123, 0, QStringLiteral("Importe")}})
                : LineaReporte({{4, 0, QStringLiteral("Proveedor")},
                               {79, 0, QStringLiteral("Factura")},
                               {88, 0, QStringLiteral("Fecha")},
                               {99, 0, QStringLiteral("Vence")},
                               {123, 0, QStringLiteral("Importe")}});
    EncabezadoReporte(resumen ? QStringLiteral("REPORTE DE RESUMEN DE SALDOS") : QStringLiteral("REPORTE DE SALDOS"),
                     {encabezado.mid(kMargenReporte.size())});
    const QString raya = RayaReporte({116});
    const QString lineaResumen = LineaReporte({{4, 104}});
    const QString lineaDetalle = LineaReporte({{4, 72}, {79, 8}, {88, 10}, {99, 10}, {116}});

    // The names come from the accounting connection, while the rows came from the company one.
    // They are loaded before the loop so that it can look them up while printing.
    NombresContables nombres(ctx.contable);
    PrecargaNombresSaldos(rs, nombres);
    TotalReporte totalGeneral, subtotal;
    int facturas = 0;
    // Empty means that no group is open yet. This differs from an account whose text is empty, so
    // a first row with a null account still opens its group.
    std::optional<QString> anterior;
    // Closes the open group: a subtotal when it has more than one invoice, since with one it would
    // repeat the line above, then a blank line. It does nothing before the first group, and
    // nothing in the summary, where `anterior` is never set.
    const auto cierra = [&] {
        if (!anterior) return;
        if (facturas > 1) {
            gImpresora.ImprimeLinea(raya);
            ImprimeLineaImportes(kTotalSaldos, {QStringLiteral("Total ") + *anterior},
                                 {{kColumnaTotalSaldos, CampoTotalReporte(subtotal.Valor())}});
        }
        subtotal.Reinicia();
        facturas = 0;
        gImpresora.ImprimeLinea(QStringLiteral(" "));
    };
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString cuenta = NuloATexto(rs->Campo(QStringLiteral("CtaProveedor")));
        const QString proveedor = cuenta + QLatin1Char(' ') + nombres.Cuenta(cuenta);
        if (resumen) {
            // A supplier's sum is made by the statement and may lie beyond the money type.
            const std::optional<Moneda> total = ImporteSumadoLeido(rs->Campo(QStringLiteral("Total")));
            ImprimeLineaImportes(lineaResumen, {proveedor}, {{kColumnaTotalSaldos, CampoTotalReporte(total)}});
            totalGeneral.Suma(total);
            continue;
        }
        // Taken before `anterior` is updated, because the line printed below still needs it to
        // show the supplier on the first invoice of the group only.
        const bool primera = cuenta != anterior;
        if (primera) {
            cierra();
            anterior = cuenta;
        }
        const Moneda importe = LeeMoneda(rs->Campo(QStringLiteral("Importe")));
        gImpresora.ImprimeFormato(lineaDetalle,
                                  {primera ? proveedor : QString(), NuloATexto(rs->Campo(QStringLiteral("Factura"))),
                                   FechaReporte(rs->Campo(QStringLiteral("FechaFac"))),
                                   FechaReporte(rs->Campo(QStringLiteral("FechaVen"))), ImporteReporte(importe)});
        subtotal.Suma(importe);
        totalGeneral.Suma(importe);
        ++facturas;
    }
    // The loop closes a group when the next one begins, so the last one has to be closed here,
    // before the grand total.
    cierra();
    gImpresora.ImprimeLinea(raya);
    gImpresora.ModoImpresion(11);
    ImprimeLineaImportes(kTotalSaldos, {QStringLiteral("TOTAL GENERAL")},
                         {{kColumnaTotalSaldos, CampoTotalReporte(totalGeneral.Valor())}});
    gImpresora.ModoImpresion(12);
    // The document is finished before the rows are released. If it was not delivered the result is
    // a failure and the notice about exceeded totals is not shown.
    const bool entregado = gImpresora.TerminaDocumento();
    LiberaRecordsetGlobal();
    if (!entregado) return FinReporteSaldos::Falla;
    AvisaTotalesExcedidos(totalGeneral.Excedido() || subtotal.Excedido(), titulo);
    return FinReporteSaldos::Impreso;
}

FinReporteSaldos ImprimeAntiguedadSaldos(const ContextoSesion& ctx, const QStringList& niveles, const QDate& corte,
                                         const VencimientosAntiguedad& v, const QString& titulo)
{
    // Checked before the statement runs, so refused criteria cost no query and start no document.
    const RevisionAntiguedad revision = RevisaAntiguedad(corte, v);
    if (revision.campo != CampoAntiguedad::Ninguno) {
        Mensaje(revision.mensaje, Icono::Informacion, titulo);
        return FinReporteSaldos::Rechazado;
    }
    FinReporteSaldos fin = FinReporteSaldos::Impreso;
    // The detail format is required even though totals are printed, because the aging needs the
    // dates and amount of the individual invoices.
    const RecordsetRef rs = FacturasAbiertas(ctx, FormatoSaldos::Detalle, niveles, titulo, fin);
    if (!rs) return fin;
    const std::array<QString, 5> rotulos = RotulosAntiguedad(v);
    // A caption wider than its column widens the heading rather than being cut.
    const QString encabezado2 = QStringLiteral("Factura  Fecha      Vence            Por vencer   ") + rotulos[1] +
                                QStringLiteral("   ") + rotulos[2] + QStringLiteral("   ") + rotulos[3] +
                                QStringLiteral("   ") + rotulos[4] + QStringLiteral("            Total");
    EncabezadoReporte(QStringLiteral("REPORTE DE ANTIGÜEDAD DE SALDOS AL ") + TextoRangoFechas(corte, corte),
                     {LineaReporte({{4, 0, QStringLiteral("Proveedor")}}).mid(kMargenReporte.size()), encabezado2});
    const QString raya = RayaReporte({kColumnasAntiguedad[5]}, kAnchoAntiguedad);
    const QString rayas = RayaReporte({35, 52, 69, 86, 103, 120}, kAnchoAntiguedad);
    const QString lineaProveedor = LineaReporte({{4, 118}});
    // The invoice line is written straight into its columns (the same text a template with text
    // fields at these columns prints); one amount a line, the four other columns the same zero,
    // formatted once.
    const QString blanco = LineaEnBlanco();
    const QString cero = CampoImporteReporte({});
    const QString lineaPeriodos = LineaReporte({{4, 30}});

    // Column positions are looked up once here and not by name for each row.
    const int cCuenta = rs->IndiceColumna(QStringLiteral("CtaProveedor"));
    const int cFactura = rs->IndiceColumna(QStringLiteral("Factura"));
    const int cFechaFac = rs->IndiceColumna(QStringLiteral("FechaFac"));
    const int cFechaVen = rs->IndiceColumna(QStringLiteral("FechaVen"));
    const int cImporte = rs->IndiceColumna(QStringLiteral("Importe"));

    NombresContables nombres(ctx.contable);
    PrecargaNombresSaldos(rs, nombres);
    TotalReporte totalGeneral, subtotal;
    // Totals by period across all the suppliers, indexed as `ColumnaAntiguedad` returns. `cierra`
    // resets the subtotal but leaves these alone.
    std::array<TotalReporte, 5> periodos{};
    int facturas = 0;
    std::optional<QString> anterior;
    const auto cierra = [&] {
        if (!anterior) return;
        if (facturas > 1) {
            gImpresora.ImprimeLinea(raya);
            ImprimeLineaImportes(kTotalAntiguedad, {QStringLiteral("Total ") + *anterior},
                                 {{kColumnasAntiguedad[5], CampoTotalReporte(subtotal.Valor())}}, kAnchoAntiguedad);
        }
        subtotal.Reinicia();
        facturas = 0;
        gImpresora.ImprimeLinea(QStringLiteral(" "));
    };
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString cuenta = NuloATexto(rs->Campo(cCuenta));
        // The supplier has a line of its own above its invoices, because the amount columns leave
        // no room for the name beside them. The previous group must be closed first, while
        // `anterior` still holds its account for the subtotal label.
        if (cuenta != anterior) {
            cierra();
            anterior = cuenta;
            gImpresora.ImprimeFormato(lineaProveedor, {cuenta + QLatin1Char(' ') + nombres.Cuenta(cuenta)});
        }
        const QDate fechaFac = NuloAFecha(rs->Campo(cFechaFac));
        const QDate fechaVen = NuloAFecha(rs->Campo(cFechaVen));
        const int columna = ColumnaAntiguedad(fechaVen, fechaFac, corte, v);
        const Moneda importe = LeeMoneda(rs->Campo(cImporte));
        const QString campo = CampoImporteReporte(importe);
        QString linea = blanco;
        ColocaCampo(linea, 4, 8, NuloATexto(rs->Campo(cFactura)));
        ColocaCampo(linea, 13, 10, FechaReporte(fechaFac));
        ColocaCampo(linea, 24, 10, FechaReporte(fechaVen));
        // The amount goes in its period and again in the total. At 45 days with limits 30, 60 and
        // 90 it is written at 69 and 120, with zeros at 35, 52, 86 and 103. What `ColocaImporte`
        // returns is added to the columns that follow: a 2 from the first would put the next ones
        // at 54 and 71.
        for (int i = 0, corrimiento = 0; i < 6; ++i)
            corrimiento += ColocaImporte(linea, kColumnasAntiguedad[i] + corrimiento, kAnchoAntiguedad,
                                         i == columna || i == 5 ? campo : cero);
        gImpresora.ImprimeLinea(linea);
        // One amount feeds the period, the supplier and the grand total, which keeps the five
        // periods adding up to the grand total.
        periodos[size_t(columna)].Suma(importe);
        subtotal.Suma(importe);
        totalGeneral.Suma(importe);
        ++facturas;
    }
    cierra();
    gImpresora.ImprimeLinea(rayas);
    gImpresora.ModoImpresion(11);
    // Gathers the overflow of any period as well as that of the grand total, to give a single
    // notice after the document has been delivered.
    bool excedidos = totalGeneral.Excedido() || subtotal.Excedido();
    for (const TotalReporte& t : periodos) excedidos = excedidos || t.Excedido();
    const auto total = [&](int i) { return CampoTotalReporte(periodos[size_t(i)].Valor()); };
    // The label field ends at 34, just before the first amount column. The five periods come in
    // index order and the grand total takes the sixth column.
    ImprimeLineaImportes(lineaPeriodos, {QStringLiteral("Totales por periodo")},
                         {{kColumnasAntiguedad[0], total(0)},
                          {kColumnasAntiguedad[1], total(1)},
                          {kColumnasAntiguedad[2], total(2)},
                          {kColumnasAntiguedad[3], total(3)},
                          {kColumnasAntiguedad[4], total(4)},
                          {kColumnasAntiguedad[5], CampoTotalReporte(totalGeneral.Valor())}},
                         kAnchoAntiguedad);
    gImpresora.ModoImpresion(12);
    gImpresora.ImprimeLinea(raya);
    gImpresora.ModoImpresion(11);
    ImprimeLineaImportes(kTotalAntiguedad, {QStringLiteral("TOTAL GENERAL")},
                         {{kColumnasAntiguedad[5], CampoTotalReporte(totalGeneral.Valor())}}, kAnchoAntiguedad);
    gImpresora.ModoImpresion(12);
    const bool entregado = gImpresora.TerminaDocumento();
    LiberaRecordsetGlobal();
    if (!entregado) return FinReporteSaldos::Falla;
    AvisaTotalesExcedidos(excedidos, titulo);
    return FinReporteSaldos::Impreso;
}

}  // namespace provexa::reportes_tesoreria
