// The history text of a request as each queue shows it: the status sentences with their
// waiting days, the quotations with comparison-table and supplier dates, orders and pending
// products, the purchasing totals, a direct order with a missing supplier.

#include <QTime>

#include "core/sesion.h"
#include "requests/base_solicitudes.h"
#include "requests/gestiones_solicitud.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

// Passed to GestionesSolicitud as the current day, and the base for the status dates. A request
// dated kHoy.addDays(-3) must read "tiene 3 días" whenever the tests run.
const QDate kHoy(2026, 3, 10);
// The line break of the history text. The tests split on the pair, so a lone line feed would stay
// inside a line and make the comparison fail.
const QString CRLF = QStringLiteral("\r\n");

// Builds the leading blanks of the expected lines. The text is laid out in fixed columns, so one
// blank more or less is a failure.
QString B(int n) { return QString(n, QLatin1Char(' ')); }
QString T(const char* texto) { return QString::fromUtf8(texto); }

// Writes request, quotation and order rows straight into the tables and reads back the text
// GestionesSolicitud builds for a queue. Each test inserts the rows it needs; DosCotizaciones
// holds the set shared by two of them.
class GestionesSolicitud_ : public PruebaSolicitudes {
protected:
    void SetUp() override
    {
        PruebaSolicitudes::SetUp();
        // The base SetUp may have skipped or failed, and a return from it does not stop this one,
        // so the check has to be made here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        // Global state that outlives a test: it is emptied so that a value set elsewhere cannot
        // change the outcome here.
        gSegmentosProducto = {};
    }
    // Filled by position in the tests, so the order of the fields is part of the contract. In {30,
    // 2, 3, date, "ANA", 0, 71, 99, time} the 0 is the purchasing number, 71 the order and 99 the
    // supplier; swapping two integers here would still compile.
    struct Cab {
        int folio, situacion, tipo;
        QDate fechaSituacion;
        QString recibio;
        int consecCOM = 0, folioORC = 0, proveedor = 0;
        QDateTime horaElab{};
    };
    void Cabecera(const Cab& c)
    {
        // The status date is stored at midnight, so the waiting time is a whole number of days.
        // The purchasing number, order and supplier default to 0, which here stands for none.
        Inserta(QStringLiteral("COM_SolicMaterialC"), {{QStringLiteral("SMSC_Consecutivo"), c.folio},
                                                       {QStringLiteral("SMSC_Situacion"), c.situacion},
                                                       {QStringLiteral("SMSC_Tipo1SolMA"), c.tipo},
                                                       {QStringLiteral("SMSC_FechaSituac"), QDateTime(c.fechaSituacion, QTime(0, 0))},
                                                       {QStringLiteral("SMSC_Recibio"), c.recibio},
                                                       {QStringLiteral("SMSC_ConsecCOM"), c.consecCOM},
                                                       {QStringLiteral("SMSC_FolioORC"), c.folioORC},
                                                       {QStringLiteral("PRO_Clave"), c.proveedor},
                                                       {QStringLiteral("SMSC_HoraELAB"), c.horaElab}});
    }
    void Linea(int folio, int renglon, const QString& producto, const QString& descripcion, double cantidad, double precio,
               double impuesto, const QString& estatus = {})
    {
        // Amount and total are worked out here, so that a test gives just quantity, price and tax:
        // 3 at 10 with 4.80 of tax stores 30 and 34.80.
        Inserta(QStringLiteral("COM_SolicMaterialD"), {{QStringLiteral("SMSC_Consecutivo"), folio},
                                                       {QStringLiteral("SMSD_Renglon"), renglon},
                                                       {QStringLiteral("PRD_Codigo"), producto},
                                                       {QStringLiteral("SMSD_Descripcion"), descripcion},
                                                       {QStringLiteral("SMSD_Cantidad"), cantidad},
                                                       {QStringLiteral("SMSD_PrecioUNITARIO"), precio},
                                                       {QStringLiteral("SMSD_Importe"), cantidad * precio},
                                                       {QStringLiteral("SMSD_Impuesto"), impuesto},
                                                       {QStringLiteral("SMSD_Total"), cantidad * precio + impuesto},
                                                       {QStringLiteral("SMSD_Estatus"), estatus}});
    }
    // Also filled by position. An invalid date-time means that the step did not happen, and an
    // order of 0 that the quotation has no order.
    struct Cot {
        int numero, proveedor;
        QDateTime elaborada;
        bool enCuadro;
        QDateTime cuadro;  // invalid: not made
        QString elaboro;
        QDateTime cotizada;
        QString cotizo;
        int orden;
    };
    void Cotizacion(int consec, int folio, const Cot& c)
    {
        // The group is fixed at 1, which is the middle number of headings such as 900-1-2. Table
        // and supplier dates go into two columns each, the day at midnight and the full date-time,
        // and both are NULL when the step did not happen.
        Inserta(QStringLiteral("COM_SolicCOTC"),
                {{QStringLiteral("SMSC_ConsecCOM"), consec},
                 {QStringLiteral("SCOC_Grupo"), 1},
                 {QStringLiteral("SCOC_Numero"), c.numero},
                 {QStringLiteral("PRO_Clave"), c.proveedor},
                 {QStringLiteral("SMSC_Consecutivo"), folio},
                 {QStringLiteral("SCOC_HoraELAB"), c.elaborada},
                 {QStringLiteral("SCOC_SenCuadro"), c.enCuadro ? 1 : 0},
                 {QStringLiteral("SCOC_FechaCuadro"), c.cuadro.isValid() ? QVariant(QDateTime(c.cuadro.date(), QTime(0, 0))) : QVariant()},
                 {QStringLiteral("SCOC_HoraCuadro"), c.cuadro.isValid() ? QVariant(c.cuadro) : QVariant()},
                 {QStringLiteral("SCOC_ElabCuadro"), c.elaboro},
                 {QStringLiteral("SCOC_FechaCOT"), c.cotizada.isValid() ? QVariant(QDateTime(c.cotizada.date(), QTime(0, 0))) : QVariant()},
                 {QStringLiteral("SCOC_HoraCOT"), c.cotizada.isValid() ? QVariant(c.cotizada) : QVariant()},
                 {QStringLiteral("SCOC_Cotizo"), c.cotizo},
                 {QStringLiteral("SMSC_FolioORC"), c.orden}});
    }
    void LineaCotizacion(int consec, int numero, int renglon, const QString& producto, const QString& descripcion,
                         double cantidad, double precio, double impuesto)
    {
        // Amount and total are derived as in Linea. The row belongs to the quotation with the same
        // purchasing number, group 1 and number, so those must match a call to Cotizacion.
        Inserta(QStringLiteral("COM_SolicCOTD"), {{QStringLiteral("SMSC_ConsecCOM"), consec},
                                                  {QStringLiteral("SCOC_Grupo"), 1},
                                                  {QStringLiteral("SCOC_Numero"), numero},
                                                  {QStringLiteral("SCOC_Renglon"), renglon},
                                                  {QStringLiteral("PRD_Codigo"), producto},
                                                  {QStringLiteral("SMSD_Descripcion"), descripcion},
                                                  {QStringLiteral("SCOC_Cantidad"), cantidad},
                                                  {QStringLiteral("SCOC_PrecioUNITARIO"), precio},
                                                  {QStringLiteral("SCOC_Importe"), cantidad * precio},
                                                  {QStringLiteral("SCOC_Impuesto"), impuesto},
                                                  {QStringLiteral("SCOC_Total"), cantidad * precio + impuesto}});
    }
    void OrdenCompra(int folio, const QDateTime& hora, int tipo, int entregar)
    {
        // The supplier of the order is fixed at 1, whatever supplier the request has. The direct
        // order test relies on that difference: its text must name supplier 99, the one in the
        // request.
        Inserta(QStringLiteral("COM_OrdenCOMPRA"), {{QStringLiteral("SMSC_FolioORC"), folio},
                                                    {QStringLiteral("PRO_Clave"), 1},
                                                    {QStringLiteral("ORDC_HoraELAB"), hora},
                                                    {QStringLiteral("ORDC_TipoORDEN"), tipo},
                                                    {QStringLiteral("ORDC_EntregarEN"), entregar}});
    }
    QString Texto(int folio, ColaSolicitud cola)
    {
        // Texto returns a value and so cannot use ASSERT: a missing result is recorded as a
        // failure and an empty text goes back, which avoids dereferencing an empty optional.
        const auto g = GestionesSolicitud(con, folio, cola, kHoy);
        EXPECT_TRUE(g.has_value());
        return g ? g->texto : QString();
    }
    // The request with two quotations of one group: the first ordered, the second in a made
    // comparison table without an order; one product still to be quoted.
    void DosCotizaciones()
    {
        // Situation 2, type 1 and purchasing number 900, the number that both quotations below
        // carry. The order folio stays 0 in the request because the order hangs from the first
        // quotation.
        Cabecera({13, 2, 1, kHoy.addDays(-8), QStringLiteral("ana"), 900});
        Linea(13, 1, QStringLiteral("P-001"), QStringLiteral("Papel bond carta"), 3, 10, 4.8);
        // Status X, no price and no quotation line: this is the product that must close the text
        // under PRODUCTOS PENDIENTES DE COTIZAR, with its quantity of 2.
        Linea(13, 2, QStringLiteral("P-002"), QStringLiteral("Tóner negro"), 2, 0, 0, QStringLiteral("X"));
        // The complete quotation: table made, author, supplier's answer and order 70, so each
        // optional sentence appears. The blanks around LUIS must be trimmed.
        Cotizacion(900, 13, {1, 1, QDateTime(QDate(2026, 3, 2), QTime(10, 15)), true, QDateTime(QDate(2026, 3, 4), QTime(12, 30)),
                             QStringLiteral(" LUIS "), QDateTime(QDate(2026, 3, 3), QTime(9, 0)), QStringLiteral("PEDRO"), 70});
        // The same table date but no author, no supplier's answer and no order: the table sentence
        // stays, the two about people disappear, and the purchasing queue says that no order has
        // been made.
        Cotizacion(900, 13, {2, 2, QDateTime(QDate(2026, 3, 2), QTime(11, 0)), true, QDateTime(QDate(2026, 3, 4), QTime(12, 30)),
                             QString(), QDateTime(), QString(), 0});
        LineaCotizacion(900, 1, 1, QStringLiteral("P-001"), QStringLiteral("Papel bond carta"), 3, 10, 4.8);
        // Two edge cases in one line. The description is cut to fit the 37 columns shared with the
        // code, leaving "tamaño oficio" and dropping the rest, and the zero tax replaces the three
        // total lines by a single "T O T A L:".
        LineaCotizacion(900, 2, 1, QStringLiteral("P-001"), QStringLiteral("Papel bond carta tamaño oficio con membrete"), 3, 12, 0);
        // Type 1 reads COMPRA and delivery 2 reads SERVICIOS GENERALES in the order sentence.
        OrdenCompra(70, QDateTime(QDate(2026, 3, 5), QTime(16, 45)), 1, 2);
    }
};

}  // namespace

// None of these requests has a purchasing number or an order, so the text depends on situation,
// type and queue alone. It ends with an empty line and the waiting days.
TEST_P(GestionesSolicitud_, FrasesDeSituacion)
{
    Cabecera({10, 1, 1, kHoy, QString()});
    // JUAN is stored, yet the rejected request expects no "Responsable" line, while the cancelled
    // request 14 does show its ANA.
    Cabecera({11, 3, 1, kHoy.addDays(-3), QStringLiteral("JUAN")});
    Cabecera({12, 2, 1, kHoy.addDays(-5), QStringLiteral("  ANA ")});
    Cabecera({14, 4, 2, kHoy.addDays(-1), QStringLiteral("ANA")});
    // Situation 5 is tested in two queues. Dirección reads it as not yet authorized by the
    // SubDirección, while Compras goes on to the sentence for its type, here URGENTE.
    Cabecera({15, 5, 2, kHoy.addDays(-2), QString()});
    Cabecera({16, 2, 4, kHoy.addDays(-2), QString()});
    // Each request needs at least one line: without any there is nothing to show, as the next test
    // checks.
    for (int folio : {10, 11, 12, 14, 15, 16}) Linea(folio, 1, QStringLiteral("P-001"), QStringLiteral("Papel"), 1, 1, 0);
    // The wording does not change with the number, so the expected texts include "0 días" and "1
    // días".
    const QString espera = QStringLiteral("La Solicitud a la fecha tiene %1 días en espera.");
    struct Caso {
        const char* nombre;
        int folio;
        ColaSolicitud cola;
        QString texto;
    };
    // Most of the sentences are spelled out per case and not assembled from the code under test.
    // Where a responsible person is shown the name comes trimmed: "  ANA " is stored for request
    // 12 and "Responsable : ANA" expected.
    const Caso casos[] = {
        {"en valoración, 0 días", 10, ColaSolicitud::Compras,
         QStringLiteral("NO se han elaborado GESTIONES debido a que la Solicitud NO HA SIDO AUTORIZADA por la Dirección del "
                        "Area, está señalada como en \"VALORACION\".") +
             CRLF + CRLF + espera.arg(0)},
        {"rechazada: sin responsable", 11, ColaSolicitud::Direccion,
         QStringLiteral("La Solicitud está marcada como \"RECHAZADA\".") + CRLF + QStringLiteral("NO se le hicieron gestiones.") +
             CRLF + CRLF + QStringLiteral("La Solicitud a la fecha tiene 3 días que se rechazó.")},
        {"ordinaria autorizada sin número de compras", 12, ColaSolicitud::Subdireccion,
         QStringLiteral("Responsable : ANA") + CRLF +
             QStringLiteral("El tipo de la Solicitud es \"ORDINARIA\" pero no se han elaborado cotizaciones.") + CRLF + CRLF +
             espera.arg(5)},
        {"cancelada con responsable", 14, ColaSolicitud::Compras,
         QStringLiteral("Responsable : ANA") + CRLF + QStringLiteral("La Solicitud está marcada como \"CANCELADA\".") + CRLF +
             QStringLiteral("NO se le hicieron gestiones.") + CRLF + CRLF +
             QStringLiteral("La Solicitud a la fecha tiene 1 días que se canceló.")},
        {"autorizada por subdirección en la cola de dirección", 15, ColaSolicitud::Direccion,
         QStringLiteral("NO se han elaborado GESTIONES debido a que la Solicitud NO HA SIDO AUTORIZADA por la SubDirección, "
                        "está señalada como en \"VALORACION\".") +
             CRLF + CRLF + espera.arg(2)},
        {"autorizada por subdirección en la de compras: la de su tipo", 15, ColaSolicitud::Compras,
         QStringLiteral("El tipo de la Solicitud es \"URGENTE\" pero no se han elaborado cotizaciones.") + CRLF + CRLF +
             espera.arg(2)},
        {"asignada sin orden", 16, ColaSolicitud::Compras,
         QStringLiteral("El tipo de la Solicitud es \"ASIGNADA ORDINARIA\" pero no se ha elaborado la ORDEN DE COMPRA.") + CRLF +
             CRLF + espera.arg(2)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Texto(c.folio, c.cola), c.texto);
    }
}

// Having no lines is not an error: the result exists, and HayQueMostrar is what tells the caller
// that there is nothing in it.
TEST_P(GestionesSolicitud_, SinRenglonesNoHayNadaQueMostrar)
{
    Cabecera({20, 1, 1, kHoy, QStringLiteral("ANA")});
    const auto g = GestionesSolicitud(con, 20, ColaSolicitud::Compras, kHoy);
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->HayQueMostrar());
    // With a purchasing number but no quotation: only the responsible line.
    Cabecera({21, 2, 1, kHoy, QString(), 950});
    // SMSC_Recibio is empty here, so even the responsible line is left out and the text is empty.
    // The purchasing number also rules out the sentence about missing quotations and the waiting
    // days.
    Linea(21, 1, QStringLiteral("P-001"), QStringLiteral("Papel"), 1, 1, 0);
    EXPECT_EQ(Texto(21, ColaSolicitud::Compras), QString());
}

TEST_P(GestionesSolicitud_, DosCotizacionesConYSinOrdenEnLaColaDeCompras)
{
    DosCotizaciones();
    const auto g = GestionesSolicitud(con, 13, ColaSolicitud::Compras, kHoy);
    ASSERT_TRUE(g);
    // The result carries a size along with the text; both values are checked exactly for this set
    // of data.
    EXPECT_EQ(g->ancho, 7400);
    EXPECT_EQ(g->alto, 4000);
    // The purchasing queue shows prices. The first quotation adds up to 3 x 10 = 30.00, plus 4.80
    // of tax, 34.80; the second is 3 x 12 = 36.00 without tax. The two blanks after COMPRA belong
    // to the expected sentence, and the pending list pads its products to a wider column than the
    // quotations do.
    const QStringList esperado = {
        T("Responsable : ana"),
        T(""),
        T("Cotización: 900-1-1    02/mar/2026 10:15"),
        T("Proveedor : Papelera del Norte"),
        T("Se elaboró el CUADRO DE COTIZACIONES el 04/mar/2026 a las 12:30"),
        T("LUIS elaboró el cuadro."),
        T("Por el Proveedor cotizó PEDRO el 03/mar/2026 a las 09:00"),
        T("=================================================="),
        B(37) + T("Cant.         Precio      Importe"),
        T("P-001-Papel bond carta_______________      3.000      10.00      30.00"),
        B(55) + T("SubTOTAL__      30.00"),
        B(55) + T("Impuesto__       4.80"),
        B(55) + T("TOTAL_____      34.80"),
        B(58) + T("1 Renglones."),
        T(""),
        T("Para esta cotización se elaboró la ORDEN DE COMPRA No. 70 el 05/mar/2026 a las 16:45. El tipo de orden fué COMPRA  y la entrega sería en SERVICIOS GENERALES."),
        T(""),
        T("Cotización: 900-1-2    02/mar/2026 11:00"),
        T("Proveedor : Sin documentos"),
        T("Se elaboró el CUADRO DE COTIZACIONES el 04/mar/2026 a las 12:30"),
        T("=================================================="),
        B(37) + T("Cant.         Precio      Importe"),
        T("P-001-Papel bond carta tamaño oficio       3.000      12.00      36.00"),
        B(55) + T("T O T A L:      36.00"),
        B(58) + T("1 Renglones."),
        T("NO se ha elaborado la ORDEN DE COMPRA para esta cotización."),
        T(""),
        T("****************************************************************"),
        T("PRODUCTOS PENDIENTES DE COTIZAR:"),
        T("P-002-Tóner negro______________________________      2.000"),
        T("1 Renglones.")};
    // Compares the whole text, empty lines included, so the order of the blocks and the spacing
    // between them are checked too.
    EXPECT_EQ(g->texto.split(CRLF), esperado);
}

// The same rows as the previous test, seen from a queue that gets quantities but no prices,
// amounts or totals. The order of the first quotation is still told, but nothing is said about the
// second having none.
TEST_P(GestionesSolicitud_, DosCotizacionesEnLaColaDeSubdireccion)
{
    DosCotizaciones();
    // The quantity keeps three decimals under a heading of its own, and an empty line takes the
    // place of the totals before the count of lines.
    const QStringList esperado = {
        T("Responsable : ana"),
        T(""),
        T("Cotización: 900-1-1    02/mar/2026 10:15"),
        T("Proveedor : Papelera del Norte"),
        T("Se elaboró el CUADRO DE COTIZACIONES el 04/mar/2026 a las 12:30"),
        T("LUIS elaboró el cuadro."),
        T("Por el Proveedor cotizó PEDRO el 03/mar/2026 a las 09:00"),
        T("=================================================="),
        B(60) + T("Cantidad"),
        T("P-001-Papel bond carta_______________                          3.000"),
        T(""),
        B(56) + T("1 Renglones."),
        T(""),
        T("Para esta cotización se elaboró la ORDEN DE COMPRA No. 70 el 05/mar/2026 a las 16:45. El tipo de orden fué COMPRA  y la entrega sería en SERVICIOS GENERALES."),
        T(""),
        T("Cotización: 900-1-2    02/mar/2026 11:00"),
        T("Proveedor : Sin documentos"),
        T("Se elaboró el CUADRO DE COTIZACIONES el 04/mar/2026 a las 12:30"),
        T("=================================================="),
        B(60) + T("Cantidad"),
        T("P-001-Papel bond carta tamaño oficio                           3.000"),
        T(""),
        B(56) + T("1 Renglones."),
        T("****************************************************************"),
        T("PRODUCTOS PENDIENTES DE COTIZAR:"),
        T("P-002-Tóner negro______________________________      2.000"),
        T("1 Renglones.")};
    EXPECT_EQ(Texto(13, ColaSolicitud::Subdireccion).split(CRLF), esperado);
}

TEST_P(GestionesSolicitud_, OrdenDirectaConProveedorInexistente)
{
    // A direct order: purchasing number 0, order 71 and a supplier, 99, that is not registered.
    // The text must still come out, with a notice and the number in place of the supplier's name.
    Cabecera({30, 2, 3, kHoy.addDays(-4), QStringLiteral("ANA"), 0, 71, 99, QDateTime(QDate(2026, 3, 1), QTime(8, 0))});
    // 2 x 50 gives 100.00, and with 16 of tax the total is 116.00. The Dirección text of the same
    // request must show the quantity alone.
    Linea(30, 1, QStringLiteral("P-016"), QStringLiteral("Engrapadora"), 2, 50, 16);
    // Type 2 reads TRABAJO. Delivery 9 has no wording, so the sentence stops after the type and
    // keeps its trailing blank, which the expected lines include.
    OrdenCompra(71, QDateTime(QDate(2026, 3, 6), QTime(9, 5)), 2, 9);
    // The last, empty element stands for the line break that ends the text: splitting "a" followed
    // by CRLF gives "a" and an empty string.
    const QStringList compras = {
        T("Responsable : ANA"),
        T("Solicitud : 30    01/mar/2026 08:00     * CONTRATO *"),
        T("Proveedor : ** EL PROVEEDOR NO ESTA DADO DE ALTA ** = 99"),
        T(""),
        T("Para esta Solicitud se elaboró la ORDEN DE COMPRA No. 71 el 06/mar/2026 a las 09:05. El tipo de orden fué TRABAJO "),
        T(""),
        T("=================================================="),
        B(37) + T("Cant.         Precio      Importe"),
        T("P-016-Engrapadora____________________      2.000      50.00     100.00"),
        B(55) + T("SubTOTAL__     100.00"),
        B(55) + T("Impuesto__      16.00"),
        B(55) + T("TOTAL_____     116.00"),
        B(58) + T("1 Renglones."),
        T("")};
    EXPECT_EQ(Texto(30, ColaSolicitud::Compras).split(CRLF), compras);
    // The same heading, supplier notice and order sentence as in the purchasing queue; what
    // changes is the listing, which loses the price columns and the totals.
    const QStringList direccion = {
        T("Responsable : ANA"),
        T("Solicitud : 30    01/mar/2026 08:00     * CONTRATO *"),
        T("Proveedor : ** EL PROVEEDOR NO ESTA DADO DE ALTA ** = 99"),
        T(""),
        T("Para esta Solicitud se elaboró la ORDEN DE COMPRA No. 71 el 06/mar/2026 a las 09:05. El tipo de orden fué TRABAJO "),
        T(""),
        T("=================================================="),
        B(40) + T("Cantidad"),
        T("P-016-Engrapadora____________________      2.000"),
        T(""),
        B(36) + T("1 Renglones."),
        T("")};
    EXPECT_EQ(Texto(30, ColaSolicitud::Direccion).split(CRLF), direccion);
    // An order folio that finds no order: no listing at all.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FolioORC = 72 WHERE SMSC_Consecutivo = 30"));
    // Folio 72 has no order row. The request heading and the supplier notice go away together with
    // the listing, and just the responsible line and its line break are left.
    EXPECT_EQ(Texto(30, ColaSolicitud::Compras), T("Responsable : ANA") + CRLF);
}

TEST_P(GestionesSolicitud_, LosTotalesSonLosCentavosDeLaSumaExacta)
{
    // Two lines of half-cent prices and taxes: each line shows its own cents, halves up, and
    // the totals the cents of the exact sums (20.0100 and 0.0100), not the sums of the cents
    // shown (20.02).
    Cabecera({31, 2, 3, kHoy.addDays(-4), QStringLiteral("ANA"), 0, 71, 99, QDateTime(QDate(2026, 3, 1), QTime(8, 0))});
    // Linea stores an amount of 10.005 and a tax of 0.005. Two such lines make the rounding
    // visible: 10.005 shows as 10.01, but twice 10.005 is 20.01 and not 20.02.
    Linea(31, 1, QStringLiteral("P-016"), QStringLiteral("Engrapadora"), 1, 10.005, 0.005);
    Linea(31, 2, QStringLiteral("P-001"), QStringLiteral("Grapas"), 1, 10.005, 0.005);
    OrdenCompra(71, QDateTime(QDate(2026, 3, 6), QTime(9, 5)), 2, 9);
    const QStringList l = Texto(31, ColaSolicitud::Compras).split(CRLF);
    // SubTOTAL and Impuesto are the lines that tell the two ways of adding apart: rounding first
    // would give 20.02 and .02. The total is 20.0100 + 0.0100 = 20.02. An amount below one is
    // written without the leading zero.
    const QStringList esperado = {
        T("P-016-Engrapadora____________________      1.000      10.01      10.01"),
        T("P-001-Grapas_________________________      1.000      10.01      10.01"),
        B(55) + T("SubTOTAL__      20.01"),
        B(55) + T("Impuesto__        .01"),
        B(55) + T("TOTAL_____      20.02"),
    };
    // Looks for the first product line and compares the five lines from there on, so the heading,
    // already covered by the direct order test, does not matter here.
    const qsizetype i = l.indexOf(esperado.first());
    // Without this stop, an index of -1 would make the comparison below start from the wrong
    // place; the failure prints the whole text instead.
    ASSERT_GE(i, 0) << l.join('\n').toStdString();
    EXPECT_EQ(l.mid(i, esperado.size()).join('\n').toStdString(), esperado.join('\n').toStdString());
}

// Runs the TEST_P bodies above; a new test in this fixture is picked up without further
// registration.
PROVEXA_INSTANCIA_MOTORES(GestionesSolicitud_);
