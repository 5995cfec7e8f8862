/*
 * Checks the folio lists typed by the user, builds the cheque listing's statement for one of three
 * layouts and prints it in a single pass. ImprimeCheques calls the check first and ConsultaCheques
 * next, which also rewrites the two lists in the caller's criteria. The rows come ordered by bank,
 * cheque and document, and the loop opens a new block whenever one of these changes. Joined rows
 * repeat the data of their cheque and document, so the loop must print and add those only once.
 * Amounts are placed after the text of each line, through ImprimeLineaImportes.
 */
#include "treasury/reportes/reporte_cheques.h"

#include <QRegularExpression>
#include <tuple>

#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/reportes/lineas_reportes.h"

namespace provexa::reportes_tesoreria {

namespace {

// The invoices a cheque paid, each under the document of the cheque's detail it belongs to: an
// order's payment request and its processed receipts' invoices, an official receipt's, and the
// prior-year copies (an instalment's receipt under its order). The paid mark names the cheque.
const QString kFacturasDeCheques = QStringLiteral(
    "FacturasCheque AS ("
    "SELECT 1 AS TipoDoc, 0 AS AnioDoc, F.CXP_Folio AS FolioDoc, F.CXP_FolioCheque AS FolioCheque, "
    "F.CXP_Factura AS Factura, F.CXP_FechaFac AS FechaFac, F.CXP_Importe AS ImporteFac, "
    "F.CXP_ClaveDirectorio AS Directorio FROM CXP_DetalleFacturas F "
    "WHERE F.CXP_Tipo = 3 AND F.CXP_Estatus <> 'B' AND F.CXP_FolioCheque > 0"
    " UNION ALL "
    "SELECT 1, 0, E.COC_Folio, F.CXP_FolioCheque, F.CXP_Factura, F.CXP_FechaFac, F.CXP_Importe, "
    "F.CXP_ClaveDirectorio FROM CXP_DetalleFacturas F "
    "INNER JOIN INV_CuerpoEntradaCompra E ON E.EMP_Clave = ? AND E.CEC_ForClave = 1 AND E.CEC_Folio = F.CXP_Folio "
    "WHERE F.CXP_Tipo = 1 AND F.CXP_Estatus <> 'B' AND F.CXP_FolioCheque > 0"
    " UNION ALL "
    "SELECT 2, 0, F.CXP_Folio, F.CXP_FolioCheque, F.CXP_Factura, F.CXP_FechaFac, F.CXP_Importe, "
    "F.CXP_ClaveDirectorio FROM CXP_DetalleFacturas F "
    "WHERE F.CXP_Tipo = 2 AND F.CXP_Estatus <> 'B' AND F.CXP_FolioCheque > 0"
    " UNION ALL "
    "SELECT 3, A.FAC_Anio, A.FAC_FolioDoc, A.FAC_FolioCheque, A.FAC_Factura, A.FAC_FechaFac, A.FAC_Importe, "
    "A.FAC_ClaveDirectorio FROM CXP_ADEFASDetalleFacturas A "
    "WHERE A.FAC_TipoDoc = 1 AND COALESCE(A.FAC_Estatus, '') <> 'B' AND A.FAC_FolioCheque > 0"
    " UNION ALL "
    "SELECT 3, A.FAC_Anio, P.OCP_Folio, A.FAC_FolioCheque, A.FAC_Factura, A.FAC_FechaFac, A.FAC_Importe, "
    "A.FAC_ClaveDirectorio FROM CXP_ADEFASDetalleFacturas A "
    "INNER JOIN CXP_ADEFASOrdenesParcialidades P ON P.OCP_Anio = A.FAC_Anio AND P.OCP_Entrada = A.FAC_FolioDoc "
    "WHERE A.FAC_TipoDoc = 3 AND COALESCE(A.FAC_Estatus, '') <> 'B' AND A.FAC_FolioCheque > 0"
    " UNION ALL "
    "SELECT 4, A.FAC_Anio, A.FAC_FolioDoc, A.FAC_FolioCheque, A.FAC_Factura, A.FAC_FechaFac, A.FAC_Importe, "
    "A.FAC_ClaveDirectorio FROM CXP_ADEFASDetalleFacturas A "
    "WHERE A.FAC_TipoDoc = 2 AND COALESCE(A.FAC_Estatus, '') <> 'B' AND A.FAC_FolioCheque > 0)");

// The summary applies DISTINCT to exactly these columns. A column of the cheque's detail added
// here would bring back several rows for one cheque.
const QString kColumnasCheque = QStringLiteral(
    "C.CHE_Folio, C.CHE_Fecha, C.CHE_CtaBanco, C.CHE_CtaProveedor, C.CHE_TipoPoliza, C.CHE_NoPoliza, "
    "C.CHE_NoCheque, C.CHE_Concepto, C.CHE_Total, C.CHE_Estatus");

// Accepts folios and ranges separated by commas, with blanks around them: "12, 15-20" passes,
// while "12,,15" and "12," fail because each item needs a digit. An empty list is valid and means
// no filter. Only the form is checked, not whether a range runs upwards.
bool ListaFoliosCheques(const QString& lista)
{
    static const QRegularExpression item(QStringLiteral(R"(^\s*\d+\s*(-\s*\d+\s*)?$)"));
    if (lista.trimmed().isEmpty()) return true;
    for (const QString& i : lista.split(QLatin1Char(',')))
        if (!item.match(i).hasMatch()) return false;
    return true;
}

// An amount of a row, blank when it has none.
QString ImporteCheques(const QVariant& v)
{
    // A missing amount prints as blanks, which keeps it apart from a real zero, printed as 0.00.
    if (v.isNull()) return QString(14, QLatin1Char(' '));
    return CampoImporteReporte(LeeMoneda(v));
}

// A whole number of a row in a picture of `ancho` "#", blank when it has none or it is 0.
QVariant EnteroCheques(const QVariant& v) { return v.isNull() ? QVariant(0) : QVariant(NuloALargo(v)); }

}  // namespace

// Blanks and lower case are accepted. An unknown code gives an empty text, so the status column
// prints blank instead of stopping the report.
QString EstatusCheque(const QString& estatus)
{
    const QString e = estatus.trimmed().toUpper();
    if (e == QLatin1String("G")) return QStringLiteral("GENERADO");
    if (e == QLatin1String("C")) return QStringLiteral("EN CAJA");
    if (e == QLatin1String("E")) return QStringLiteral("ENTREGADO");
    if (e == QLatin1String("B")) return QStringLiteral("CANCELADO");
    return {};
}

// The texts come from the payment module's own table of document types; a code it does not have
// prints blank.
QString TipoDocumentoCheque(int tipo)
{
    const auto t = pagos::TipoDocumentoDeCodigo(tipo);
    return t ? t->texto : QString();
}

// Returns the message of the first list that fails, orders before receipts, or nothing when both
// can be used.
std::optional<QString> RevisaListasCheques(const CriteriosCheques& c)
{
    if (!ListaFoliosCheques(c.ordenes)) return textos::kListaOrdenes;
    if (!ListaFoliosCheques(c.recibos)) return textos::kListaRecibos;
    return std::nullopt;
}

// Besides returning the statement, this replaces the order and receipt lists in the criteria with
// the text CondicionLista gives back, so the caller sees them changed. The given day stands in for
// a missing end date.
CondicionSQL ConsultaCheques(int empresa, CriteriosCheques& c, const QDate& hoy)
{
    const QDate minima(1900, 1, 1);
    const QDate inicial = c.inicial.isValid() && c.inicial >= minima ? c.inicial : minima;
    // The end is turned into an exclusive limit below: an end of 31 March is compared as earlier
    // than 1 April at 00:00, so a cheque of that last afternoon is included.
    const QDate final_ = c.final_.isValid() && c.final_ >= minima ? c.final_ : hoy;
    // Whole days: a cheque dated with an hour still belongs to its day.
    CondicionSQL where(QStringLiteral("C.CHE_Fecha >= ? AND C.CHE_Fecha < ?"),
                       {inicial.startOfDay(), final_.addDays(1).startOfDay()});
    where.Y(CondicionNivelesProveedor(c.nivelesProveedor, QStringLiteral("C.CHE_CtaProveedor")));
    where.Y(CondicionNivelesProveedor(c.nivelesBanco, QStringLiteral("C.CHE_CtaBanco")));
    // Both lists filter the same column, as orders and receipts are numbered separately; the
    // document type added to each one below tells order 7 from receipt 7.
    CondicionSQL ordenes, recibos;
    c.ordenes = CondicionLista(ordenes, QStringLiteral("D.CHD_FolioDoc"), c.ordenes, false);
    c.recibos = CondicionLista(recibos, QStringLiteral("D.CHD_FolioDoc"), c.recibos, false);
    // Joined with OR because a detail row has a single type: asking for an order list and a
    // receipt list with AND would match no row.
    QStringList documentos;
    QVariantList valoresDocumentos;
    if (!ordenes.Vacia()) {
        documentos << QStringLiteral("(") + ordenes.texto + QStringLiteral(" AND D.CHD_Tipo = 1)");
        // Added right after its text, so the bound values keep the order of the question marks.
        valoresDocumentos << ordenes.valores;
    }
    if (!recibos.Vacia()) {
        documentos << QStringLiteral("(") + recibos.texto + QStringLiteral(" AND D.CHD_Tipo = 2)");
        valoresDocumentos << recibos.valores;
    }
    if (!documentos.isEmpty())
        where.Y(CondicionSQL(QStringLiteral("(") + documentos.join(QStringLiteral(" OR ")) + QStringLiteral(")"),
                             valoresDocumentos));

    QString sql;
    QVariantList valores;
    // The inner join leaves out a cheque without detail rows in all three layouts. The document
    // lists also act on these rows, so the detailed layouts show only the documents that were
    // asked for, while the cheque's own total stays whole.
    const QString desde = QStringLiteral(" FROM CXP_Cheques C INNER JOIN CXP_ChequesDet D ON C.CHE_Folio = D.CHD_Folio");
    switch (c.formato) {
    case FormatoCheques::Resumen:
        // The join gives one row per document; DISTINCT reduces them to one per cheque. The
        // columns of the ORDER BY must stay among those selected, as DISTINCT requires.
        sql = QStringLiteral("SELECT DISTINCT ") + kColumnasCheque + desde + QStringLiteral(" WHERE ") + where.texto +
              QStringLiteral(" ORDER BY C.CHE_CtaBanco, C.CHE_Folio, C.CHE_Fecha");
        break;
    case FormatoCheques::Detalle:
        sql = QStringLiteral("SELECT ") + kColumnasCheque +
              QStringLiteral(", D.CHD_Tipo, D.CHD_Anio, D.CHD_FolioDoc, D.CHD_Nombre, D.CHD_Importe") + desde +
              QStringLiteral(" WHERE ") + where.texto +
              QStringLiteral(" ORDER BY C.CHE_CtaBanco, C.CHE_Folio, C.CHE_Fecha, D.CHD_Tipo, D.CHD_FolioDoc, D.CHD_Anio");
        break;
    case FormatoCheques::Facturas:
        // The left join keeps a document without invoices, with its invoice columns null. A
        // document with three invoices comes back as three rows that repeat its name and amount.
        // The year is part of the match: the invoice list gives 0 for types 1 and 2, so their
        // detail rows must carry 0 as well.
        sql = QStringLiteral("WITH ") + kFacturasDeCheques + QStringLiteral(" SELECT ") + kColumnasCheque +
              QStringLiteral(", D.CHD_Tipo, D.CHD_Anio, D.CHD_FolioDoc, D.CHD_Nombre, D.CHD_Importe, "
                             "F.Factura, F.FechaFac, F.ImporteFac, F.Directorio") +
              desde +
              QStringLiteral(" LEFT JOIN FacturasCheque F ON F.FolioCheque = D.CHD_Folio AND F.TipoDoc = D.CHD_Tipo "
                             "AND F.AnioDoc = D.CHD_Anio AND F.FolioDoc = D.CHD_FolioDoc") +
              QStringLiteral(" WHERE ") + where.texto +
              QStringLiteral(" ORDER BY C.CHE_CtaBanco, C.CHE_Folio, C.CHE_Fecha, D.CHD_Tipo, D.CHD_FolioDoc, "
                             "D.CHD_Anio, F.FechaFac, F.Factura");
        // The company's placeholder is in the WITH clause, ahead of the WHERE, so its value has to
        // be bound first. The other layouts have no such placeholder.
        valores << empresa;
        break;
    }
    valores << where.valores;
    return CondicionSQL(sql, valores);
}

FinReporteCheques ImprimeCheques(const ContextoSesion& ctx, CriteriosCheques& c, const QString& titulo)
{
    // Stops before the database or the printer is touched, with the criteria still as typed.
    if (const auto rechazo = RevisaListasCheques(c)) {
        Mensaje(*rechazo, Icono::Informacion, titulo);
        return FinReporteCheques::Rechazado;
    }
    const CondicionSQL q = ConsultaCheques(ctx.claveEmpresa, c);
    LiberaRecordsetGlobal();
    const RecordsetRef rs = EjecutaSP(ctx.empresa, false, q.texto, q.valores);
    if (!rs) return FinReporteCheques::Falla;
    // Settled before EncabezadoReporte opens the document, so nothing has to be undone on the
    // printer. It also guarantees the loop at least one row, which the closing steps count on.
    if (rs->EOF_()) {
        LiberaRecordsetGlobal();
        Mensaje(textos::kSinCheques, Icono::Critico, titulo);
        return FinReporteCheques::SinDatos;
    }

    const bool detalle = c.formato != FormatoCheques::Resumen;
    const bool facturas = c.formato == FormatoCheques::Facturas;
    // LineaReporte returns its line with the margin and EncabezadoReporte adds a margin of its
    // own, so it is cut off here; otherwise the headings would stand three columns to the right of
    // their data.
    QStringList encabezados{LineaReporte({{4, 0, QStringLiteral("Folio")},
                                          {12, 0, QStringLiteral("Fecha")},
                                          {24, 0, QStringLiteral("Tipo Poliza")},
                                          {37, 0, QStringLiteral("Cheque")},
                                          {44, 0, QStringLiteral("Concepto")},
                                          {112, 0, QStringLiteral("Total")},
                                          {121, 0, QStringLiteral("Estatus")}})
                                .mid(kMargenReporte.size())};
    if (detalle)
        encabezados << LineaReporte({{16, 0, QStringLiteral("Tipo")},
                                     {35, 0, QStringLiteral("Folio")},
                                     {44, 0, QStringLiteral("Concepto")},
                                     {121, 0, QStringLiteral("Total")}})
                           .mid(kMargenReporte.size());
    if (facturas)
        encabezados << LineaReporte({{16, 0, QStringLiteral("Factura")},
                                     {32, 0, QStringLiteral("Fecha")},
                                     {52, 0, QStringLiteral("Importe")},
                                     {61, 0, QStringLiteral("Proveedor")}})
                           .mid(kMargenReporte.size());
    EncabezadoReporte(facturas  ? QStringLiteral("REPORTE DE CHEQUES CON DETALLE DE FACTURAS")
                      : detalle ? QStringLiteral("REPORTE DE CHEQUES CON DETALLE")
                                : QStringLiteral("REPORTE DE CHEQUES"),
                      encabezados);
    const QString lineaBanco = LineaReporte({{4, 132}});
    // Seven fields for the seven values passed below. The gap between the concept, which ends at
    // column 94, and the status at column 121 is where the total is written.
    const QString lineaCheque = LineaReporte({{4, 0, QStringLiteral("######")},
                                              {12, 11},
                                              {25, 2},
                                              {30, 0, QStringLiteral("#####")},
                                              {37, 0, QStringLiteral("######")},
                                              {44, 51},
                                              {121, 15}});
    // The amounts are written into their columns afterwards (ImprimeLineaImportes), whole.
    constexpr int kColumnaTotalCheque = 103, kColumnaImporteDocumento = 112, kColumnaImporteFactura = 45;
    // Columns 112 to 125 are left free for the document's amount; on the invoice line, 45 to 58
    // are.
    const QString lineaDocumento = LineaReporte({{16, 15}, {32, 0, QStringLiteral("########")}, {44, 60}});
    const QString lineaFactura = LineaReporte({{16, 15}, {32, 12}, {61, 75}});
    const QString raya = RayaReporte({103});
    // The label ends at column 101, so one blank is left before the total at 103.
    const QString lineaTotal = LineaReporte({{78, 24}});

    NombresContables nombres(ctx.contable);
    TotalReporte totalGeneral, subtotal;
    // Counts the rows read for the bank, not its cheques: one cheque with two documents counts as
    // two in the detailed layouts.
    int filasBanco = 0;
    std::optional<QString> banco;
    std::optional<int> cheque;
    // The last document printed of the cheque; a flag beside it rather than an optional, which
    // the optimiser takes for read before it is set.
    std::tuple<int, int, int> documento{};
    // Cleared at each new cheque. Two cheques in a row may pay the same document, and without this
    // the second would not print it.
    bool hayDocumento = false;
    // Prints the bank's subtotal when it had more than one row, then clears the sum and the count
    // for the next bank. It reads the current bank's key, so it must run before that key is
    // replaced; a count above 1 guarantees there is one.
    const auto cierraBanco = [&] {
        if (filasBanco > 1) {
            gImpresora.ImprimeLinea(raya);
            ImprimeLineaImportes(lineaTotal, {QStringLiteral("Total ") + *banco},
                                 {{kColumnaTotalCheque, CampoTotalReporte(subtotal.Valor())}});
        }
        subtotal.Reinicia();
        filasBanco = 0;
        gImpresora.ImprimeLinea(QStringLiteral(" "));
    };
    for (; !rs->EOF_(); rs->MoveNext()) {
        const auto campo = [&](const char* n) { return rs->Campo(QString::fromLatin1(n)); };
        const QString cuentaBanco = NuloATexto(campo("CHE_CtaBanco"));
        const int folio = int(NuloALargo(campo("CHE_Folio")));
        // An empty optional differs from any text, so the first row always opens a bank, even one
        // with an empty key.
        const bool nuevoBanco = cuentaBanco != banco;
        if (nuevoBanco) {
            // The first bank has none before it to close.
            if (banco) cierraBanco();
            banco = cuentaBanco;
            gImpresora.ModoImpresion(11);
            gImpresora.ImprimeFormato(lineaBanco, {cuentaBanco + QLatin1Char(' ') + nombres.Cuenta(cuentaBanco)});
            gImpresora.ModoImpresion(12);
        }
        // A change of bank always opens a cheque as well, whatever the folio says.
        const bool nuevoCheque = nuevoBanco || folio != cheque;
        if (nuevoCheque) {
            // Separates a cheque from the detail of the one before; the first under a bank heading
            // follows it directly.
            if (detalle && !nuevoBanco) gImpresora.ImprimeLinea(QStringLiteral(" "));
            ImprimeLineaImportes(lineaCheque,
                                 {folio, FechaReporte(campo("CHE_Fecha")), NuloATexto(campo("CHE_TipoPoliza")),
                                  EnteroCheques(campo("CHE_NoPoliza")), EnteroCheques(campo("CHE_NoCheque")),
                                  NuloATexto(campo("CHE_Concepto")), EstatusCheque(NuloATexto(campo("CHE_Estatus")))},
                                 {{kColumnaTotalCheque, ImporteCheques(campo("CHE_Total"))}});
            // Added when the cheque opens and not on every row: a cheque of 500 that comes back as
            // three rows adds 500 to each total, not 1500.
            const Moneda total = LeeMoneda(campo("CHE_Total"));
            subtotal.Suma(total);
            totalGeneral.Suma(total);
            cheque = folio;
            hayDocumento = false;
        }
        ++filasBanco;
        // The summary's statement has no document columns, so its rows must go no further.
        if (!detalle) continue;
        const int tipo = int(NuloALargo(campo("CHD_Tipo")));
        // Type, folio and year together identify a document; the folio alone may repeat between
        // types or years. The folio is in second place, which is where the line below takes it
        // from.
        const std::tuple<int, int, int> doc{tipo, int(NuloALargo(campo("CHD_FolioDoc"))),
                                            int(NuloALargo(campo("CHD_Anio")))};
        // In the layout without invoices each row is a document and prints. With invoices the
        // document prints only when it differs from the last one, and its further rows add just
        // their invoice lines.
        if (!facturas || !hayDocumento || doc != documento)
            ImprimeLineaImportes(lineaDocumento,
                                 {TipoDocumentoCheque(tipo), std::get<1>(doc), NuloATexto(campo("CHD_Nombre"))},
                                 {{kColumnaImporteDocumento, ImporteCheques(campo("CHD_Importe"))}});
        documento = doc;
        hayDocumento = true;
        // The layout is tested first because only its statement selects the invoice columns. A
        // null invoice here is a document the left join found no invoice for.
        if (facturas && !campo("Factura").isNull())
            ImprimeLineaImportes(lineaFactura,
                                 {NuloATexto(campo("Factura")), FechaReporte(campo("FechaFac")),
                                  campo("Directorio").isNull() ? QString()
                                                               : nombres.Directorio(long(NuloALargo(campo("Directorio"))))},
                                 {{kColumnaImporteFactura, ImporteCheques(campo("ImporteFac"))}});
    }
    // The last bank has no change after it, so it is closed here; at least one row was read, so
    // there is a bank to close.
    cierraBanco();
    gImpresora.ImprimeLinea(raya);
    // Mode 11 covers the grand total alone, and 12 is set again before the document ends, as is
    // done around each bank heading.
    gImpresora.ModoImpresion(11);
    ImprimeLineaImportes(lineaTotal, {QStringLiteral("TOTAL GENERAL")},
                         {{kColumnaTotalCheque, CampoTotalReporte(totalGeneral.Valor())}});
    gImpresora.ModoImpresion(12);
    const bool entregado = gImpresora.TerminaDocumento();
    LiberaRecordsetGlobal();
    if (!entregado) return FinReporteCheques::Falla;
    // Told only once the document is out. The subtotal keeps its mark through every reset, so a
    // bank that overflowed early is reported even if the last one did not.
    AvisaTotalesExcedidos(totalGeneral.Excedido() || subtotal.Excedido(), titulo);
    return FinReporteCheques::Impreso;
}

}  // namespace provexa::reportes_tesoreria
