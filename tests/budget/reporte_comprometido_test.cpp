// The committed-budget report over a small set of official receipts and purchase orders: its
// lines, group breaks and totals by account, by cost centre and as a plain list, the exercised
// variant with its journal entries, the level filter and the period.
#include <gtest/gtest.h>

#include "base_reportes.h"
#include "budget/reporte_comprometido.h"
#include "core/parametros.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Loads a fixed set of receipts and orders, prints the committed-budget report and compares its
// body line by line with the lines expected. SetUp inserts the rows, Imprime fills in March 2026
// and returns the printed body, and the listing tests pass a filter and compare the whole list, so
// an extra, missing or moved line fails them. The amounts expected are sums of the rows in SetUp,
// so changing one row there moves totals in several tests. The last test prints directly, because
// it looks at the title and at a period with no data.
const QString kRaya = QStringLiteral("--------------");

// googletest builds a new fixture for each test, so the rows are inserted again every time and
// sinFechas_ starts out false.
class ReporteComprometido : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function, so without this
        // return the inserts below would still run.
        if (IsSkipped() || HasFatalFailure()) return;
        // Requisitions 100 and 101 are the ones the orders below point to through
        // SMSC_Consecutivo.
        Inserta(QStringLiteral("INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo) VALUES (100);"
                               "INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo) VALUES (101)"));
        // Receipts: two committed ones on one account (the first in two lines), one exercised
        // with its journal entry, one cancelled.
        struct Recibo {
            int folio, referencia;
            const char* estatus;
            // Zero means that there is no journal entry; only receipt 33 carries one, 77.
            int poliza;
            // An invalid ejercido stands for a receipt not yet exercised and is stored as NULL by
            // the loop below.
            QDate fecha, ejercido;
            const char* nombre;
        } const recibos[] = {
            {31, 4455, "", 0, QDate(2026, 3, 2), QDate(), "RECIBO UNO"},
            {32, 4456, "", 0, QDate(2026, 3, 3), QDate(), "RECIBO DOS"},
            {33, 4457, "A", 77, QDate(2026, 3, 4), QDate(2026, 3, 20), "RECIBO PAGADO"},
            {34, 4458, "B", 0, QDate(2026, 3, 4), QDate(), "RECIBO CANCELADO"},
        };
        for (const Recibo& r : recibos)
            Inserta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_Referencia, SPA_Estatus, SPA_Poliza, "
                                   "SPA_FechaComprometido, SPA_FechaEjercido, SPA_Nombre) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {r.folio, r.referencia, QString::fromLatin1(r.estatus), r.poliza, r.fecha,
                     r.ejercido.isValid() ? QVariant(r.ejercido) : QVariant(), QString::fromLatin1(r.nombre)});
        // Receipt 31 has two lines on the same account and cost centre, which the report must
        // join: 120.5 + 9.5 prints as one line of 130.00. The 999 of cancelled receipt 34 is in
        // none of the expected totals, so letting that receipt in would show at once.
        struct LineaRecibo {
            int folio;
            const char *cuenta, *ccosto;
            double importe;
        } const lineas[] = {
            {31, "5101 01 001", "01 02 03", 120.5}, {31, "5101 01 001", "01 02 03", 9.5},
            {32, "5101 01 001", "01 02 03", 40},    {33, "5101 01 001", "01 02 03", 70},
            {34, "5101 01 001", "01 02 03", 999},
        };
        for (const LineaRecibo& l : lineas)
            Inserta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Cuenta, SPD_CCosto, SPD_Partida, "
                                   "SPD_ImporteActual) VALUES (?, ?, ?, '001', ?)"),
                    {l.folio, QString::fromLatin1(l.cuenta), QString::fromLatin1(l.ccosto), l.importe});
        // Orders: two committed ones, one cancelled, one paid after an undone payment, one whose
        // only payment was undone (committed again), one outside March.
        struct Orden {
            // The expected lines print supplier 7 as PAPELERA DEL NORTE and supplier 8 as
            // FERRETERIA SUR; this method inserts neither name.
            int folio, solicitud, proveedor;
            QDate fecha;
            const char* estatus;
        } const ordenes[] = {
            {500, 100, 7, QDate(2026, 3, 5), ""},  {501, 101, 8, QDate(2026, 3, 6), ""},
            {502, 100, 7, QDate(2026, 3, 6), "C"}, {503, 101, 8, QDate(2026, 3, 7), ""},
            {504, 100, 7, QDate(2026, 3, 8), ""},  {505, 100, 7, QDate(2026, 4, 10), ""},
        };
        for (const Orden& o : ordenes)
            Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, SMSC_Consecutivo, PRO_Clave, ORDC_FechaELAB, "
                                   "ORDC_EstatusC) VALUES (?, ?, ?, ?, ?)"),
                    {o.folio, o.solicitud, o.proveedor, o.fecha, QString::fromLatin1(o.estatus)});
        struct LineaOrden {
            int folio, renglon;
            const char *producto, *cuenta, *ccosto;
            // importe is the amount before tax and total the amount with it. Order 500 is
            // therefore 100 + 50 = 150 before tax and 116 + 58 = 174 with tax, and PAR_SepararIVA
            // decides which one is printed.
            double importe, total;
        } const renglones[] = {
            {500, 1, "P1", "5101 01 001", "01 02 04", 100, 116}, {500, 2, "P2", "5101 01 001", "01 02 04", 50, 58},
            {501, 1, "P1", "5101 01 002", "01 02 04", 10, 11.6}, {502, 1, "P1", "5101 01 001", "01 02 04", 5, 5.8},
            {503, 1, "P1", "5101 01 001", "01 02 04", 200, 232}, {504, 1, "P2", "5101 01 002", "01 02 05", 300, 348},
            {505, 1, "P2", "5101 01 002", "01 02 05", 1, 1.16},
        };
        for (const LineaOrden& l : renglones)
            Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Cuenta, "
                                   "SMSD_CCostos, ORDC_Importe, ORDC_Total) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {l.folio, l.renglon, QString::fromLatin1(l.producto), QString::fromLatin1(l.cuenta),
                     QString::fromLatin1(l.ccosto), l.importe, l.total});
        // Order 503 has two payment rows, the undone one with entry 5 and the live one with entry
        // 9. A join that took both would print the order twice or with the wrong entry. Order 504
        // has only an undone payment and so stays among the committed ones.
        Inserta(QStringLiteral(
            "INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Poliza, PAG_Fecha) "
            "VALUES (503, 1, 'C', 5, '2026-03-08 00:00:00');"
            "INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Poliza, PAG_Fecha) "
            "VALUES (503, 2, 'T', 9, '2026-03-10 00:00:00');"
            "INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Poliza, PAG_Fecha) "
            "VALUES (504, 1, 'C', 6, '2026-03-09 00:00:00')"));
    }

    // The filter is taken by value, so the dates filled in here never reach the caller's copy. The
    // result is checked with EXPECT because the ASSERT macros cannot be used in a function that
    // returns a value.
    QStringList Imprime(FiltroComprometido f)
    {
        // Only a missing date is filled in, so a test can still pass a period of its own. With
        // sinFechas_ set, both dates reach the report empty.
        if (!f.fechaInicial.isValid() && !sinFechas_) f.fechaInicial = QDate(2026, 3, 1);
        if (!f.fechaFinal.isValid() && !sinFechas_) f.fechaFinal = QDate(2026, 3, 31);
        EXPECT_EQ(ImprimirComprometido(f, QStringLiteral("Reporte de comprometido")), FinComprometido::Impreso);
        return Cuerpo();
    }
    // Set it before calling Imprime; it is the only way to print through that helper without a
    // period.
    bool sinFechas_ = false;
};

TEST_P(ReporteComprometido, PorCuentaElGrupoSigueAlCambiarDeTipo)
{
    // The receipts' last account is the orders' first: one group across the change of kind.
    const QStringList esperado = {
        "TIPO: RECIBOS OFICIALES",
        "CUENTA: 5101 01 001",
        "01 02 03 31 4455 02/03/2026 RECIBO UNO 130.00",
        "01 02 03 32 4456 03/03/2026 RECIBO DOS 40.00",
        kRaya,
        "TOTAL TIPO 170.00",
        "TIPO: ORDENES DE COMPRA",
        "01 02 04 500 05/03/2026 PAPELERA DEL NORTE 174.00",
        kRaya,
        "TOTAL CUENTA 344.00",
        "CUENTA: 5101 01 002",
        "01 02 04 501 06/03/2026 FERRETERIA SUR 11.60",
        "01 02 05 504 08/03/2026 PAPELERA DEL NORTE 348.00",
        kRaya,
        "TOTAL CUENTA 359.60",
        kRaya,
        "TOTAL TIPO 533.60",
        kRaya,
        "TOTAL GENERAL 703.60",
    };
    EXPECT_EQ(Texto(Imprime({})), Texto(esperado));
}

// Here no cost centre is shared by both kinds, yet the total of 01 02 03 still comes after the
// orders' heading, since the change of kind is printed before the change of group. Centre 01 02 04
// then adds 174.00 + 11.60 = 185.60 over two accounts.
TEST_P(ReporteComprometido, PorCentroDeCostoElTipoNuevoAntesDelTotalAnterior)
{
    FiltroComprometido f;
    f.orden = OrdenComprometido::CCostoCuenta;
    const QStringList esperado = {
        "TIPO: RECIBOS OFICIALES",
        "CENTRO DE COSTO: 01 02 03",
        "5101 01 001 31 4455 02/03/2026 RECIBO UNO 130.00",
        "5101 01 001 32 4456 03/03/2026 RECIBO DOS 40.00",
        kRaya,
        "TOTAL TIPO 170.00",
        "TIPO: ORDENES DE COMPRA",
        kRaya,
        "TOTAL CCOSTO 170.00",
        "CENTRO DE COSTO: 01 02 04",
        "5101 01 001 500 05/03/2026 PAPELERA DEL NORTE 174.00",
        "5101 01 002 501 06/03/2026 FERRETERIA SUR 11.60",
        kRaya,
        "TOTAL CCOSTO 185.60",
        "CENTRO DE COSTO: 01 02 05",
        "5101 01 002 504 08/03/2026 PAPELERA DEL NORTE 348.00",
        kRaya,
        "TOTAL TIPO 533.60",
        kRaya,
        "TOTAL GENERAL 703.60",
    };
    EXPECT_EQ(Texto(Imprime(f)), Texto(esperado));
}

TEST_P(ReporteComprometido, EjercidoConSuPolizaVigente)
{
    // Only what was paid: the receipt with its entry and the order once, with the entry of
    // its live payment; an undone payment alone leaves the order committed.
    const struct {
        const char* caso;
        OrdenComprometido orden;
        QStringList lineas;
    } casos[] = {
        {"plain list",
         OrdenComprometido::Resumen,
         {"TIPO: RECIBOS OFICIALES", "33 4457 04/03/2026 77 20/03/2026 RECIBO PAGADO 70.00", "TIPO: ORDENES DE COMPRA",
          "503 07/03/2026 9 10/03/2026 FERRETERIA SUR 232.00", kRaya, "TOTAL TIPO 232.00", kRaya,
          "TOTAL GENERAL 302.00"}},
        // One account across both kinds: its total comes after the orders' heading.
        {"by account",
         OrdenComprometido::CuentaCCosto,
         {"TIPO: RECIBOS OFICIALES", "CUENTA: 5101 01 001", "01 02 03 33 4457 04/03/2026 77 20/03/2026 RECIBO PAGADO 70.00",
          "TIPO: ORDENES DE COMPRA", "01 02 04 503 07/03/2026 9 10/03/2026 FERRETERIA SUR 232.00", kRaya,
          "TOTAL CUENTA 302.00", kRaya, "TOTAL TIPO 232.00", kRaya, "TOTAL GENERAL 302.00"}},
    };
    for (const auto& c : casos) {
        // Names the case in a failure message, since both cases fail on the same line of code.
        SCOPED_TRACE(c.caso);
        FiltroComprometido f;
        f.ejercido = true;
        f.orden = c.orden;
        EXPECT_EQ(Texto(Imprime(f)), Texto(c.lineas));
    }
}

// Each entry of a level list filters the level at its position, and an empty entry leaves that
// level open. The receipts lie on account 5101 01 001 and centre 01 02 03, so all three filters
// drop them and no receipts heading is expected. The range 05-04 is written backwards on purpose
// and still selects both 04 and 05.
TEST_P(ReporteComprometido, ResumenFiltroYAmplitudDelPeriodo)
{
    struct Caso {
        const char* nombre;
        QStringList nivelesCuenta, nivelesCCosto;
        bool separarIVA, sinFechas;
        QStringList lineas;
    } const casos[] = {
        {"third account level 002",
         {"", "", "002"},
         {},
         false,
         false,
         {"TIPO: ORDENES DE COMPRA", "501 06/03/2026 FERRETERIA SUR 11.60", "504 08/03/2026 PAPELERA DEL NORTE 348.00",
          kRaya, "TOTAL TIPO 359.60", kRaya, "TOTAL GENERAL 359.60"}},
        {"cost centres 04-05 of the third level, amounts before tax",
         {},
         {"", "", "05-04"},
         true,
         false,
         {"TIPO: ORDENES DE COMPRA", "500 05/03/2026 PAPELERA DEL NORTE 150.00", "501 06/03/2026 FERRETERIA SUR 10.00",
          "504 08/03/2026 PAPELERA DEL NORTE 300.00", kRaya, "TOTAL TIPO 460.00", kRaya, "TOTAL GENERAL 460.00"}},
        {"no dates: from 1900 to today",
         {"5101", "01", "002"},
         {},
         false,
         true,
         {"TIPO: ORDENES DE COMPRA", "501 06/03/2026 FERRETERIA SUR 11.60", "504 08/03/2026 PAPELERA DEL NORTE 348.00",
          "505 10/04/2026 PAPELERA DEL NORTE 1.16", kRaya, "TOTAL TIPO 360.76", kRaya, "TOTAL GENERAL 360.76"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The parameters are shared by the whole program, so every pass sets this value itself;
        // otherwise the amounts before tax of the second case would carry over into the third.
        Parametros().PAR_SepararIVA = c.separarIVA;
        // Without dates, order 505 of 10 April comes in and the total rises from 359.60 to 359.60
        // + 1.16 = 360.76.
        sinFechas_ = c.sinFechas;
        FiltroComprometido f;
        f.orden = OrdenComprometido::Resumen;
        f.nivelesCuenta = c.nivelesCuenta;
        f.nivelesCCosto = c.nivelesCCosto;
        EXPECT_EQ(Texto(Imprime(f)), Texto(c.lineas));
    }
}

TEST_P(ReporteComprometido, TituloYSinDatos)
{
    FiltroComprometido f;
    f.fechaInicial = QDate(2026, 3, 1);
    f.fechaFinal = QDate(2026, 3, 31);
    // A fatal check, because the title lines below can only be read from a report that was
    // printed.
    ASSERT_EQ(ImprimirComprometido(f, QStringLiteral("Reporte de comprometido")), FinComprometido::Impreso);
    // The heading is looked up in the lines of the whole document, while the other tests compare
    // only what Cuerpo returns.
    const QStringList l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("DETALLE DE COMPROMETIDO DEL 1 al 31 de Marzo de 2026")))
        << l.join('\n').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Centro de Costo Folio / Referencia Fecha Nombre Importe")));

    // A start after the end: nothing printed, the message.
    f.fechaInicial = QDate(2026, 4, 1);
    EXPECT_EQ(ImprimirComprometido(f, QStringLiteral("Reporte de comprometido")), FinComprometido::SinDatos);
    EXPECT_FALSE(HayDocumento());
    // Must stay fatal, as the next lines index the first message. The count of one also shows that
    // the successful print before it raised no message.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("No se encontraron informacón con esos criterios, Verifique..."));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Reporte de comprometido"));
}

// A TEST_P body does not run until its suite is instantiated, so the tests above depend on this
// line.
PROVEXA_INSTANCIA_MOTORES(ReporteComprometido);

}  // namespace
