// The purchase-order reports on each engine: orders by account and cost centre (level filters,
// grouping, the user's cost centres), orders not released, deliveries of partly received
// orders, and the query of the orders-by-date report.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "budget/base_reportes.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "purchasing/entradas_parciales_ordenes.h"
#include "purchasing/ordenes_cuenta_ccosto.h"
#include "purchasing/ordenes_no_liberadas.h"
#include "purchasing/ordenes_por_fecha.h"
#include "requests/base_compras.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;

namespace {

// Reference day of this suite. Periods are built from it with addDays, but the expected printouts
// spell the dates out (10/Mar/2026, 10/03/2026, receipts from 11/03/2026), so moving it means
// changing those texts too.
const QDate kDia(2026, 3, 10);
// 1 January 1900 at midnight in the release date stands for "not released". It is the default of
// Orden, and the not-released report must list orders that hold it and leave out order 22, which
// has a real date.
const QDateTime kSinLiberar(QDate(1900, 1, 1), QTime(0, 0));

// Fixture for the order reports. Orden and Renglon build their rows on Fila; the tests then either
// read a query's rows through Columna or print a report and compare the lines read back from it,
// which Etiquetas reduces to group headings and totals.
class ReportesOrdenesBD : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it has to
        // be asked for here before the inserts below use the connection.
        if (IsSkipped() || HasFatalFailure()) return;
        // A process-wide list. With this value, and the check by account and cost centre not
        // switched on, the reports are expected to show lines of differing cost centres; one test
        // narrows it to a single centre.
        gCCostosUsuario = {QStringLiteral("00")};
        // Department 0 holds the direction's own name, which the orders-by-date query returns as
        // DYD_NombreDD.
        Fila(QStringLiteral("GEN_DirecDepa"), {{QStringLiteral("DYD_ClaveDire"), 1},
                                                {QStringLiteral("DYD_ClaveDepa"), 0},
                                                {QStringLiteral("DYD_NombreDD"), QStringLiteral("OBRAS PUBLICAS")}});
        // Direction 2 gets a department row and none for department 0, so an order of direction 2
        // finds no name. Order 46 relies on this.
        Fila(QStringLiteral("GEN_DirecDepa"), {{QStringLiteral("DYD_ClaveDire"), 2},
                                                {QStringLiteral("DYD_ClaveDepa"), 5},
                                                {QStringLiteral("DYD_NombreDD"), QStringLiteral("SOLO DEPARTAMENTO")}});
    }
    void TearDown() override
    {
        // Emptied because the list outlives the fixture object and would otherwise carry one
        // test's cost centres into the next.
        gCCostosUsuario.clear();
        PruebaReportes::TearDown();
    }

    void Fila(const QString& tabla, const ValoresFila& valores)
    {
        // EXPECT rather than ASSERT: a failed insert is reported with its table and the first
        // connection error, and the test goes on. The isEmpty check keeps first() from being
        // called on an empty error list.
        EXPECT_TRUE(InsertaFilaDePrueba(*con, tabla, valores, relleno_))
            << tabla.toStdString() << ": "
            << (con->Errors().isEmpty() ? std::string() : con->Errors().first().descripcion.toStdString());
    }

    // An order of its own request (of the major account given) elaborated at 10:30 of the day.
    void Orden(int folio, const QDate& fecha, const char* estatus = "", const QDateTime& liberada = kSinLiberar,
               int cuentaMayor = 5100, int direccion = 1, bool conSolicitud = true)
    {
        // The request's key is 9000 plus the folio, and the order row below carries that key in
        // either case. With conSolicitud false, order 5 points to request 9005, which does not
        // exist.
        if (conSolicitud)
            Fila(QStringLiteral("COM_SolicMaterialC"),
                 {{QStringLiteral("SMSC_Consecutivo"), 9000 + folio}, {QStringLiteral("SMSC_CuentaMayor"), cuentaMayor}});
        // The time of day matters: an order at 10:30 of the last day is found only if the period
        // covers that day to its end, not just its midnight. Supplier 7 is fixed, which is why the
        // expected lines show PAPELERA DEL NORTE.
        Fila(QStringLiteral("COM_OrdenCOMPRA"), {{QStringLiteral("SMSC_FolioORC"), folio},
                                                  {QStringLiteral("SMSC_Consecutivo"), 9000 + folio},
                                                  {QStringLiteral("ORDC_FechaELAB"), QDateTime(fecha, QTime(10, 30))},
                                                  {QStringLiteral("PRO_Clave"), 7},
                                                  {QStringLiteral("DYD_ClaveDire"), direccion},
                                                  {QStringLiteral("ORDC_EstatusC"), QString::fromLatin1(estatus)},
                                                  {QStringLiteral("ORDC_FechaLib"), liberada}});
    }

    void Renglon(int folio, int renglon, const QString& cuenta, const QString& ccosto, const char* cantidad,
                 const char* importe, const char* impuesto, const QString& descripcion = QStringLiteral("PAPEL"))
    {
        // The line total is amount plus tax, rounded to two decimals when it is written: 100.10
        // and 16.02 give 116.12. A double still holds the largest amount used here,
        // 99999999999999, exactly.
        const double total = QString::fromLatin1(importe).toDouble() + QString::fromLatin1(impuesto).toDouble();
        // Quantity, amount and tax go in as the text given, so only the total passes through a
        // double.
        Fila(QStringLiteral("COM_OrdenCOMPRAD"), {{QStringLiteral("SMSC_FolioORC"), folio},
                                                   {QStringLiteral("ORDC_Renglon"), renglon},
                                                   {QStringLiteral("PRD_Codigo"), QStringLiteral("P1")},
                                                   {QStringLiteral("SMSD_Descripcion"), descripcion},
                                                   {QStringLiteral("SMSD_Cuenta"), cuenta},
                                                   {QStringLiteral("SMSD_CCostos"), ccosto},
                                                   {QStringLiteral("ORDC_Cantidad"), QString::fromLatin1(cantidad)},
                                                   {QStringLiteral("ORDC_Importe"), QString::fromLatin1(importe)},
                                                   {QStringLiteral("ORDC_Impuesto"), QString::fromLatin1(impuesto)},
                                                   {QStringLiteral("ORDC_Total"), QString::number(total, 'f', 2)}});
    }

    // One column of a statement's rows, in their order.
    QStringList Columna(const CondicionSQL& consulta, const QString& columna)
    {
        QStringList r;
        // The statement runs with its own bound values, so a test sees the rows the query selects
        // without any printing in between.
        const RecordsetRef rs = EjecutaSP(con, false, consulta.texto, consulta.valores);
        EXPECT_TRUE(rs) << consulta.texto.toStdString();
        // The test of rs in the condition makes a failed statement give an empty list after the
        // failure above, instead of a null dereference. Values are trimmed so that padding in a
        // column does not affect the comparison.
        for (; rs && !rs->EOF_(); rs->MoveNext()) r << NuloATexto(rs->Campo(columna)).trimmed();
        return r;
    }

    // The lines of a printout that start with one of the prefixes, cut after the first number
    // that follows the label (the quantity or amount of a total).
    QStringList Etiquetas(const QStringList& lineas)
    {
        QStringList r;
        for (const QString& l : lineas) {
            if (l.startsWith(QStringLiteral("Total "))) {
                // Position of the first digit, or the length of the line when it has none. The
                // search for a space then finds nothing, and left(-1) returns the whole line, so a
                // total printed blank is kept as it is.
                const qsizetype n = std::distance(l.begin(), std::find_if(l.begin(), l.end(), [](QChar c) { return c.isDigit(); }));
                // "Total Cuenta 5.000 100.10 16.02 116.12" becomes "Total Cuenta 5.000": the cut
                // is at the first space after the first digit.
                r << l.left(l.indexOf(QLatin1Char(' '), n));
            } else if (l.startsWith(QStringLiteral("CENTRO DE COSTO :")) || l.startsWith(QStringLiteral("CUENTA :"))) {
                // Group headings are kept whole. Lines that are neither a heading nor a total,
                // such as the order lines, are dropped, so the result shows just the sequence of
                // groups.
                r << l;
            }
        }
        return r;
    }

    // GoogleTest builds a new fixture object for each test, so this starts again at 100 every
    // time.
    int relleno_ = 100;
};

// --- Orders by account and cost centre ---

TEST_P(ReportesOrdenesBD, CuentaCCostoFiltraPorNivelesYPeriodo)
{
    const QString cc = QStringLiteral("01 02 03");
    Orden(1, kDia);
    // Each description repeats the first level of its account, so the expected lists below read as
    // accounts. The lines are entered out of account order, which makes the comparison check the
    // sorting as well.
    Renglon(1, 1, QStringLiteral("0012 01 001"), cc, "1", "10", "0", QStringLiteral("A12"));
    Renglon(1, 2, QStringLiteral("0001 01 001"), cc, "1", "10", "0", QStringLiteral("A01"));
    Renglon(1, 3, QStringLiteral("0002 01 001"), cc, "1", "10", "0", QStringLiteral("A02"));
    // The one line of this test at cost centre 01 02 04. Sorted by account it falls between A02
    // and A05; sorted by cost centre it would come last.
    Renglon(1, 4, QStringLiteral("0004 01 001"), QStringLiteral("01 02 04"), "1", "10", "0", QStringLiteral("A04"));
    Orden(2, kDia.addDays(1));  // the end day, whole
    Renglon(2, 1, QStringLiteral("0005 01 001"), cc, "1", "10", "0", QStringLiteral("A05"));
    Renglon(2, 2, QStringLiteral("0006 01 001"), cc, "1", "10", "0", QStringLiteral("A06"));
    Orden(3, kDia, "C");  // cancelled
    // Account 0012 matches the second case below, so nothing but the status can keep this line
    // out. Orders 4 and 5 use the same account, leaving the date and the request as their sole
    // reasons.
    Renglon(3, 1, QStringLiteral("0012 01 001"), cc, "1", "10", "0", QStringLiteral("CANCELADA"));
    Orden(4, kDia.addDays(2));  // after the period
    Renglon(4, 1, QStringLiteral("0012 01 001"), cc, "1", "10", "0", QStringLiteral("FUERA"));
    Orden(5, kDia, "", kSinLiberar, 5100, 1, false);  // without its request
    Renglon(5, 1, QStringLiteral("0012 01 001"), cc, "1", "10", "0", QStringLiteral("SINSOLICITUD"));

    // Each list holds one filter per level, by position: an empty text leaves its level open, a
    // missing entry does too, and a filter may mix single values and ranges with commas.
    const struct {
        QStringList cuenta, ccosto;
        QStringList descripciones;
    } casos[] = {
        {{}, {}, {"A01", "A02", "A04", "A05", "A06", "A12"}},
        {{"0012"}, {}, {"A12"}},
        {{"0001,0003-0005"}, {}, {"A01", "A04", "A05"}},
        {{"", "01", "001"}, {"", "", "04"}, {"A04"}},
        {{"0001-0006"}, {"01", "02", "03"}, {"A01", "A02", "A05", "A06"}},
    };
    // Traced for "0001,0003-0005": 0001 matches alone, 0004 and 0005 fall in the range, 0002, 0006
    // and 0012 do not, giving A01, A04, A05. In the fourth case all accounts share 01 001, so the
    // third cost-centre level, 04, decides and leaves A04.
    for (const auto& c : casos) {
        // The period ends on the day of order 2, so A05 and A06 also check that the end day counts
        // in full. The last field false asks for account order.
        const FiltroOrdenesCuentaCCosto f{kDia, kDia.addDays(1), c.cuenta, c.ccosto, false};
        EXPECT_EQ(Columna(ConsultaOrdenesCuentaCCosto(f), QStringLiteral("SMSD_Descripcion")), c.descripciones)
            << c.cuenta.join(QLatin1Char('|')).toStdString() << " / " << c.ccosto.join(QLatin1Char('|')).toStdString();
    }
    // No start: from 1900; no end: nothing.
    EXPECT_EQ(Columna(ConsultaOrdenesCuentaCCosto({QDate(), kDia, {QStringLiteral("0012")}, {}, false}),
                      QStringLiteral("SMSD_Descripcion")),
              QStringList{QStringLiteral("A12")});
    EXPECT_TRUE(Columna(ConsultaOrdenesCuentaCCosto({kDia, QDate(), {}, {}, false}), QStringLiteral("SMSD_Descripcion")).isEmpty());
}

// The same three lines are printed in both group orders. By account they run A/03, A/04, B/03, so
// cost centre 01 02 03 comes up twice; by cost centre they run A/03, B/03, A/04, and it is closed
// once.
TEST_P(ReportesOrdenesBD, CuentaCCostoAgrupaYTotalizaSegunElOrden)
{
    const QString ctaA = QStringLiteral("0012 01 001"), ctaB = QStringLiteral("0013 01 001");
    const QString cc3 = QStringLiteral("01 02 03"), cc4 = QStringLiteral("01 02 04");
    Orden(1, kDia);
    Renglon(1, 1, ctaA, cc3, "5", "100.10", "16.02");
    // Quantity 1 is the special case here: both expected lists show account 0013 with its heading
    // and no "Total Cuenta" line, while its quantity still enters the other totals.
    Renglon(1, 2, ctaB, cc3, "1", "0.20", "0.03");
    Orden(2, kDia);
    Renglon(2, 1, ctaA, cc4, "2", "10", "1.60");

    const struct {
        bool porCCosto;
        QStringList esperado;
    } casos[] = {
        // Account first: the cost-centre total at every change of cost centre within an account;
        // the second cost centre of the same account starts without an account header, and the
        // account sums restart there.
        {false,
         {"CENTRO DE COSTO :01 02 03", "CUENTA :0012 01 001", "Total Cuenta 5.000", "Total CENTRO DE COSTO 5.000",
          "CENTRO DE COSTO :01 02 04", "Total Cuenta 2.000", "Total CENTRO DE COSTO 2.000", "CENTRO DE COSTO :01 02 03",
          "CUENTA :0013 01 001", "Total CENTRO DE COSTO 1.000", "Total GENERAL 8.000"}},
        // Cost centre first: each closed once; quantity 1 gets no account total.
        {true,
         {"CENTRO DE COSTO :01 02 03", "CUENTA :0012 01 001", "Total Cuenta 5.000", "CUENTA :0013 01 001",
          "Total CENTRO DE COSTO 6.000", "CENTRO DE COSTO :01 02 04", "CUENTA :0012 01 001", "Total Cuenta 2.000",
          "Total CENTRO DE COSTO 2.000", "Total GENERAL 8.000"}},
    };
    for (const auto& c : casos) {
        // ASSERT, because the lines below are read from the printed document and mean nothing if
        // the report did not print.
        ASSERT_EQ(ImprimeOrdenesCuentaCCosto(con, {kDia, kDia, {}, {}, c.porCCosto}), FinReporteOrdenes::Impreso);
        const QStringList lineas = LineasPdf();
        // Compares the full sequence, so a heading or total that is repeated, lost or out of place
        // fails even if its figures are right.
        EXPECT_EQ(Etiquetas(lineas), c.esperado) << Texto(lineas);
        const QString todo = lineas.join(QLatin1Char('\n'));
        EXPECT_TRUE(todo.contains(QStringLiteral("RELACION DE ORD. COMPRA X CUENTA/C. DE COSTO del 10 de Marzo de 2026")))
            << Texto(lineas);
        // The detail line does not depend on the grouping, so the same text is expected in both
        // orders.
        EXPECT_TRUE(todo.contains(QStringLiteral("1 10/Mar/2026 PAPELERA DEL NORTE PAPEL 5.000 100.10 16.02 116.12")))
            << Texto(lineas);
        // The general total is also the same for both orders: quantity 5 + 1 + 2 = 8, amount
        // 100.10 + 0.20 + 10 = 110.30, tax 16.02 + 0.03 + 1.60 = 17.65, and together 127.95.
        EXPECT_TRUE(todo.contains(QStringLiteral("Total GENERAL 8.000 110.30 17.65 127.95"))) << Texto(lineas);
    }

    // Checked by account and cost centre: only the user's cost centres, a single one included.
    Parametros().EMP_PttosValidarCuentayCCosto = true;
    // Order 2 has the only line at this cost centre, so the general quantity drops from 8.000 to
    // 2.000.
    gCCostosUsuario = {cc4};
    ASSERT_EQ(ImprimeOrdenesCuentaCCosto(con, {kDia, kDia, {}, {}, false}), FinReporteOrdenes::Impreso);
    const QStringList lineas = LineasPdf();
    EXPECT_EQ(Etiquetas(lineas), (QStringList{"CENTRO DE COSTO :01 02 04", "CUENTA :0012 01 001", "Total Cuenta 2.000",
                                              "Total CENTRO DE COSTO 2.000", "Total GENERAL 2.000"}))
        << Texto(lineas);

    // Nothing in the period.
    dialogos.Limpia();
    EXPECT_EQ(ImprimeOrdenesCuentaCCosto(con, {kDia.addDays(5), kDia.addDays(6), {}, {}, false}), FinReporteOrdenes::SinDatos);
    // Comparing the whole list of messages also checks that the user is told just once.
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("No se encontraron coincidencias para mostrar")});
    EXPECT_FALSE(HayDocumento());
}

// --- Orders not released ---

TEST_P(ReportesOrdenesBD, NoLiberadasSinLiberadasCanceladasNiSinRenglones)
{
    const QString cc = QStringLiteral("01 02 03"), cta = QStringLiteral("0012 01 001");
    Orden(21, kDia.addDays(1));  // elaborated on the end date
    Renglon(21, 1, cta, cc, "1", "100.10", "16.02");
    // The report prints one line per order, so both lines are added up: 116.12 + 58.00 = 174.12.
    Renglon(21, 2, cta, cc, "1", "50", "8");
    Orden(22, kDia, "", QDateTime(kDia.addDays(2), QTime(9, 0)));  // released
    // The orders that must stay out have amounts of their own (999, 888, 777), so a wrong total
    // shows which one slipped in.
    Renglon(22, 1, cta, cc, "1", "999", "0");
    Orden(23, kDia, "C");  // cancelled
    Renglon(23, 1, cta, cc, "1", "888", "0");
    Orden(24, kDia);  // no lines
    Orden(25, kDia.addDays(2));  // after the end
    Renglon(25, 1, cta, cc, "1", "777", "0");
    Orden(26, kDia);
    // 0.10 and 0.20 have no exact binary form; the expected 0.30 holds because the total is stored
    // rounded to two decimals.
    Renglon(26, 1, cta, cc, "1", "0.10", "0.20");

    ASSERT_EQ(ImprimeOrdenesNoLiberadas(con, kDia, kDia.addDays(1)), FinReporteOrdenes::Impreso);
    const QStringList cuerpo = Cuerpo();
    // 174.12 + 0.30 = 174.42. Order 24 has neither a line nor a zero amount here, so an order
    // without lines is left out altogether.
    EXPECT_EQ(cuerpo, (QStringList{"21 11/03/2026 PAPELERA DEL NORTE 174.12", "26 10/03/2026 PAPELERA DEL NORTE 0.30",
                                   "--------------", "TOTAL GENERAL 174.42"}))
        << Texto(cuerpo);

    // Messages pile up across prints within a test, so they are cleared to compare only those of
    // the next call.
    dialogos.Limpia();
    EXPECT_EQ(ImprimeOrdenesNoLiberadas(con, QDate(2025, 1, 1), QDate(2025, 1, 31)), FinReporteOrdenes::SinDatos);
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::textos::kSinInformacion});
    EXPECT_FALSE(HayDocumento());
}

// --- Deliveries of partly received orders ---

TEST_P(ReportesOrdenesBD, EntradasParcialesTotalSoloConVariasEntregas)
{
    // Neither order gets lines: this report takes its figures from the deliveries and the receipts
    // they refer to.
    Orden(31, kDia);
    Orden(32, kDia);
    // Receipt 501 is dated one day after kDia, 502 two days and so on, so each printed line has a
    // date that tells its receipt apart.
    for (int folio : {501, 502, 503, 504})
        Fila(QStringLiteral("INV_CuerpoEntradaCompra"),
             {{QStringLiteral("EMP_Clave"), 1}, {QStringLiteral("CEC_ForClave"), 1}, {QStringLiteral("CEC_Folio"), folio}, {QStringLiteral("CEC_Fecha"), QDateTime(kDia.addDays(folio - 500), QTime())}});
    // Links a numbered delivery of an order to a receipt folio. The receipt row is not created
    // here, so a delivery can refer to a folio that has none.
    const auto Entrega = [&](int orden, int numero, int entrada, const char* total) {
        Fila(QStringLiteral("COM_OrdenCompraParcialidades"), {{QStringLiteral("OCP_Folio"), orden},
                                                              {QStringLiteral("OCP_Parcialidad"), numero},
                                                              {QStringLiteral("OCP_Entrada"), entrada},
                                                              {QStringLiteral("OCP_Total"), QString::fromLatin1(total)}});
    };
    Entrega(31, 1, 501, "10.00");
    Entrega(32, 1, 502, "0.10");
    Entrega(32, 2, 503, "0.20");
    Entrega(32, 3, 504, "100.00");
    // 599 is not among the receipts inserted above. The 5000.00 must appear neither as a line nor
    // in a total.
    Entrega(32, 4, 599, "5000.00");  // its receipt is missing

    // Order number 0 asks for all orders; a folio, as in the later calls, restricts the report to
    // that order.
    ASSERT_EQ(ImprimeEntradasParciales(con, 0), FinReporteOrdenes::Impreso);
    QStringList cuerpo = Cuerpo();
    // Order 31 has one delivery and gets no total of its own. Order 32 has three with a receipt:
    // 0.10 + 0.20 + 100.00 = 100.30, and with the 10.00 of order 31 the general total is 110.30.
    EXPECT_EQ(cuerpo, (QStringList{"31 1 10/03/2026 PAPELERA DEL NORTE 501 11/03/2026 10.00",
                                   "32 1 10/03/2026 PAPELERA DEL NORTE 502 12/03/2026 0.10",
                                   "32 2 10/03/2026 PAPELERA DEL NORTE 503 13/03/2026 0.20",
                                   "32 3 10/03/2026 PAPELERA DEL NORTE 504 14/03/2026 100.00", "--------------",
                                   "Total de Entradas 100.30", "--------------", "TOTAL GENERAL 110.30"}))
        << Texto(cuerpo);

    ASSERT_EQ(ImprimeEntradasParciales(con, 31), FinReporteOrdenes::Impreso);
    cuerpo = Cuerpo();
    EXPECT_EQ(cuerpo, (QStringList{"31 1 10/03/2026 PAPELERA DEL NORTE 501 11/03/2026 10.00", "--------------",
                                   "TOTAL GENERAL 10.00"}))
        << Texto(cuerpo);

    dialogos.Limpia();
    // There is no order 77, so the report must end with its message.
    EXPECT_EQ(ImprimeEntradasParciales(con, 77), FinReporteOrdenes::SinDatos);
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::textos::kSinInformacion});
}

// --- Sums past the money type ---

// Ten lines at about the column's largest amount sum past the money type. Every figure that
// sum enters (an order's sum made by the statement, a group or general total) prints blank,
// never wrapped round or short of a line, the figures it does not enter print as ever, and the
// user is told once.
TEST_P(ReportesOrdenesBD, UnaSumaQueNoCabeSeImprimeEnBlancoYSeAvisaUnaVez)
{
    const QString cc = QStringLiteral("01 02 03"), cta = QStringLiteral("0012 01 001");
    Orden(51, kDia);
    // Each amount fits its column, but the ten add up to 999,999,999,999,990, which the money type
    // cannot hold.
    for (int r = 1; r <= 10; ++r) Renglon(51, r, cta, cc, "1", "99999999999999", "0");
    Orden(52, kDia);
    // A small order beside the large one: its own 1.00 must still print in the not-released
    // report, while the general total it belongs to goes blank.
    Renglon(52, 1, cta, cc, "1", "1.00", "0");
    Fila(QStringLiteral("INV_CuerpoEntradaCompra"), {{QStringLiteral("EMP_Clave"), 1},
                                                     {QStringLiteral("CEC_ForClave"), 1},
                                                     {QStringLiteral("CEC_Folio"), 601},
                                                     {QStringLiteral("CEC_Fecha"), QDateTime(kDia, QTime())}});
    // All ten deliveries share receipt 601, since the receipt only has to exist for a delivery to
    // be listed.
    for (int n = 1; n <= 10; ++n)
        Fila(QStringLiteral("COM_OrdenCompraParcialidades"), {{QStringLiteral("OCP_Folio"), 51},
                                                              {QStringLiteral("OCP_Parcialidad"), n},
                                                              {QStringLiteral("OCP_Entrada"), 601},
                                                              {QStringLiteral("OCP_Total"), QStringLiteral("99999999999999")}});
    const struct {
        const char* reporte;
        // The three reports take different arguments; wrapping each in a function without
        // parameters lets one loop run them all.
        std::function<FinReporteOrdenes()> imprime;
        QStringList lineas;  // whole lines of the body that must be there (the tax sums fit)
    } casos[] = {
        {"not released",
         [this] { return ImprimeOrdenesNoLiberadas(con, kDia, kDia); },
         {"51 10/03/2026 PAPELERA DEL NORTE", "52 10/03/2026 PAPELERA DEL NORTE 1.00", "TOTAL GENERAL"}},
        {"by account and cost centre",
         [this] { return ImprimeOrdenesCuentaCCosto(con, {kDia, kDia, {}, {}, false}); },
         {"Total Cuenta 11.000 .00", "Total CENTRO DE COSTO 11.000 .00", "Total GENERAL 11.000 .00"}},
        {"partial receipts",
         [this] { return ImprimeEntradasParciales(con, 51); },
         {"51 10 10/03/2026 PAPELERA DEL NORTE 601 10/03/2026 99,999,999,999,999.00", "Total de Entradas",
          "TOTAL GENERAL"}},
    };
    // In the report by account both orders share account and cost centre, so the quantity is 10 +
    // 1 = 11.000 and the tax .00, with the amount and the total left blank: "Total Cuenta 11.000
    // .00".
    for (const auto& c : casos) {
        SCOPED_TRACE(c.reporte);
        // Cleared for each report, because each one has to give the notice once by itself.
        dialogos.Limpia();
        ASSERT_EQ(c.imprime(), FinReporteOrdenes::Impreso);
        const QStringList cuerpo = Cuerpo();
        // The list's contains compares entire lines, so "TOTAL GENERAL" matches only if no figure
        // follows it. That is how a blank amount is checked.
        for (const QString& l : c.lineas) EXPECT_TRUE(cuerpo.contains(l)) << l.toStdString() << "\n" << Texto(cuerpo);
        EXPECT_EQ(dialogos.Textos(), QStringList{textos_importes::kTotalExcedido});
    }
}

// --- Orders by date ---

TEST_P(ReportesOrdenesBD, OrdenesPorFechaSegunEstadoTipoDeFechaYCuentas)
{
    // Release falls on 12 March, a different day from any elaboration or payment used here, so a
    // filter that reads the wrong date column gives other folios.
    const QDateTime liberada(QDate(2026, 3, 12), QTime(9, 0));
    Orden(41, kDia, "", kSinLiberar, 5100);
    Orden(42, kDia, "", liberada, 5250);
    Orden(43, kDia.addDays(1), "", liberada, 5300);
    Orden(44, kDia.addDays(1), "C", liberada, 5100);  // cancelled
    // Elaborated in February but released and paid in March: it must appear by release and by
    // payment date and stay out by elaboration date.
    Orden(45, QDate(2026, 2, 1), "", liberada, 5100);
    // Inside the March period, yet in none of the expected lists: without a name row for its
    // direction the order is not returned.
    Orden(46, kDia, "", kSinLiberar, 5100, 2);  // its direction has no row of its own
    // Payments are stamped at 13:00, so the case ending on 15 March finds order 42 only if the end
    // day counts in full.
    const auto Pago = [&](int folio, int consecutivo, const char* estatus, const QDate& fecha) {
        Fila(QStringLiteral("COM_OrdenCompraPagada"), {{QStringLiteral("PAG_FolioOC"), folio},
                                                       {QStringLiteral("PAG_Consecutivo"), consecutivo},
                                                       {QStringLiteral("PAG_Estatus"), QString::fromLatin1(estatus)},
                                                       {QStringLiteral("PAG_Total"), QStringLiteral("10.00")},
                                                       {QStringLiteral("PAG_Fecha"), QDateTime(fecha, QTime(13, 0))}});
    };
    Pago(42, 1, "T", QDate(2026, 3, 15));
    Pago(43, 1, "C", QDate(2026, 3, 15));  // cancelled mark
    // Status P counts as a payment just as T does: order 45 is expected in the list by payment
    // date.
    Pago(45, 1, "P", QDate(2026, 3, 16));
    // The order itself is cancelled, so even a valid payment mark must not bring it into the
    // lists.
    Pago(44, 1, "T", QDate(2026, 3, 16));

    using E = EstadoOrdenesFecha;
    using T = TipoFechaOrdenes;
    const QDate ini(2026, 3, 1), fin(2026, 3, 31);
    // Each case gives the state, the kind of date, the period and an account filter, then the
    // folios expected. "5100,5200-5299" keeps 41 (5100) and 42 (5250) and drops 43 (5300).
    const struct {
        E estado;
        T fecha;
        QDate inicial, final_;
        const char* cuentas;
        QStringList folios;
    } casos[] = {
        {E::NoLiberadas, T::Elaboracion, ini, fin, "", {"41"}},
        {E::Liberadas, T::Elaboracion, ini, fin, "", {"42", "43"}},
        {E::NoPagadas, T::Elaboracion, ini, fin, "", {"41", "43"}},
        {E::Pagadas, T::Elaboracion, ini, fin, "", {"42"}},
        {E::Todas, T::Elaboracion, ini, fin, "", {"41", "42", "43"}},
        // The end day whole.
        {E::Todas, T::Elaboracion, ini, kDia, "", {"41", "42"}},
        // The state options are not read for the other date kinds.
        {E::NoLiberadas, T::Liberacion, ini, fin, "", {"42", "43", "45"}},
        {E::NoPagadas, T::Pago, ini, fin, "", {"42", "45"}},
        {E::Todas, T::Pago, ini, QDate(2026, 3, 15), "", {"42"}},
        {E::Todas, T::Elaboracion, ini, fin, "5100,5200-5299", {"41", "42"}},
    };
    for (const auto& c : casos) {
        const FiltroOrdenesPorFecha f{c.estado, c.fecha, c.inicial, c.final_, QString::fromLatin1(c.cuentas)};
        // Order 43 has only a cancelled mark, so it counts as not paid. That puts it beside 41
        // under NoPagadas and keeps it out of Pagadas.
        EXPECT_EQ(Columna(ConsultaOrdenesPorFecha(f), QStringLiteral("SMSC_FolioORC")), c.folios)
            << int(c.estado) << "/" << int(c.fecha) << "/" << c.cuentas;
    }
    // The direction's name and the paid mark come with the row; an unpaid order has no date.
    const RecordsetRef rs =
        EjecutaSP(con, false, ConsultaOrdenesPorFecha({E::Todas, T::Elaboracion, ini, kDia, {}}).texto,
                  ConsultaOrdenesPorFecha({E::Todas, T::Elaboracion, ini, kDia, {}}).valores);
    // ASSERT, since the fields below are read through rs. The same filter gave 41 and 42 in the
    // table above, so the first row is 41 and the next is 42.
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("DYD_NombreDD"))), QStringLiteral("OBRAS PUBLICAS"));
    EXPECT_TRUE(rs->Campo(QStringLiteral("PAG_Fecha")).isNull());
    rs->MoveNext();
    EXPECT_EQ(NuloAFecha(rs->Campo(QStringLiteral("PAG_Fecha"))), QDate(2026, 3, 15));
    // The major account is not a column of the order: it comes from its request, 9042, where Orden
    // stored 5250.
    EXPECT_EQ(NuloALargo(rs->Campo(QStringLiteral("SMSC_CuentaMayor"))), 5250);
}

}  // namespace

// TEST_P only defines the tests; GoogleTest runs none of them until the suite is instantiated with
// parameters, which is done here for the engines.
PROVEXA_INSTANCIA_MOTORES(ReportesOrdenesBD);
