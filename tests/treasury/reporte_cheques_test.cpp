// The cheque report: its three variants grouped by bank with subtotals only for banks of more
// than one row, each cheque's total counted once, the invoices under the document whose paid
// mark names the cheque, and the bank, supplier, date and document filters.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QRadioButton>
#include <QTest>

#include "../budget/base_reportes.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/forms/frm_reportes_tesoreria.h"
#include "treasury/reportes/reporte_cheques.h"
#include "treasury/reportes/reportes_saldos.h"

namespace provexa::pruebas {
namespace {

namespace rt = reportes_tesoreria;

// Handed to each direct ImprimeCheques call and compared with the title of the notices it shows,
// so the caller's title must reach those dialogs unchanged.
const QString kTituloCheques = QStringLiteral("Reporte de cheques");

// Seeds four cheques, the documents they pay and the invoices behind those documents. The tests
// either run the report's statement and compare folios, through Folios, or print and compare the
// text lines of the PDF. The expected figures are sums over these rows, so a new March cheque here
// changes the totals in several tests.
class ReporteCheques : public PruebaReportes {
protected:
    void SetUp() override
    {
        // The base set-up goes first because the inserts below need the connections it prepares.
        PruebaReportes::SetUp();
        // A skip or a fatal assertion inside the base SetUp leaves just that function, so it has
        // to be checked here before any insert is tried.
        if (IsSkipped() || HasFatalFailure()) return;
        // The account gets a long name because the bank heading prints it after the number. The
        // other bank, 1102 02 001, is given none here and its heading is expected to be the number
        // alone.
        EjecutaContable(QStringLiteral(
            "UPDATE CUENTAS SET CNOMLARGO = 'BANCO DEL NORTE CTA 1' WHERE CCTAS = '1102 01 001'"));
        // Key 5 is the CXP_ClaveDirectorio of the CXP_DetalleFacturas rows below, which is how
        // JUAN PEREZ comes to end their printed lines.
        EjecutaContable(QStringLiteral("INSERT INTO Directorio (DIR_CVE, DIR_NOM) VALUES (5, 'JUAN PEREZ')"));
        // Cheques 1 and 2 share a bank and add up to 1,750.50; cheque 3 is the other bank's one
        // March cheque, 85.10, for a grand total of 1,835.60. Cheque 4 lies in April, to show that
        // the date range cuts. The statuses G, B and E print as GENERADO, CANCELADO and ENTREGADO.
        struct Cheque {
            int folio;
            QDate fecha;
            const char *banco, *proveedor, *concepto, *total, *estatus;
        } const cheques[] = {
            {1, QDate(2026, 3, 5), "1102 01 001", "2101 01 001", "PAGO PAPELERA", "1500.50", "G"},
            {2, QDate(2026, 3, 6), "1102 01 001", "2101 02 005", "PAGO FERRETERIA", "250", "B"},
            {3, QDate(2026, 3, 7), "1102 02 001", "2101 01 777", "PAGO RECIBO", "85.10", "E"},
            {4, QDate(2026, 4, 10), "1102 02 001", "2101 01 777", "FUERA DE PERIODO", "9", "G"},
        };
        // Policy and cheque numbers derive from the folio: cheque 1 gets policy 11 and number 101,
        // which keeps the three apart in a printed line. Amounts are bound as text, so no
        // floating-point value comes in between.
        for (const Cheque& c : cheques)
            Inserta(QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, CHE_NoPoliza, "
                                   "CHE_CtaBanco, CHE_NoCheque, CHE_CtaProveedor, CHE_Concepto, CHE_Total, CHE_Estatus) "
                                   "VALUES (?, ?, 'E', ?, ?, ?, ?, ?, ?, ?)"),
                    {c.folio, c.fecha.startOfDay(), 10 + c.folio, QString::fromLatin1(c.banco), 100 + c.folio,
                     QString::fromLatin1(c.proveedor), QString::fromLatin1(c.concepto), QString::fromLatin1(c.total),
                     QString::fromLatin1(c.estatus)});
        // Cheques 1 and 3 pay two documents each, 1,000.25 + 500.25 and 75.10 + 10, so joining the
        // documents repeats those cheques and a total added per row would come out too high.
        // Receipt 20 hangs under both cheque 1 and cheque 2, which tests that invoices follow the
        // cheque that paid them. Types 1, 2 and 4 print as Orden de Compra, Recibo Oficial and RO
        // Ant.
        struct Documento {
            int cheque, tipo, anio, folio;
            const char *nombre, *importe;
        } const documentos[] = {
            {1, 1, 0, 3, "PAPELERA", "1000.25"}, {1, 2, 0, 20, "JUAN PEREZ", "500.25"},
            {2, 2, 0, 20, "JUAN PEREZ", "250"},  {3, 2, 0, 21, "SIN FACTURAS", "75.10"},
            {3, 4, 2025, 7, "ANTERIOR", "10"},   {4, 1, 0, 3, "PAPELERA", "9"},
        };
        // The document's folio is stored twice, as text in CHD_Referencia and as a number in
        // CHD_FolioDoc.
        for (const Documento& d : documentos)
            Inserta(QStringLiteral("INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia, "
                                   "CHD_FolioDoc, CHD_Nombre, CHD_Importe) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {d.cheque, d.tipo, d.anio, QString::number(d.folio), d.folio, QString::fromLatin1(d.nombre),
                     QString::fromLatin1(d.importe)});
        // Order 3 was paid through the invoices of its receipt 40; a receipt of another format
        // shares the folio of an order receipt.
        Inserta(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                               "PRO_Clave, COC_Folio, CEC_Estatus) VALUES (?, 1, 40, ?, 7, 3, 'A')"),
                {gEmpClave, QDate(2026, 3, 1).startOfDay()});
        // The three R invoices add up to the 500.25 of receipt 20. R-2 and R-3 carry the same date
        // and amount, so a report that merged equal rows would lose one. E-1 hangs from type 1,
        // folio 40, the receipt of order 3, and not from the order's own folio.
        struct Factura {
            int tipo, folio;
            const char *factura, *importe;
            int cheque;
        } const facturas[] = {
            {2, 20, "R-1", "100.05", 1}, {2, 20, "R-2", "200.10", 1}, {2, 20, "R-3", "200.10", 1},
            {1, 40, "E-1", "1000.25", 1},
            // Another document sharing the order's folio, and an unpaid invoice of the receipt.
            {2, 3, "AJENA", "1", 1},     {2, 21, "ABIERTA", "1", 0},
        };
        // A cheque of 0 stands for an unpaid invoice: it stores CXP_Pagado 0 along with
        // CXP_FolioCheque 0.
        for (const Factura& f : facturas)
            Inserta(QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_FechaFac, "
                                   "CXP_Importe, CXP_ClaveDirectorio, CXP_Pagado, CXP_FolioCheque) "
                                   "VALUES (?, ?, ?, ?, ?, 5, ?, ?)"),
                    {f.tipo, f.folio, QString::fromLatin1(f.factura), QDate(2026, 2, 27).startOfDay(),
                     QString::fromLatin1(f.importe), f.cheque > 0 ? 1 : 0, f.cheque});
        // This invoice of an earlier year sits in its own table and is matched by year as well as
        // folio: 2025 and 7 are those of cheque 3's type 4 document, though FAC_TipoDoc here is 2.
        Inserta(QStringLiteral("INSERT INTO CXP_ADEFASDetalleFacturas (FAC_Anio, FAC_FolioDoc, FAC_TipoDoc, FAC_Factura, "
                               "FAC_FechaFac, FAC_Importe, FAC_Pagado, FAC_FolioCheque) VALUES (2025, 7, 2, 'ADF-1', ?, 10, 1, 3)"),
                {QDate(2025, 12, 1).startOfDay()});
    }

    // Base criteria for the tests: the whole of March 2026, which takes cheques 1 to 3 and leaves
    // out cheque 4. It returns a fresh value, so a test can add filters without carrying over
    // earlier ones.
    rt::CriteriosCheques Marzo(rt::FormatoCheques formato) const
    {
        rt::CriteriosCheques c;
        c.formato = formato;
        c.inicial = QDate(2026, 3, 1);
        c.final_ = QDate(2026, 3, 31);
        return c;
    }

    // The folios of the cheques the summary selects.
    QList<int> Folios(rt::CriteriosCheques c)
    {
        // The fixed third argument takes the place of today, so an open final date gives the same
        // cheques whatever day the test runs. The criteria came in by value, and a list rewritten
        // by this call changes the copy, not the caller's.
        const CondicionSQL q = rt::ConsultaCheques(gEmpClave, c, QDate(2026, 12, 31));
        // A failed statement is recorded as a test failure without stopping, and the loop's own
        // check on rs then yields an empty list. Folios are not made unique, so a cheque selected
        // twice would show as a repeat.
        const sql::RecordsetRef rs = con->Ejecuta(q.texto, q.valores);
        EXPECT_TRUE(rs) << q.texto.toStdString();
        QList<int> r;
        for (; rs && !rs->EOF_(); rs->MoveNext()) r << rs->Campo(QStringLiteral("CHE_Folio")).toInt();
        return r;
    }
};

// Bank one has two rows and gets a subtotal; bank two has one and goes straight from its row to
// the grand total.
TEST_P(ReporteCheques, ResumenPorBancoConTotalUnaVezPorCheque)
{
    rt::CriteriosCheques c = Marzo(rt::FormatoCheques::Resumen);
    // The assertion is fatal because the lines read next come from the document this call prints.
    ASSERT_EQ(rt::ImprimeCheques(ContextoSesion(con, contable, gEmpClave), c, kTituloCheques), rt::FinReporteCheques::Impreso);
    const QStringList l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("REPORTE DE CHEQUES"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Folio Fecha Tipo Poliza Cheque Concepto Total Estatus"))) << Texto(l);
    // The lines are joined before comparing, so the check covers their order and that nothing
    // stands between them, such as a subtotal for the second bank. The total adds up as 1,500.50 +
    // 250.00 + 85.10 = 1,835.60.
    EXPECT_TRUE(l.join('\n').contains(QStringLiteral(
        "1102 01 001 BANCO DEL NORTE CTA 1\n"
        "1 05/03/2026 E 11 101 PAGO PAPELERA 1,500.50 GENERADO\n"
        "2 06/03/2026 E 12 102 PAGO FERRETERIA 250.00 CANCELADO\n"
        "--------------\n"
        "Total 1102 01 001 1,750.50\n"
        "1102 02 001\n"
        "3 07/03/2026 E 13 103 PAGO RECIBO 85.10 ENTREGADO\n"
        "--------------\n"
        "TOTAL GENERAL 1,835.60")))
        << Texto(l);
    // Cheque 4 is dated 10 April, after the final date.
    EXPECT_FALSE(l.join('\n').contains(QStringLiteral("FUERA DE PERIODO"))) << Texto(l);
}

// Ten cheques of one bank at the largest amount their column holds: that bank's subtotal and the
// grand total lie beyond the money type and print blank, never wrapped round; the other bank's
// subtotal prints, and the printout ends with the notice.
TEST_P(ReporteCheques, TotalesQueExcedenElTipoEnBlanco)
{
    // The ten amounts alone add up to 999,999,999,999,990, and cheque 3 of the same bank adds its
    // 85.10.
    for (int folio = 10; folio < 20; ++folio) {
        Inserta(QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, CHE_NoPoliza, "
                               "CHE_CtaBanco, CHE_NoCheque, CHE_CtaProveedor, CHE_Concepto, CHE_Total, CHE_Estatus) "
                               "VALUES (?, ?, 'E', 1, '1102 02 001', ?, '2101 01 777', 'GRANDE', ?, 'G')"),
                {folio, QDate(2026, 3, 8).startOfDay(), folio, QStringLiteral("99999999999999")});
        // One document per cheque keeps each of the ten at a single row.
        Inserta(QStringLiteral("INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia, "
                               "CHD_FolioDoc, CHD_Nombre, CHD_Importe) VALUES (?, 2, 0, '21', 21, 'GRANDE', ?)"),
                {folio, QStringLiteral("99999999999999")});
    }
    rt::CriteriosCheques c = Marzo(rt::FormatoCheques::Resumen);
    ASSERT_EQ(rt::ImprimeCheques(ContextoSesion(con, contable, gEmpClave), c, kTituloCheques), rt::FinReporteCheques::Impreso);
    const QStringList l = LineasPdf();
    // The overflow in one bank must not spoil another: bank one still adds 1,500.50 + 250.00.
    EXPECT_TRUE(l.contains(QStringLiteral("Total 1102 01 001 1,750.50"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("10 08/03/2026 E 1 10 GRANDE 99,999,999,999,999.00 GENERADO"))) << Texto(l);
    // On a QStringList, contains compares whole lines, so this passes just when nothing follows
    // the account number, that is, when the amount is blank. The same holds for TOTAL GENERAL
    // below.
    EXPECT_TRUE(l.contains(QStringLiteral("Total 1102 02 001"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL GENERAL"))) << Texto(l);
    // Two totals were left blank, yet one notice is expected for the whole printout.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, rt::kTotalesExcedidos);
    EXPECT_EQ(dialogos.mostrados[0].titulo, kTituloCheques);
}

// A cheque, its document and its invoice at a municipality's sizes, wider than the pictures:
// each prints whole, with the subtotal and the grand total.
TEST_P(ReporteCheques, LasCifrasGrandesSeImprimenEnteras)
{
    // The cheque's total differs on purpose from its document's 68,433,090.25, so the expected
    // totals tell which of the two amounts is added.
    Inserta(QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, CHE_NoPoliza, CHE_CtaBanco, "
                           "CHE_NoCheque, CHE_CtaProveedor, CHE_Concepto, CHE_Total, CHE_Estatus) "
                           "VALUES (30, ?, 'E', 1, '1102 02 001', 30, '2101 01 777', 'GRANDE', '1234567890.12', 'G')"),
            {QDate(2026, 3, 9).startOfDay()});
    Inserta(QStringLiteral("INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia, CHD_FolioDoc, "
                           "CHD_Nombre, CHD_Importe) VALUES (30, 2, 0, '22', 22, 'GRANDE', '68433090.25')"));
    // Type 2 and folio 22 tie the invoice to the document, and the paid mark with cheque 30 to the
    // cheque; all of them are needed for it to print under this receipt.
    Inserta(QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_FechaFac, CXP_Importe, "
                           "CXP_ClaveDirectorio, CXP_Pagado, CXP_FolioCheque) VALUES (2, 22, 'R-9', ?, '68433090.25', 5, 1, 30)"),
            {QDate(2026, 2, 27).startOfDay()});
    rt::CriteriosCheques c = Marzo(rt::FormatoCheques::Facturas);
    ASSERT_EQ(rt::ImprimeCheques(ContextoSesion(con, contable, gEmpClave), c, kTituloCheques), rt::FinReporteCheques::Impreso);
    const QStringList l = LineasPdf();
    // The subtotal is 1,234,567,890.12 + 85.10 from cheque 3, and the grand total adds bank one's
    // 1,750.50. Both use the cheque's total, not the amounts of its documents.
    for (const char* linea : {"30 09/03/2026 E 1 30 GRANDE 1,234,567,890.12 GENERADO", "Recibo Oficial 22 GRANDE 68,433,090.25",
                              "R-9 27/02/2026 68,433,090.25 JUAN PEREZ", "Total 1102 02 001 1,234,567,975.22",
                              "TOTAL GENERAL 1,234,569,725.72"})
        EXPECT_TRUE(l.contains(QString::fromUtf8(linea))) << linea << "\n" << Texto(l);
    // No cheque, document or invoice inserted for this test has a percent sign, so one in the text
    // would not come from their data.
    EXPECT_FALSE(l.join('\n').contains(QLatin1Char('%'))) << Texto(l);
}

// Prints the same three cheques twice, first with their documents and then with the invoices too.
// Each layout joins more rows to a cheque, and the totals must stay those of the summary.
TEST_P(ReporteCheques, DetalleYFacturasBajoSuDocumento)
{
    rt::CriteriosCheques c = Marzo(rt::FormatoCheques::Detalle);
    ASSERT_EQ(rt::ImprimeCheques(ContextoSesion(con, contable, gEmpClave), c, kTituloCheques), rt::FinReporteCheques::Impreso);
    QStringList l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("REPORTE DE CHEQUES CON DETALLE"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Tipo Folio Concepto Total"))) << Texto(l);
    // The start of cheque 2 closes the expected text, which proves that cheque 1 has these two
    // documents and no other line.
    EXPECT_TRUE(l.join('\n').contains(QStringLiteral(
        "1 05/03/2026 E 11 101 PAGO PAPELERA 1,500.50 GENERADO\n"
        "Orden de Compra 3 PAPELERA 1,000.25\n"
        "Recibo Oficial 20 JUAN PEREZ 500.25\n"
        "2 06/03/2026")))
        << Texto(l);
    // The type 4 document of cheque 3, paid from an earlier year.
    EXPECT_TRUE(l.contains(QStringLiteral("RO Ant. 7 ANTERIOR 10.00"))) << Texto(l);
    // Bank two holds one cheque of two documents: two rows, so its subtotal prints.
    EXPECT_TRUE(l.contains(QStringLiteral("Total 1102 02 001 85.10"))) << Texto(l);
    // Adding once per document row would give 3,421.20, since cheques 1 and 3 have two documents
    // each; counting each cheque once gives 1,835.60.
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL GENERAL 1,835.60"))) << Texto(l);

    // Criteria start afresh, and the lines must be read again after this second print.
    c = Marzo(rt::FormatoCheques::Facturas);
    ASSERT_EQ(rt::ImprimeCheques(ContextoSesion(con, contable, gEmpClave), c, kTituloCheques), rt::FinReporteCheques::Impreso);
    l = LineasPdf();
    const QString t = l.join('\n');
    EXPECT_TRUE(l.contains(QStringLiteral("REPORTE DE CHEQUES CON DETALLE DE FACTURAS"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Factura Fecha Importe Proveedor"))) << Texto(l);
    // E-1 reaches order 3 through receipt 40, whose COC_Folio is 3. The amounts under each
    // document match its own: 1,000.25 for the order and 100.05 + 200.10 + 200.10 = 500.25 for the
    // receipt.
    EXPECT_TRUE(t.contains(QStringLiteral("Orden de Compra 3 PAPELERA 1,000.25\n"
                                          "E-1 27/02/2026 1,000.25 JUAN PEREZ\n"
                                          "Recibo Oficial 20 JUAN PEREZ 500.25\n"
                                          "R-1 27/02/2026 100.05 JUAN PEREZ\n"
                                          "R-2 27/02/2026 200.10 JUAN PEREZ\n"
                                          "R-3 27/02/2026 200.10 JUAN PEREZ\n")))
        << Texto(l);
    // The cancelled cheque's receipt prints its line without the invoices the other cheque paid.
    EXPECT_TRUE(t.contains(QStringLiteral("CANCELADO\nRecibo Oficial 20 JUAN PEREZ 250.00\n--------------"))) << Texto(l);
    // Receipt 21 has an invoice, but it is unpaid, so its line is followed directly by the next
    // document. The earlier year's invoice prints under its own receipt.
    EXPECT_TRUE(t.contains(QStringLiteral("Recibo Oficial 21 SIN FACTURAS 75.10\nRO Ant. 7 ANTERIOR 10.00\n"
                                          "ADF-1 01/12/2025 10.00")))
        << Texto(l);
    // AJENA was paid by cheque 1 and shares folio 3 with its order, but its type is 2: matching by
    // folio and cheque alone would let it in.
    EXPECT_FALSE(t.contains(QStringLiteral("AJENA"))) << Texto(l);
    EXPECT_FALSE(t.contains(QStringLiteral("ABIERTA"))) << Texto(l);
    // Cheque 1 now spans four invoices and still counts once.
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL GENERAL 1,835.60"))) << Texto(l);
}

// Adds one filter at a time to the March criteria and compares the folios chosen, then prints once
// to see that a document list also limits the lines under a cheque.
TEST_P(ReporteCheques, FiltrosDeBancoProveedorFechasYDocumentos)
{
    using F = rt::FormatoCheques;
    rt::CriteriosCheques c = Marzo(F::Resumen);
    // A range typed backwards is read as 3 to 5. Cheque 4 pays order 3 as well, but its April date
    // keeps it out.
    c.ordenes = QStringLiteral("5-3,8");
    EXPECT_EQ(Folios(c), (QList<int>{1}));
    // Called directly because Folios works on a copy; here the caller's own list must come back in
    // order, "5-3,8" as "3-5,8".
    rt::ConsultaCheques(gEmpClave, c);
    EXPECT_EQ(c.ordenes, QStringLiteral("3-5,8"));
    // Orders and receipts add to each other: cheque 1 enters by order 3 and cheque 3 by receipt
    // 21. Asking for both at once would choose none.
    c.recibos = QStringLiteral("21");
    EXPECT_EQ(Folios(c), (QList<int>{1, 3}));
    // With no order list, the receipts decide alone. Receipt 20 brings in cheque 2 too, although
    // it is cancelled.
    c.ordenes.clear();
    c.recibos = QStringLiteral("20");
    EXPECT_EQ(Folios(c), (QList<int>{1, 2}));

    c = Marzo(F::Resumen);
    // An empty level places no condition, so this asks for 02 at the second level whatever the
    // first one is: 2101 02 005, the supplier of cheque 2.
    c.nivelesProveedor = {QString(), QStringLiteral("02")};
    EXPECT_EQ(Folios(c), (QList<int>{2}));
    // The supplier levels are emptied before trying the bank's, otherwise both filters would apply
    // and leave nothing.
    c.nivelesProveedor = {};
    c.nivelesBanco = {QString(), QStringLiteral("02")};
    EXPECT_EQ(Folios(c), (QList<int>{3}));
    // Empty dates: from 01/01/1900 to today.
    c = Marzo(F::Resumen);
    // Cheque 4 comes in because the upper limit is the 31 December that Folios passes.
    c.inicial = c.final_ = QDate();
    EXPECT_EQ(Folios(c), (QList<int>{1, 2, 3, 4}));

    // With an order list, only the matching documents under each cheque.
    c = Marzo(F::Detalle);
    c.ordenes = QStringLiteral("3");
    ASSERT_EQ(rt::ImprimeCheques(ContextoSesion(con, contable, gEmpClave), c, kTituloCheques), rt::FinReporteCheques::Impreso);
    const QString t = LineasPdf().join('\n');
    EXPECT_TRUE(t.contains(QStringLiteral("Orden de Compra 3"))) << t.toStdString();
    // Cheque 1 also pays receipt 20, which must be left out even though its cheque is printed.
    EXPECT_FALSE(t.contains(QStringLiteral("Recibo Oficial"))) << t.toStdString();
}

// Two ways to end without a document: a list that cannot be read, and criteria that no cheque
// meets. They return different results and show different messages.
TEST_P(ReporteCheques, ListasRechazadasYSinDatos)
{
    // The expected message tells which of the two lists was refused. The last case is a range
    // without its end.
    struct Caso {
        const char *ordenes, *recibos;
        QString mensaje;
    } const casos[] = {
        {"1) OR (1=1", "", rt::textos::kListaOrdenes},
        {"", "20;DROP", rt::textos::kListaRecibos},
        {"3-", "", rt::textos::kListaOrdenes},
    };
    for (const Caso& k : casos) {
        // Emptied on each turn so that the count of one below refers to this case alone.
        dialogos.mostrados.clear();
        rt::CriteriosCheques c = Marzo(rt::FormatoCheques::Resumen);
        c.ordenes = QString::fromLatin1(k.ordenes);
        c.recibos = QString::fromLatin1(k.recibos);
        EXPECT_EQ(rt::ImprimeCheques(ContextoSesion(con, contable, gEmpClave), c, kTituloCheques), rt::FinReporteCheques::Rechazado) << k.ordenes;
        EXPECT_FALSE(HayDocumento());
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_EQ(dialogos.mostrados[0].texto, k.mensaje);
    }
    dialogos.mostrados.clear();
    rt::CriteriosCheques c = Marzo(rt::FormatoCheques::Facturas);
    // No seeded bank account starts with 9999, so the criteria are valid and the result is empty.
    c.nivelesBanco = {QStringLiteral("9999")};
    EXPECT_EQ(rt::ImprimeCheques(ContextoSesion(con, contable, gEmpClave), c, kTituloCheques), rt::FinReporteCheques::SinDatos);
    EXPECT_FALSE(HayDocumento());
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, rt::textos::kSinCheques);
    EXPECT_EQ(dialogos.mostrados[0].titulo, kTituloCheques);
}

// The three windows: their boxes from the account mask, what a print reads from them, the
// refusals before anything is read, and the lists rewritten as the report read them.
TEST_P(ReporteCheques, VentanasDeChequesSaldosYAntiguedad)
{
    RegistraFormasTesoreria();
    // The cast gives null if the name opens another class of window, and the fatal check that
    // follows stops the test before it is used.
    auto* f = qobject_cast<rt::frmReporteCheques*>(
        AbreForma(QStringLiteral("frmReporteCheques"), QStringLiteral("REPCHEQUES"), {}, Presentacion::Propia));
    ASSERT_TRUE(f);
    f->resize(1366, 768);
    f->show();
    QApplication::processEvents();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Reporte de cheques"));
    EXPECT_TRUE(f->optResumen->isChecked());
    ASSERT_EQ(f->sTxtCuenta.size(), 3);
    ASSERT_EQ(f->txtBanco.size(), 3);
    EXPECT_EQ(f->txtFechaINI->Text().toDate(), QDate::currentDate());
    // A picture is saved only when the variable names a folder, so an ordinary run writes none.
    if (const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS"); !carpeta.isEmpty())
        f->grab().save(carpeta + QStringLiteral("/frmReporteCheques.png"));

    // The boxes start at today, so the March dates must be typed to reach the seeded cheques.
    f->txtFechaINI->setText(QDate(2026, 3, 1));
    f->txtFechaFIN->setText(QDate(2026, 3, 31));
    f->txtOrdenCompra->setText(QStringLiteral("1) OR (1=1"));
    f->btnImprimir->click();
    EXPECT_FALSE(HayDocumento());
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, rt::textos::kListaOrdenes);
    // A refused list stays as typed, for the user to correct it.
    EXPECT_EQ(f->txtOrdenCompra->CurrentText(), QStringLiteral("1) OR (1=1"));

    // The same window prints after a refusal; the report's rewritten list is then put back in the
    // box, and the printing flag must be down.
    f->txtOrdenCompra->setText(QStringLiteral("5-3,8"));
    f->optDetalle->setChecked(true);
    f->btnImprimir->click();
    EXPECT_FALSE(f->Imprimiendo);
    EXPECT_EQ(f->txtOrdenCompra->CurrentText(), QStringLiteral("3-5,8"));
    QString t = LineasPdf().join('\n');
    // The line break after DETALLE matters: without it the longer heading of the invoices layout
    // would match as well.
    EXPECT_TRUE(t.contains(QStringLiteral("REPORTE DE CHEQUES CON DETALLE\n"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Orden de Compra 3 PAPELERA 1,000.25"))) << t.toStdString();
    f->close();

    // An open invoice of official receipt 21.
    Inserta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_CuentaProv) VALUES (21, '2101 01 777')"));
    // The receipt just inserted gives the unpaid invoice ABIERTA its supplier account, 2101 01
    // 777, which the balance line prints before the invoice.
    auto* s = qobject_cast<rt::frmReporteSaldos*>(
        AbreForma(QStringLiteral("frmReporteSaldos"), QStringLiteral("RESUMENSALDOS"), {}, Presentacion::Propia));
    ASSERT_TRUE(s);
    ASSERT_EQ(s->sTxtCuenta.size(), 3);
    if (const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS"); !carpeta.isEmpty()) {
        s->show();
        QApplication::processEvents();
        s->grab().save(carpeta + QStringLiteral("/frmReporteSaldos.png"));
    }
    s->optDetalle->setChecked(true);
    s->btnImprimir->click();
    t = LineasPdf().join('\n');
    EXPECT_TRUE(t.contains(QStringLiteral("REPORTE DE SALDOS\n"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("2101 01 777 ABIERTA 27/02/2026 1.00"))) << t.toStdString();
    s->close();

    // The refusal from the cheque window is still recorded, and the count below expects one
    // message.
    dialogos.mostrados.clear();
    auto* a = qobject_cast<rt::frmReporteAntiguedad*>(
        AbreForma(QStringLiteral("frmReporteAntiguedad"), QStringLiteral("ANTISALDOS"), {}, Presentacion::Propia));
    ASSERT_TRUE(a);
    ASSERT_EQ(a->txtVencimientos.size(), 3);
    EXPECT_EQ(a->txtVencimientos[2]->CurrentText(), QStringLiteral("90"));
    if (const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS"); !carpeta.isEmpty()) {
        a->show();
        QApplication::processEvents();
        a->grab().save(carpeta + QStringLiteral("/frmReporteAntiguedad.png"));
    }
    // An empty threshold reads 0 and meets its check.
    a->txtVencimientos[1]->setText(QString());
    a->btnImprimir->click();
    EXPECT_FALSE(HayDocumento());
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, rt::textos::kAntiguedadPrimeroSegundo);
    // With the second threshold back at 60 the print goes through. The invoice of 27 February is
    // 32 days old on 31 March, and its 1.00 falls in the third amount of the row and again in the
    // last.
    a->txtVencimientos[1]->setText(QStringLiteral("60"));
    a->txtFecha->setText(QDate(2026, 3, 31));
    a->btnImprimir->click();
    t = LineasPdf().join('\n');
    EXPECT_TRUE(t.contains(QStringLiteral("REPORTE DE ANTIGÜEDAD DE SALDOS AL 31 de Marzo de 2026"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("ABIERTA 27/02/2026 0.00 0.00 1.00 0.00 0.00 1.00"))) << t.toStdString();
    a->close();
}

// Parameterised tests do not run until their suite is instantiated, so without this line none of
// the tests above would execute.
PROVEXA_INSTANCIA_MOTORES(ReporteCheques);

}  // namespace
}  // namespace provexa::pruebas
