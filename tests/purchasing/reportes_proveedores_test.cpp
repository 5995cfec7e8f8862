// The order documents and the supplier ranking: the fulfilment line rules on their own, then on
// both engines the fulfilment report by orders list, period, supplier and state, the orders by
// supplier, the principal suppliers with the rest of them, and the orders by date with their
// paid marks, read back from the PDF.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "budget/base_reportes.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "purchasing/ordenes_por_fecha.h"
#include "purchasing/reportes_proveedores.h"
#include "requests/base_compras.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;

namespace {

// Takes the figures as text so that decimals such as 12.5 reach the money type without first being
// a double.
Moneda CantidadSurtido(const char* t) { return TextoAMoneda(QString::fromLatin1(t)); }

// Needs no database: CalculaSurtido turns the stored quantities of a line into the printed ones,
// and PasaEstadoSurtido then decides from both whether the line belongs to a state.
TEST(SurtidoOrdenes, ReglasDeLaLineaYOpcionesDeEstado)
{
    // Five stored quantities, the five figures expected from them, and the states the line must
    // pass. In every row exactly one of the three flags is true, so a line is not supplied,
    // partial or total, without overlap.
    const struct {
        const char* caso;
        // The stored balance need not agree with the other quantities: the first two cases hold 0
        // with nothing received, and the over-receipt holds -2.
        const char *ordenada, *entrada, *devuelta, *cancelada, *saldo;
        // In all rows the supplied quantity is the ordered one less the printed balance, and the
        // pending one is that balance less what was cancelled. In the second case 10 - 8 = 2 and 8
        // - 3 = 5.
        const char *saldoImpreso, *surtida, *pendiente, *valor, *devCanc;
        bool noSurtida, parcial, total;
    } casos[] = {
        {"nothing received, balance 0: recomputed", "10", "0", "0", "0", "0", "10", "0", "10", "25", "0", true, false, false},
        {"nothing received, balance 0, returned and cancelled", "10", "0", "1", "3", "0", "8", "2", "5", "12.5", "4", false, true,
         false},
        {"over-receipt: capped at the ordered quantity, balance 0", "10", "12", "0", "0", "-2", "0", "10", "0", "0", "0", false,
         false, true},
        {"part received, returned plus cancelled", "10", "6", "1", "2", "5", "5", "5", "3", "7.5", "3", false, true, false},
        {"decimals", "2.5", "1", "0", "0", "1.5", "1.5", "1", "1.5", "3.75", "0", false, true, false},
        {"all received", "3", "3", "0", "0", "0", "0", "3", "0", "0", "0", false, false, true},
    };
    for (const auto& c : casos) {
        // The last value is the unit price, 2.50 for all cases, so the pending value is easy to
        // follow: 5 pending give 12.5 and 3 give 7.5.
        const CantidadesSurtido q{CantidadSurtido(c.ordenada), CantidadSurtido(c.entrada), CantidadSurtido(c.devuelta),
                                  CantidadSurtido(c.cancelada), CantidadSurtido(c.saldo), CantidadSurtido("2.50")};
        const LineaSurtido l = CalculaSurtido(q);
        EXPECT_EQ(l.saldo, CantidadSurtido(c.saldoImpreso)) << c.caso;
        EXPECT_EQ(l.surtida, CantidadSurtido(c.surtida)) << c.caso;
        EXPECT_EQ(l.pendiente, CantidadSurtido(c.pendiente)) << c.caso;
        EXPECT_EQ(l.valorPendiente, CantidadSurtido(c.valor)) << c.caso;
        EXPECT_EQ(l.devueltaCancelada, CantidadSurtido(c.devCanc)) << c.caso;
        // Todas must accept each line, whatever its quantities; the three checks below are the
        // ones that tell lines apart.
        EXPECT_TRUE(PasaEstadoSurtido(EstadoSurtido::Todas, q, l)) << c.caso;
        EXPECT_EQ(PasaEstadoSurtido(EstadoSurtido::NoSurtidas, q, l), c.noSurtida) << c.caso;
        EXPECT_EQ(PasaEstadoSurtido(EstadoSurtido::Parciales, q, l), c.parcial) << c.caso;
        EXPECT_EQ(PasaEstadoSurtido(EstadoSurtido::Totales, q, l), c.total) << c.caso;
    }
}

// --- With a database ---

struct LineaPrueba {
    const char* producto;
    // The balance is given separately instead of being worked out, so a test can store one that
    // does not match, as order 5 does with 3 ordered, 0 received and balance 0.
    const char *cantidad, *entrada, *saldo;
};

// Fixture for the supplier reports. Orden writes an order with its lines in March 2026, the test
// sets the filter and prints, and the lines of the PDF are compared; FoliosImpresos picks out
// which orders were printed.
class ReportesProveedoresBD : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        // The base may have skipped or failed, which ends only its own function; the steps below
        // must not run in that case.
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosReportesProveedores();
        // 0 means that no direct-delivery warehouse is set, so no order is left out for that
        // reason unless a test sets one.
        Parametros().PAR_AlmacenEntregaDirecta = 0;
        // Orden uses direction 1 for its orders, and the orders-by-date report prints this name
        // after the account, as in "5101-OBRAS".
        Inserta(QStringLiteral("INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (1, 0, 'OBRAS')"));
    }
    void TearDown() override
    {
        // The parameters are shared by the whole process, so they go back to their defaults here;
        // otherwise a warehouse set to 99 would still apply in the next test.
        Parametros() = CParametros{};
        PruebaReportes::TearDown();
    }

    // The ASSERTs inside return from this helper alone, so after a failed insert the calling test
    // is marked as failed but continues.
    void Orden(int folio, int dia, int proveedor, const char* estatus, const std::vector<LineaPrueba>& lineas, int entregarEn = 1,
               int solicitud = 0)
    {
        // The head is stored unreleased (1900) and elaborated at 9:00. A solicitud of 0 becomes a
        // null request key, not a reference to a request 0.
        ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRA"),
                                        {{QStringLiteral("SMSC_FolioORC"), folio},
                                         {QStringLiteral("ORDC_FechaELAB"), QDateTime(QDate(2026, 3, dia), QTime(9, 0))},
                                         {QStringLiteral("PRO_Clave"), proveedor},
                                         {QStringLiteral("DYD_ClaveDire"), 1},
                                         {QStringLiteral("ORDC_EntregarEN"), entregarEn},
                                         {QStringLiteral("ORDC_FechaLib"), QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
                                         {QStringLiteral("SMSC_Consecutivo"), solicitud ? QVariant(solicitud) : QVariant()},
                                         {QStringLiteral("ORDC_EstatusC"), QString::fromLatin1(estatus)}},
                                        relleno_));
        // Line numbers start at 1 and follow the order of the list, which is also the order
        // expected in print.
        for (size_t i = 0; i < lineas.size(); ++i) {
            const Moneda cantidad = TextoAMoneda(QString::fromLatin1(lineas[i].cantidad));
            // The unit price is always 10, so totals can be read off the quantity: 2.5 gives 25.
            // The dereference needs a product that fits the money type; the largest used,
            // 9999999999999 by 10, does.
            const Moneda total = *Moneda::Producto(cantidad, TextoAMoneda(QStringLiteral("10")));
            // The description stored here differs from the product's name, which shows where each
            // report takes its text: fulfilment must print PAPEL BOND or TONER, the orders by
            // supplier DESCRIPCION PEDIDA.
            ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRAD"),
                                            {{QStringLiteral("SMSC_FolioORC"), folio},
                                             {QStringLiteral("ORDC_Renglon"), int(i) + 1},
                                             {QStringLiteral("PRD_Codigo"), QString::fromLatin1(lineas[i].producto)},
                                             {QStringLiteral("SMSD_Descripcion"), QStringLiteral("DESCRIPCION PEDIDA")},
                                             {QStringLiteral("ORDC_Cantidad"), cantidad.Texto()},
                                             {QStringLiteral("ORDC_PrecioUNITARIO"), QStringLiteral("10")},
                                             {QStringLiteral("ORDC_Total"), total.Texto()},
                                             {QStringLiteral("DOC_CantEntrada"), QString::fromLatin1(lineas[i].entrada)},
                                             {QStringLiteral("DOC_CantSaldo"), QString::fromLatin1(lineas[i].saldo)},
                                             {QStringLiteral("DOC_CantDevuelta"), QStringLiteral("0")},
                                             {QStringLiteral("DOC_CantCancelada"), QStringLiteral("0")}},
                                            relleno_));
        }
    }
    // The order folios of the bold order headings, in printed order.
    static QList<int> FoliosImpresos(const QStringList& l)
    {
        QList<int> r;
        // From "Fecha : 02/Mar/2026 Folio: 5 Proveedor : 7 ..." the first section leaves "5
        // Proveedor : 7 ..." and the second its first word, 5. An order whose heading were printed
        // twice would be listed twice.
        for (const QString& s : l)
            if (s.startsWith(QStringLiteral("Fecha : "))) r << s.section(QStringLiteral("Folio: "), 1).section(QLatin1Char(' '), 0, 0).toInt();
        return r;
    }
    // One order for each situation of the fulfilment report. Quantities are ordered, received and
    // balance; the status is stored apart from them, so the two can disagree.
    void OrdenesDeSurtido()
    {
        // Nothing received and yet balance 0: the report has to work out the 3 that are still due.
        Orden(5, 2, 7, "", {{"P1", "3", "0", "0"}});
        Orden(6, 3, 8, "", {{"P1", "2", "0", "2"}, {"P2", "4", "0", "4"}});
        // One partial line and one complete line in the same order, to tell the selection of lines
        // from the selection of orders.
        Orden(7, 4, 7, "P", {{"P1", "10", "4", "6"}, {"P2", "5", "5", "0"}});
        Orden(8, 5, 7, "T", {{"P2", "2.5", "2.5", "0"}});
        Orden(9, 6, 8, "C", {{"P1", "1", "0", "1"}});
        Orden(10, 7, 7, "", {{"P1", "1", "0", "1"}}, 99);     // delivered directly
        Orden(11, 8, 7, "", {{"P1", "3", "3", "0"}});         // all received, status not moved on
    }

    int relleno_ = 4000;
};

TEST_P(ReportesProveedoresBD, SurtidoPorListaPeriodoProveedorYEstado)
{
    // The expected folios below follow from these orders. Order 11 appears in no case: its status
    // leaves it out of the totally supplied, and its received line out of the not supplied.
    OrdenesDeSurtido();
    // Matches the delivery place of order 10, which makes that order a direct delivery.
    Parametros().PAR_AlmacenEntregaDirecta = 99;
    const RangoFechasReporte marzo{QDate(2026, 3, 1), QDate(2026, 3, 31)};
    // The first case gives supplier 8 and NoSurtidas next to the orders list. Orders 5, 7 and 8
    // belong to supplier 7 and 9 is cancelled, so printing all four shows that the list overrides
    // the other filters.
    const struct {
        const char* caso;
        const char* ordenes;
        int proveedor;
        EstadoSurtido estado;
        QList<int> folios;
    } casos[] = {
        {"an orders list stands alone, every line", " 5, 7 - 9", 8, EstadoSurtido::NoSurtidas, {5, 7, 8, 9}},
        {"one supplier, every state but cancelled", "", 8, EstadoSurtido::Todas, {6}},
        {"not supplied: direct delivery left out, an order whose lines are all received not printed", "", 0,
         EstadoSurtido::NoSurtidas, {5, 6}},
        {"partly supplied: only its partial line", "", 0, EstadoSurtido::Parciales, {7}},
        {"totally supplied", "", 0, EstadoSurtido::Totales, {8}},
    };
    for (const auto& c : casos) {
        FiltroSurtidoOrdenes f;
        f.ordenes = QString::fromLatin1(c.ordenes);
        f.fechas = marzo;
        f.proveedor = c.proveedor;
        f.estado = c.estado;
        // Receives the orders list as the report understood it, with the blanks removed: " 5, 7 -
        // 9" comes back as "5,7-9".
        QString lista;
        ASSERT_EQ(ImprimeSurtidoOrdenes(con, f, &lista), FinReporteCompras::Impreso) << c.caso;
        const QStringList l = LineasPdf();
        // The order of the folios is compared too, so the report must print them ascending.
        EXPECT_EQ(FoliosImpresos(l), c.folios) << c.caso << "\n" << Texto(l);
        // True when the text is not empty, which holds for the first case alone.
        if (*c.ordenes) {
            EXPECT_EQ(lista, QStringLiteral("5,7-9"));
            EXPECT_TRUE(l.contains(QStringLiteral("Saldo de la Orden de compra No.5,7-9"))) << Texto(l);
            // Order 5: nothing received, balance recomputed; whole template, no document total.
            const QString todo = l.join(QLatin1Char('\n'));
            EXPECT_TRUE(todo.contains(QStringLiteral("Fecha : 02/Mar/2026 Folio: 5 Proveedor : 7 PAPELERA DEL NORTE\n"
                                                     "P1 PAPEL BOND 3 3 10.00 30.00\nFecha :")))
                << Texto(l);
            // Order 7 has two lines and so gets a total: ordered 10 + 5 = 15, supplied 4 + 5 = 9,
            // balance 6, and 6 at 10.00 make 60.00.
            EXPECT_TRUE(todo.contains(QStringLiteral("P1 PAPEL BOND 10 4 6 10.00 60.00\n"
                                                     "P2 TONER 5 5 0 10.00 0.00\n"
                                                     "========= ========= ========= ========= ==============\n"
                                                     "Total Documento : 15 9 6 60.00")))
                << Texto(l);
            // A quantity with decimals switches its line to three decimals, the zero balance
            // included (.000), whereas whole quantities such as 15 and 9 print without any.
            EXPECT_TRUE(todo.contains(QStringLiteral("P2 TONER 2.500 2.500 .000 10.00 0.00"))) << Texto(l);
        }
        // Supplier 8 with every state leaves order 6 alone, as 9 is cancelled: 2 + 4 = 6 units and
        // 60.00, the same for the order and for the general total.
        if (c.estado == EstadoSurtido::Todas) {
            const QString todo = l.join(QLatin1Char('\n'));
            EXPECT_TRUE(todo.contains(QStringLiteral("Total Documento : 6 6 60.00"))) << Texto(l);
            EXPECT_TRUE(todo.endsWith(QStringLiteral("Total General : 6 6 60.00"))) << Texto(l);
        }
    }
    // With no direct-delivery warehouse set, order 10 is listed.
    Parametros().PAR_AlmacenEntregaDirecta = 0;
    // The state is left at its default. Getting 5, 6 and 10 but not 7 or 8 shows that the default
    // behaves like NoSurtidas.
    FiltroSurtidoOrdenes f;
    f.fechas = marzo;
    ASSERT_EQ(ImprimeSurtidoOrdenes(con, f), FinReporteCompras::Impreso);
    EXPECT_EQ(FoliosImpresos(LineasPdf()), (QList<int>{5, 6, 10}));

    // Nothing found: its message, no document.
    dialogos.Limpia();
    // The rest of the filter stays as it was, so the period alone accounts for the empty result.
    f.fechas = {QDate(2025, 1, 1), QDate(2025, 1, 31)};
    EXPECT_EQ(ImprimeSurtidoOrdenes(con, f), FinReporteCompras::SinDatos);
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::textos::kSinRegistros});
    EXPECT_FALSE(HayDocumento());
}

// Covers the link from an order to its request, the totals per order and in general, and the
// supplier filter.
TEST_P(ReportesProveedoresBD, OrdenesPorProveedorConLasObservacionesDeLaSolicitud)
{
    // The remarks are longer than their column: the printed lines are expected to end at "ENTREGAR
    // EN ALMACEN".
    ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_SolicMaterialC"),
                                    {{QStringLiteral("SMSC_Consecutivo"), 70},
                                     {QStringLiteral("SMSC_Observaciones"), QStringLiteral("ENTREGAR EN ALMACEN CENTRAL, URGENTE")}},
                                    relleno_));
    Orden(21, 2, 7, "", {{"P1", "3", "0", "3"}, {"P2", "1.5", "0", "1.5"}}, 1, 70);
    // Without a request the order must still be listed, just with no remarks.
    Orden(22, 3, 8, "", {{"P1", "2", "0", "2"}});
    // Cancelled. Its 9 units would turn the general total of 6.500 into 15.500.
    Orden(23, 4, 8, "C", {{"P1", "9", "0", "9"}});
    const RangoFechasReporte marzo{QDate(2026, 3, 1), QDate(2026, 3, 31)};
    // Supplier 0 asks for all suppliers; further down, 8 restricts the report to one.
    ASSERT_EQ(ImprimeOrdenesPorProveedor(con, marzo, 0), FinReporteCompras::Impreso);
    QStringList l = LineasPdf();
    QString todo = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(l.contains(QStringLiteral("Reporte de Ordenes por Proveedor al 1 al 31 de Marzo de 2026"))) << Texto(l);
    EXPECT_EQ(FoliosImpresos(l), (QList<int>{21, 22})) << Texto(l);
    // The request's remarks are repeated on each line of the order. The total is 3 + 1.5 = 4.500
    // units and 30.00 + 15.00 = 45.00.
    EXPECT_TRUE(todo.contains(QStringLiteral("P1 DESCRIPCION PEDIDA 3 10.00 30.00 ENTREGAR EN ALMACEN\n"
                                             "P2 DESCRIPCION PEDIDA 1.500 10.00 15.00 ENTREGAR EN ALMACEN\n"
                                             "========= ============ ============== =====================\n"
                                             "Total Documento : 4.500 45.00")))
        << Texto(l);
    // The general total adds the 2 units and 20.00 of order 22: 6.500 and 65.00.
    EXPECT_TRUE(todo.endsWith(QStringLiteral("Total General : 6.500 65.00"))) << Texto(l);

    ASSERT_EQ(ImprimeOrdenesPorProveedor(con, marzo, 8), FinReporteCompras::Impreso);
    l = LineasPdf();
    EXPECT_EQ(FoliosImpresos(l), QList<int>{22}) << Texto(l);
    // Order 22 has a single line, and a total per order is printed only when there are several.
    EXPECT_FALSE(l.join(QLatin1Char('\n')).contains(QStringLiteral("Total Documento"))) << Texto(l);
}

// Checks the ranking by amount, the percentages, the lines for the remaining suppliers and how
// ties are ordered.
TEST_P(ReportesProveedoresBD, PrincipalesProveedoresPrimerosNYElResto)
{
    // Twelve suppliers: 11 to 20 buy 10.00 times their number, 7 and 8 tie at 50.00.
    for (int p = 11; p <= 20; ++p)
        Inserta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre, PRO_RFC, PRO_Domicilio, PRO_NumExterior,"
                               " PRO_Colonia, PRO_CodigoPostal, PRO_Ciudad, PRO_Estado) VALUES (?, ?, 'RFC', 'REFORMA', '12',"
                               " 'CENTRO', ?, 'MONTERREY', 'NUEVO LEON')"),
                {p, QStringLiteral("PROVEEDOR %1").arg(p), p == 20 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QStringLiteral("06600"))});
    // Quantity p at price 10 gives supplier 20 a total of 200.00 and supplier 11 one of 110.00.
    // The pointer from the temporary QByteArray stays valid because the temporary lives until the
    // call to Orden ends.
    for (int p = 11; p <= 20; ++p) Orden(100 + p, 10, p, "", {{"P1", QByteArray::number(p).constData(), "0", "0"}});
    Orden(131, 10, 7, "", {{"P1", "5", "0", "0"}});
    Orden(132, 10, 8, "", {{"P1", "5", "0", "0"}});
    // Cancelled, with 5,000.00 that would put supplier 8 at the top if it were counted.
    Orden(133, 10, 8, "C", {{"P1", "500", "0", "0"}});
    const RangoFechasReporte marzo{QDate(2026, 3, 1), QDate(2026, 3, 31)};
    // The last argument is how many suppliers to list one by one; 0, used further down, lists them
    // all.
    ASSERT_EQ(ImprimePrincipalesProveedores(con, marzo, 5), FinReporteCompras::Impreso);
    QStringList l = Cuerpo();
    QString todo = l.join(QLatin1Char('\n'));
    // 20 .. 16, their sum 900.00 of 1 650.00 (54.55 %).
    EXPECT_TRUE(todo.startsWith(QStringLiteral("1 20 PROVEEDOR 20 12 REFORMA Col. CENTRO ,MONTERREY NUEVO LEON RFC 200.00 12.12\n"
                                               "2 19 PROVEEDOR 19 12 REFORMA Col. CENTRO 06600,MONTERREY NUEVO LEON RFC 190.00 11.52")))
        << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("TOTAL : 900.00 54.55"))) << Texto(l);
    // The other seven are suppliers 11 to 15 with 650.00 and the two tied ones with 100.00:
    // 750.00, or 45.45 %.
    EXPECT_TRUE(todo.contains(QStringLiteral("RESTO DE PROVEEDORES 7 750.00 45.45"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("TOTAL PROVEEDORES 12 1,650.00 100.00"))) << Texto(l);

    // Every supplier: no rest lines; ties ranked by key.
    ASSERT_EQ(ImprimePrincipalesProveedores(con, marzo, 0), FinReporteCompras::Impreso);
    todo = Cuerpo().join(QLatin1Char('\n'));
    // Suppliers 7 and 8 both have 50.00, so the lower key takes place 11 and the higher one place
    // 12.
    EXPECT_TRUE(todo.contains(QStringLiteral("11 7 PAPELERA DEL NORTE"))) << todo.toStdString();
    EXPECT_TRUE(todo.contains(QStringLiteral("12 8 FERRETERIA SUR"))) << todo.toStdString();
    EXPECT_TRUE(todo.contains(QStringLiteral("TOTAL : 1,650.00 100.00"))) << todo.toStdString();
    EXPECT_FALSE(todo.contains(QStringLiteral("RESTO DE PROVEEDORES")));

    dialogos.Limpia();
    EXPECT_EQ(ImprimePrincipalesProveedores(con, RangoFechasReporte{QDate(2025, 1, 1), QDate(2025, 1, 2)}, 5),
              FinReporteCompras::SinDatos);
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::textos::kSinOrdenes});
    EXPECT_FALSE(HayDocumento());
}

// Supplier 7 buys ten lines of 99,999,999,999,990.00: its sum, the totals and every share of the
// period's total do not fit the money type. They print blank, never short of a line or wrapped
// round; what fits prints as ever; the user is told once.
TEST_P(ReportesProveedoresBD, UnaSumaQueNoCabeSeImprimeEnBlancoYSeAvisaUnaVez)
{
    // Each line total still fits, 9,999,999,999,999 by 10, but ten of them make
    // 999,999,999,999,900.
    Orden(41, 10, 7, "", std::vector<LineaPrueba>(10, {"P1", "9999999999999", "0", "9999999999999"}));
    Orden(42, 10, 8, "", {{"P1", "5", "0", "5"}});
    const RangoFechasReporte marzo{QDate(2026, 3, 1), QDate(2026, 3, 31)};
    // Supplier 8 keeps its 50.00 but shows no percentage, because the total it would be divided by
    // does not fit. In the orders by supplier the quantities do fit, so 99,999,999,999,990 and,
    // with 5 more, 99,999,999,999,995 print without an amount.
    const struct {
        const char* reporte;
        std::function<FinReporteCompras()> imprime;
        QStringList lineas;  // whole lines of the body that must be there
    } casos[] = {
        {"principal suppliers",
         [&] { return ImprimePrincipalesProveedores(con, marzo, 0); },
         {QStringLiteral("1 7 PAPELERA DEL NORTE Col. ,"), QStringLiteral("2 8 FERRETERIA SUR Col. , 50.00"),
          QStringLiteral("TOTAL :")}},
        {"orders by supplier",
         [&] { return ImprimeOrdenesPorProveedor(con, marzo, 0); },
         {QStringLiteral("Total Documento : 99,999,999,999,990"), QStringLiteral("Total General : 99,999,999,999,995")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.reporte);
        // Each report has to raise the notice itself, so messages of the one before must not
        // count.
        dialogos.Limpia();
        ASSERT_EQ(c.imprime(), FinReporteCompras::Impreso);
        const QStringList l = LineasPdf();
        // Whole lines are compared, so an amount printed after "TOTAL :" would make the check
        // fail.
        for (const QString& x : c.lineas) EXPECT_TRUE(l.contains(x)) << x.toStdString() << "\n" << Texto(l);
        EXPECT_EQ(dialogos.Textos(), QStringList{textos_importes::kTotalExcedido});
    }
}

// Ten partial paid marks at about the column's largest amount: each prints whole, their total
// does not fit the money type and prints blank (never short of a mark), told once.
TEST_P(ReportesProveedoresBD, OrdenesPorFechaConPagosQueNoCabenDejaElTotalEnBlanco)
{
    // The orders-by-date report takes the major account from the request, so the order below needs
    // this one.
    Inserta(QStringLiteral("INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo, SMSC_CuentaMayor) VALUES (80, 5101)"));
    Orden(51, 2, 7, "", {{"P1", "1", "0", "1"}}, 1, 80);
    // Ten marks on one order, each with its own number and voucher. The order's own total is
    // 10.00, so the large figures can come only from the marks.
    for (int i = 1; i <= 10; ++i)
        Inserta(QStringLiteral("INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Total, "
                               "PAG_Poliza, PAG_Tipo, PAG_Fecha) VALUES (51, ?, 'P', '99999999999999', ?, 'E', ?)"),
                {i, 100 + i, QDateTime(QDate(2026, 3, 20), QTime(0, 0))});
    // State and kind of date keep their defaults, which the next test shows to be all orders by
    // elaboration date.
    FiltroOrdenesPorFecha f;
    f.inicial = QDate(2026, 3, 1);
    f.final_ = QDate(2026, 3, 31);
    dialogos.Limpia();
    ASSERT_EQ(ImprimeOrdenesPorFecha(con, f), FinReporteOrdenes::Impreso);
    const QStringList l = LineasPdf();
    // One printed line per mark is expected, not one per order, and each with its full amount.
    EXPECT_EQ(l.filter(QStringLiteral(" 99,999,999,999,999.00")).size(), 10) << Texto(l);
    // The last line must be the bare label: an exact match leaves no room for a partial or wrapped
    // figure.
    EXPECT_EQ(l.last(), QStringLiteral("Total GENERAL")) << Texto(l);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_importes::kTotalExcedido});
}

// Follows three orders through the same report: 41 released and unpaid, 42 released and paid, 43
// neither released nor validly paid.
TEST_P(ReportesProveedoresBD, OrdenesPorFechaConSusMarcasDePago)
{
    Inserta(QStringLiteral("INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo, SMSC_CuentaMayor) VALUES (80, 5101)"));
    Orden(41, 2, 7, "", {{"P1", "1", "0", "1"}}, 1, 80);
    Orden(42, 3, 8, "", {{"P1", "1", "0", "1"}}, 1, 80);
    Orden(43, 4, 8, "", {{"P1", "1", "0", "1"}}, 1, 80);
    // Orden stores its orders as unreleased, so the release date is set afterwards. Order 43 keeps
    // 1900.
    Inserta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_FechaLib = ? WHERE SMSC_FolioORC IN (41, 42)"),
            {QDateTime(QDate(2026, 3, 5), QTime(0, 0))});
    Inserta(QStringLiteral("INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Total, PAG_Poliza,"
                           " PAG_Tipo, PAG_Fecha) VALUES (42, 1, 'T', 10.5, 123, 'E', ?)"),
            {QDateTime(QDate(2026, 3, 20), QTime(0, 0))});
    // An undone mark is no payment.
    Inserta(QStringLiteral("INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Total, PAG_Poliza,"
                           " PAG_Tipo, PAG_Fecha) VALUES (43, 1, 'C', 99, 9, 'E', ?)"),
            {QDateTime(QDate(2026, 3, 21), QTime(0, 0))});
    FiltroOrdenesPorFecha f;
    f.inicial = QDate(2026, 3, 1);
    f.final_ = QDate(2026, 3, 31);
    ASSERT_EQ(ImprimeOrdenesPorFecha(con, f), FinReporteOrdenes::Impreso);
    QStringList l = LineasPdf();
    QString todo = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("POR FECHA DE ELABORACION\nSelecciono TODAS"))) << Texto(l);
    // Released, unpaid: blanks, a blank type, 000000 and 0.00.
    EXPECT_TRUE(todo.contains(QStringLiteral("41 5101-OBRAS 02/Mar/2026 05/Mar/2026 PAPELERA DEL NORTE - 000000 0.00"))) << Texto(l);
    // The stored 123 prints with leading zeros to six digits and 10.5 with two decimals. Of the
    // three dates, the last is that of the payment.
    EXPECT_TRUE(todo.contains(QStringLiteral("42 5101-OBRAS 03/Mar/2026 05/Mar/2026 20/Mar/2026 FERRETERIA SUR E - 000123 10.50")))
        << Texto(l);
    // Order 43 prints as unpaid, and its 1900 release date as a blank instead of a date.
    EXPECT_TRUE(todo.contains(QStringLiteral("43 5101-OBRAS 04/Mar/2026 FERRETERIA SUR - 000000 0.00"))) << Texto(l);
    // Just the 10.50 of order 42: the 99 of the undone mark must not be added.
    EXPECT_TRUE(todo.endsWith(QStringLiteral("Total GENERAL 10.50"))) << Texto(l);

    // Unpaid orders only: the total is of paid amounts, 0.00.
    f.estado = EstadoOrdenesFecha::NoPagadas;
    ASSERT_EQ(ImprimeOrdenesPorFecha(con, f), FinReporteOrdenes::Impreso);
    todo = LineasPdf().join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("Selecciono NO PAGADAS"))) << todo.toStdString();
    // The line break and the space tie the number to the start of a line, so a 42 inside another
    // figure cannot match.
    EXPECT_FALSE(todo.contains(QStringLiteral("\n42 "))) << todo.toStdString();
    EXPECT_TRUE(todo.endsWith(QStringLiteral("Total GENERAL 0.00"))) << todo.toStdString();

    // By payment date: only the order paid in the period.
    f.estado = EstadoOrdenesFecha::Todas;
    f.fecha = TipoFechaOrdenes::Pago;
    // The three orders were elaborated from 2 to 4 March, before this start, so finding 42 shows
    // that the payment date is being used. It was paid on the first day of the period.
    f.inicial = QDate(2026, 3, 20);
    ASSERT_EQ(ImprimeOrdenesPorFecha(con, f), FinReporteOrdenes::Impreso);
    l = LineasPdf();
    todo = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("POR FECHA DE PAGO"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("\n42 "))) << Texto(l);
    // Its mark is dated 21 March, inside the period, so only the undone status can keep order 43
    // out.
    EXPECT_FALSE(todo.contains(QStringLiteral("\n43 "))) << Texto(l);

    dialogos.Limpia();
    f.inicial = QDate(2025, 1, 1);
    f.final_ = QDate(2025, 1, 2);
    // The filter still goes by payment date, and no mark is dated in 2025.
    EXPECT_EQ(ImprimeOrdenesPorFecha(con, f), FinReporteOrdenes::SinDatos);
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("No se encontraron coincidencias para mostrar")});
    EXPECT_FALSE(HayDocumento());
}

}  // namespace

// Gives the suite its engine parameters; without an instantiation GoogleTest would run none of its
// TEST_P tests, while the plain TEST above runs regardless.
PROVEXA_INSTANCIA_MOTORES(ReportesProveedoresBD);
