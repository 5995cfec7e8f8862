// The lists of direct-delivery orders with and without a payment request on each engine: which
// orders each lists, their stored amounts, the layout with the bold total and the count, and
// the selection dialog that prints the ticked rows.
#include <gtest/gtest.h>

#include <QTableWidget>

#include "../budget/base_reportes.h"
#include "core/parametros.h"
#include "platform/controls/stext.h"
#include "requests/base_compras.h"
#include "treasury/forms/frm_rep_oc_directas.h"
#include "treasury/marcas/pagar_ocyro.h"
#include "treasury/reportes/lineas_reportes.h"
#include "treasury/solicitudes_pago/reportes_solicitud_pago.h"

namespace provexa::pruebas::prueba_reportes_oc_directas {
namespace {

using namespace solicitudes_pago;

// Both limits belong to the period. Order 107 is drawn up at 11:00 on the last day and must still
// be listed, so a query comparing with midnight of the end date would lose it.
const QDate kMarzoOCDirectas(2026, 3, 1);
const QDate kFinMarzoOCDirectas(2026, 3, 31);

// Fixture that loads nine orders before each test, so the tests share the same folios and amounts.
// A new order or line here changes the folio lists, totals and counts the tests expect.
class ReportesOCDirectas : public PruebaReportes {
protected:
    // Writes the order headers with one common line each, then the extra lines of 101 and 102,
    // then the payment requests for 101, 102 and 108.
    void SetUp() override
    {
        PruebaReportes::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the inserts below would run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        // The same 5 is the warehouse of the direct-delivery orders below and the argument of the
        // query in the test for unmarked orders; the three must change together.
        Parametros().PAR_AlmacenEntregaDirecta = 5;
        const QDate liberada(2026, 3, 5);
        // This date marks an order as not released; 105 carries it and must stay out of the list
        // of unmarked orders.
        const QDate sinLiberar(1900, 1, 1);
        // For the unmarked list, 103 and 107 qualify and the others each fail a condition: 101,
        // 102 and 108 have a request, 104 is cancelled, 105 is unreleased, 106 goes to warehouse 1
        // and 109 is drawn up on 1 April. As 109 was released on 5 March, it also shows that the
        // period goes by the date drawn up, not the release.
        struct Orden {
            int folio, almacen;
            const char* estatus;
            QDate liberacion, elaboracion;
        } const ordenes[] = {
            {101, 5, "", liberada, QDate(2026, 3, 2)},  {102, 5, "P", liberada, QDate(2026, 3, 2)},
            {103, 5, "T", liberada, QDate(2026, 3, 3)}, {104, 5, "C", liberada, QDate(2026, 3, 3)},
            {105, 5, "", sinLiberar, QDate(2026, 3, 3)}, {106, 1, "", liberada, QDate(2026, 3, 3)},
            {107, 5, "", liberada, QDate(2026, 3, 31)}, {108, 5, "", liberada, QDate(2026, 3, 2)},
            {109, 5, "", liberada, QDate(2026, 4, 1)},
        };
        for (const Orden& o : ordenes) {
            // Only 102 has supplier 8, so its printed row shows a different supplier name from the
            // rest. The 11:00 time is what puts 107 after midnight of the end date.
            Fila(QStringLiteral("COM_OrdenCOMPRA"), {{QStringLiteral("SMSC_FolioORC"), o.folio},
                                                      {QStringLiteral("PRO_Clave"), o.folio == 102 ? 8 : 7},
                                                      {QStringLiteral("ORDC_EntregarEN"), o.almacen},
                                                      {QStringLiteral("ORDC_EstatusC"), QString::fromLatin1(o.estatus)},
                                                      {QStringLiteral("ORDC_FechaLib"), o.liberacion.startOfDay()},
                                                      {QStringLiteral("ORDC_FechaELAB"), QDateTime(o.elaboracion, QTime(11, 0))}});
            // Gives every order a base amount of 100 + 16 = 116.
            Linea(o.folio, 1, "100", "16");
        }
        Linea(101, 2, "50", "0");  // stored without tax: it counts as stored
        Linea(102, 2, "900.25", "144.04");
        // The request for 108 is dated 1 April: it keeps the order out of the unmarked list, yet
        // falls outside March in the marked one.
        for (const auto& [folio, fecha, factura] : {std::tuple{101, QDate(2026, 3, 10), "F-101"},
                                                     std::tuple{102, QDate(2026, 3, 11), "F-102"},
                                                     std::tuple{108, QDate(2026, 4, 1), "F-108"}})
            Inserta(QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha, SPA_Factura) VALUES (?, ?, ?)"),
                    {folio, fecha.startOfDay(), QString::fromLatin1(factura)});
    }
    void TearDown() override
    {
        // The parameters are shared beyond the fixture, so they go back to their defaults;
        // otherwise warehouse 5 would carry over into later tests.
        Parametros() = CParametros{};
        PruebaReportes::TearDown();
    }
    // A failed insert is recorded with its table name but does not stop the setup, so later
    // failures in the same test may only be its consequence.
    void Fila(const QString& tabla, const ValoresFila& valores)
    {
        EXPECT_TRUE(InsertaFilaDePrueba(*con, tabla, valores, relleno_)) << tabla.toStdString();
    }
    // Amounts travel as text so that their decimals arrive exact; 99999999999999.9999 has more
    // digits than a double can hold.
    void Linea(int folio, int renglon, const char* importe, const char* impuesto)
    {
        Fila(QStringLiteral("COM_OrdenCOMPRAD"), {{QStringLiteral("SMSC_FolioORC"), folio},
                                                   {QStringLiteral("ORDC_Renglon"), renglon},
                                                   {QStringLiteral("PRD_Codigo"), QStringLiteral("P1")},
                                                   {QStringLiteral("ORDC_Cantidad"), 1},
                                                   {QStringLiteral("ORDC_Importe"), QString::fromLatin1(importe)},
                                                   {QStringLiteral("ORDC_Impuesto"), QString::fromLatin1(impuesto)}});
    }
    // Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. Callers
    // that index the rows therefore first assert the folios.
    std::vector<FilaOCDirecta> Filas(const CondicionSQL& consulta)
    {
        std::vector<FilaOCDirecta> filas;
        EXPECT_TRUE(LeeOCDirectas(con, consulta, filas));
        return filas;
    }
    // Keeps the order of the rows, so comparing with a list checks the sorting as well as the
    // content.
    static QList<int> Folios(const std::vector<FilaOCDirecta>& filas)
    {
        QList<int> r;
        for (const auto& f : filas) r << f.folio;
        return r;
    }
    // Passed to each row insert; gtest builds a new fixture for each test, so it starts again from
    // 500.
    int relleno_ = 500;
};

TEST_P(ReportesOCDirectas, LasOrdenesMarcadasConSuImporteGuardadoYSuCuenta)
{
    const auto filas = Filas(ConsultaOCDirectasConSolicitud(kMarzoOCDirectas, kFinMarzoOCDirectas));
    // The marked list goes by the request date: 108 was drawn up on 2 March but is left out for
    // its April request.
    ASSERT_EQ(Folios(filas), QList<int>({101, 102}));
    // 100 + 16 from the first line plus 50 + 0 from the second.
    EXPECT_EQ(filas[0].importe, TextoAMoneda(QStringLiteral("166")));
    // 116 from the first line plus 900.25 + 144.04 from the second.
    EXPECT_EQ(filas[1].importe, TextoAMoneda(QStringLiteral("1160.29")));
    EXPECT_EQ(filas[1].factura, QStringLiteral("F-102"));
    // A whole end day, and an empty start from the first date.
    EXPECT_EQ(Folios(Filas(ConsultaOCDirectasConSolicitud(QDate(), QDate(2026, 3, 10)))), QList<int>({101}));

    ASSERT_EQ(ImprimeOCDirectasConSolicitud(filas, kMarzoOCDirectas, kFinMarzoOCDirectas), compras::FinReporteOrdenes::Impreso);
    const QStringList l = LineasPdf();
    const QString texto = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QStringLiteral("ORDENES DE COMPRA DIRECTA CON SOLICITUD DE PAGO"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Folio Fecha Elab. Fecha Solic. Factura Proveedor Importe"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("101 02/03/2026 10/03/2026 F-101 PAPELERA DEL NORTE 166.00"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("102 02/03/2026 11/03/2026 F-102 FERRETERIA SUR 1,160.29"))) << Texto(l);
    // 166.00 + 1,160.29, the two rows above.
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL GENERAL 1,326.29"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("No. Ordenes: 2"))) << Texto(l);
}

TEST_P(ReportesOCDirectas, LasLiberadasSinMarcaSoloDeEntregaDirecta)
{
    // 'T' listed; cancelled, unreleased, to a warehouse, marked and out of the period not.
    const auto filas = Filas(ConsultaOCDirectasSinSolicitud(kMarzoOCDirectas, kFinMarzoOCDirectas, 5));
    ASSERT_EQ(Folios(filas), QList<int>({103, 107}));
    // The row's date is the release; the printed line below shows the date drawn up, 03/03, before
    // it.
    EXPECT_EQ(filas[0].fecha, QDate(2026, 3, 5));
    ASSERT_EQ(ImprimeOCDirectasSinSolicitud(filas, kMarzoOCDirectas, kFinMarzoOCDirectas), compras::FinReporteOrdenes::Impreso);
    const QStringList l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("103 03/03/2026 05/03/2026 PAPELERA DEL NORTE 116.00"))) << Texto(l);
    // Two orders of 116.00 each, 103 and 107.
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL GENERAL 232.00"))) << Texto(l);
    // The count line belongs only to the list with requests.
    EXPECT_FALSE(l.join(QLatin1Char('\n')).contains(QStringLiteral("No. Ordenes"))) << Texto(l);
}

// Orders whose sum lies past the money type: both lists print the total blank and tell it, never a
// total short of an order.
TEST_P(ReportesOCDirectas, ElTotalQueNoCabeSeDejaEnBlanco)
{
    std::vector<FilaOCDirecta> filas(10);
    for (size_t i = 0; i < filas.size(); ++i) {
        filas[i].folio = int32_t(200 + i);
        filas[i].importe = Moneda::MaximoColumna();
    }
    for (bool conSolicitud : {true, false}) {
        // Cleared on each pass, because the check below expects exactly one message and the first
        // list's would still be there.
        dialogos.Limpia();
        ASSERT_EQ(conSolicitud ? ImprimeOCDirectasConSolicitud(filas, kMarzoOCDirectas, kFinMarzoOCDirectas)
                               : ImprimeOCDirectasSinSolicitud(filas, kMarzoOCDirectas, kFinMarzoOCDirectas),
                  compras::FinReporteOrdenes::Impreso);
        const QStringList l = LineasPdf();
        // The list's contains matches a whole line, so this passes only if no figure follows the
        // label.
        EXPECT_TRUE(l.contains(QStringLiteral("TOTAL GENERAL"))) << Texto(l);
        EXPECT_EQ(dialogos.Textos(), QStringList{reportes_tesoreria::kTotalesExcedidos});
    }
}

// An order whose lines sum past the money type was read as 0.00: it shows and prints blank, the
// total blank and told once, and the selection refuses its tick with the order's message.
TEST_P(ReportesOCDirectas, LaOrdenQueNoCabeSeMuestraEnBlanco)
{
    for (int r = 3; r <= 12; ++r) Linea(102, r, "99999999999999.9999", "0");
    const auto filas = Filas(ConsultaOCDirectasConSolicitud(kMarzoOCDirectas, kFinMarzoOCDirectas));
    ASSERT_EQ(Folios(filas), QList<int>({101, 102}));
    EXPECT_EQ(filas[0].importe, TextoAMoneda(QStringLiteral("166")));
    // The amount has no value, which is different from 0.00; order 101 is still read normally.
    EXPECT_FALSE(filas[1].importe);

    dialogos.Limpia();
    ASSERT_EQ(ImprimeOCDirectasConSolicitud(filas, kMarzoOCDirectas, kFinMarzoOCDirectas), compras::FinReporteOrdenes::Impreso);
    const QStringList l = LineasPdf();
    // As a whole-line match, it proves the row ends at the supplier with no amount.
    EXPECT_TRUE(l.contains(QStringLiteral("102 02/03/2026 11/03/2026 F-102 FERRETERIA SUR"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL GENERAL"))) << Texto(l);
    EXPECT_EQ(dialogos.Textos(), QStringList{reportes_tesoreria::kTotalesExcedidos});

    dialogos.Limpia();
    frmRepOCDirectasSolicPagoSeleccionar d(filas, kMarzoOCDirectas, kFinMarzoOCDirectas);
    EXPECT_EQ(d.fgDatos->item(1, 6)->text(), QString());
    // Rows start ticked, as 101 does here, except one whose amount could not be held.
    EXPECT_EQ(d.fgDatos->item(1, 0)->checkState(), Qt::Unchecked);
    // The dialog undoes this tick at once and shows the message naming order 102.
    d.fgDatos->item(1, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(d.fgDatos->item(1, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialogos.Textos(), QStringList{marcas::textos::ImporteOrdenExcedido(102)});
    d.Aceptar();
    // Only 101 is printed, so the total is its 166 and can be given in full.
    EXPECT_EQ(d.Impresas(), 1);
    EXPECT_EQ(d.TotalImpreso(), TextoAMoneda(QStringLiteral("166")));
}

TEST_P(ReportesOCDirectas, LaSeleccionImprimeLasFilasMarcadas)
{
    const auto filas = Filas(ConsultaOCDirectasConSolicitud(kMarzoOCDirectas, kFinMarzoOCDirectas));
    {
        frmRepOCDirectasSolicPagoSeleccionar d(filas, kMarzoOCDirectas, kFinMarzoOCDirectas);
        ASSERT_EQ(d.fgDatos->rowCount(), 2);
        EXPECT_EQ(d.fgDatos->item(1, 6)->text(), QStringLiteral("1,160.29"));
        // Row 0 is order 101; 102 keeps its initial tick and is the only one printed.
        d.fgDatos->item(0, 0)->setCheckState(Qt::Unchecked);
        d.Aceptar();
        EXPECT_EQ(d.Impresas(), 1);
        EXPECT_EQ(d.TotalImpreso(), TextoAMoneda(QStringLiteral("1160.29")));
        const QStringList l = LineasPdf();
        EXPECT_TRUE(l.contains(QStringLiteral("TOTAL GENERAL 1,160.29"))) << Texto(l);
        EXPECT_TRUE(l.contains(QStringLiteral("No. Ordenes: 1"))) << Texto(l);
        EXPECT_FALSE(l.join(QLatin1Char('\n')).contains(QStringLiteral("F-101"))) << Texto(l);
    }
    frmRepOCDirectasSolicPagoSeleccionar ninguna(filas, kMarzoOCDirectas, kFinMarzoOCDirectas);
    for (int r = 0; r < ninguna.fgDatos->rowCount(); ++r) ninguna.fgDatos->item(r, 0)->setCheckState(Qt::Unchecked);
    // Accepting with nothing ticked still prints a document, with a zero total and count rather
    // than a notice.
    ninguna.Aceptar();
    const QStringList l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL GENERAL 0.00"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("No. Ordenes: 0"))) << Texto(l);
}

TEST_P(ReportesOCDirectas, LaVentanaSinDatosAvisaYNoImprime)
{
    // Hides the fixture's object of the same name, so the count covers only the messages raised
    // within this test.
    DialogosGuionados dialogos;
    frmRepOCDirectasLibSinSolPago f;
    f.txtFechaINI->setText(QDate(2020, 1, 1));
    f.txtFechaFIN->setText(QDate(2020, 1, 31));
    f.Imprimir();
    EXPECT_EQ(dialogos.Cuenta(compras::textos::kSinInformacion), 1);
    EXPECT_FALSE(HayDocumento());
    // The flag must be down again after the early exit with no data, and the same window then
    // prints March.
    EXPECT_FALSE(f.Imprimiendo);
    f.txtFechaINI->setText(kMarzoOCDirectas);
    f.txtFechaFIN->setText(kFinMarzoOCDirectas);
    f.Imprimir();
    EXPECT_TRUE(HayDocumento());
}

}  // namespace

// Parameterised tests run only once their suite is instantiated; this gives each test above a run
// per engine.
PROVEXA_INSTANCIA_MOTORES(ReportesOCDirectas);

}  // namespace provexa::pruebas::prueba_reportes_oc_directas
