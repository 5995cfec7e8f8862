// The cheque-request and cheque-stage reports over seeded tracking rows on each engine: which
// rows each filter keeps and the options text it adds, the printed lines (amounts requested or
// paid, the supplier's name cut, stage rows with dates and lag or with amount and cheque), the
// totals and the count, a missing table reported, and both windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

#include "../budget/base_reportes.h"
#include "core/forms/registro_formas.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "requests/forms/filtro_area_sms.h"
#include "treasury/forms/srep_cheques_oc.h"
#include "treasury/reportes/lineas_reportes.h"
#include "treasury/solicitudes_pago/reportes_cheques_oc.h"

namespace provexa::pruebas::prueba_reportes_cheques_oc {
namespace {

using namespace solicitudes_pago;
using namespace solicitudes_pago::textos_cheques_oc;

// Passed as today to the statements and printouts that the tests call directly, so their results
// do not hang on the clock. Request 503, dated 20 April, lies after it on purpose: it is kept
// while no date is asked for and drops out once a start date alone closes the range on this day.
const QDate kHoyChequesOC(2026, 3, 31);
// 36 and 35 characters.
const char* const kNombre36ChequesOC = "DISTRIBUIDORA DE MATERIALES DEL NORT";
// The two lengths stand on both sides of the cut: 35 characters print whole, while the
// 36-character name keeps its first 35 and gains three dots, ending in "DEL NOR...".
const char* const kNombre35ChequesOC = "COMERCIALIZADORA INDUSTRIAL DEL SUR";

// Seeds the same orders, requests, invoices, cheque and stages before each test; the counts and
// totals expected below are all worked out from these rows, so a new row here changes them.
class ReportesChequesOC : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        // A skip or a fatal failure inside the base SetUp returns from that function alone, so it
        // has to be asked for here before seeding goes on.
        if (IsSkipped() || HasFatalFailure()) return;
        // 501: a request without invoice or cheque; 502: two invoices and one cheque; 503: one
        // invoice, no cheque; 504: a supplier not in the catalogue.
        Inserta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (9, ?), (10, ?)"),
                {QString::fromLatin1(kNombre36ChequesOC), QString::fromLatin1(kNombre35ChequesOC)});
        // Order 504 gets no row here and its supplier 99 none in the catalogue. Supplier 7 is not
        // inserted by this fixture: it comes with the data the base class prepares.
        Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave) VALUES (501, 7), (502, 9), "
                               "(503, 10)"));
        // The sub-direction is a QVariant so that 501 can store NULL while 503 and 504 store 0.
        // Both forms are seeded because both have to print blank.
        const struct {
            int orden, solicitud, proveedor, direccion, departamento;
            QVariant subdireccion;
            QDate fecha;
        } solicitudes[] = {{501, 1, 7, 1, 2, QVariant(), QDate(2026, 3, 10)},
                           {502, 2, 9, 1, 4, 3, QDate(2026, 3, 15)},
                           {503, 3, 10, 2, 5, 0, QDate(2026, 4, 20)},
                           {504, 4, 99, 1, 2, 0, QDate(2026, 3, 16)}};
        for (const auto& s : solicitudes)
            Inserta(QStringLiteral("INSERT INTO COM_SolCheque (SMSC_FolioORC, CSC_SolCheque, CSC_FechaSol, PRO_Clave, "
                                   "SMSC_Consecutivo, DYD_ClaveDire, DYD_ClaveDepa, SDD_ClaveSubDire) VALUES "
                                   "(?, ?, ?, ?, 0, ?, ?, ?)"),
                    {s.orden, s.solicitud, s.fecha.startOfDay(), s.proveedor, s.direccion, s.departamento,
                     s.subdireccion});
        // 250.505 ends in half a cent: it prints as 250.51, and 100 + 250.505 = 350.505 prints as
        // 350.51 in the totals.
        Inserta(QStringLiteral("INSERT INTO COM_Factura (SMSC_FolioORC, CFA_NumFactura, CFA_Importe) VALUES "
                               "(502, 11, 100), (502, 12, 250.505), (503, 13, 75.25)"));
        // The cheque names the order and no invoice, so it shows on both invoice rows of 502 and
        // makes both of them count as paid.
        Inserta(QStringLiteral("INSERT INTO COM_Cheque (SMSC_FolioORC, CCH_FolioCheque, CCH_FechaCheque, CCH_Banco, "
                               "CCH_Recibio) VALUES (502, 9001, ?, '1102 01 001', 'JUAN LOPEZ')"),
                {QDate(2026, 3, 20).startOfDay()});
        // Stage 3 is not catalogued: its entry is left out.
        Inserta(QStringLiteral("INSERT INTO COM_Etapas (CET_IdEtapa, CET_EtaDescripcion) VALUES (1, 'REVISION'), "
                               "(5, 'CHEQUE');"
                               "INSERT INTO COM_EtapasDetalle (CET_IdEtapa, CED_IdDetalle, CED_Descripcion) VALUES "
                               "(1, 1, 'RECIBIDA'), (1, 2, 'DEVUELTA'), (5, 1, 'EMITIDO')"));
        // A missing real date is seeded in two forms, NULL and 1 January 1900; the second has to
        // print as no date with a lag of 0, not as a lag of many thousand days.
        const struct {
            int orden, etapa, estado;
            QVariant estimada, real;
        } entradas[] = {{502, 1, 1, QDate(2026, 3, 1).startOfDay(), QDate(2026, 3, 4).startOfDay()},
                        {502, 1, 2, QDate(2026, 3, 5).startOfDay(), QDate(1900, 1, 1).startOfDay()},
                        {502, 5, 1, QDate(2026, 3, 18).startOfDay(), QDate(2026, 3, 20).startOfDay()},
                        {502, 3, 1, QDate(2026, 3, 1).startOfDay(), QVariant()},
                        {503, 1, 1, QDate(2026, 4, 21).startOfDay(), QVariant()},
                        {501, 1, 1, QDate(2026, 3, 11).startOfDay(), QVariant()}};
        for (const auto& e : entradas)
            Inserta(QStringLiteral("INSERT INTO COM_OrdenesEtapa (SMSC_FolioORC, CET_IdEtapa, CED_IdDetalle, "
                                   "COE_FechaEnt, COE_FechaReal) VALUES (?, ?, ?, ?, ?)"),
                    {e.orden, e.etapa, e.estado, e.estimada, e.real});
    }
    // Counts by walking the recordset to its end. A statement that fails is recorded with its text
    // and counts as 0 rows; EXPECT is used because ASSERT cannot return from a function that gives
    // a value.
    int FilasChequesOC(const CondicionSQL& c)
    {
        const auto rs = con->Ejecuta(c.texto, c.valores);
        EXPECT_TRUE(rs) << c.texto.toStdString();
        int n = 0;
        for (; rs && !rs->EOF_(); rs->MoveNext()) ++n;
        return n;
    }
};

TEST_P(ReportesChequesOC, FiltrosDeSolicitudesYSuTextoDeOpciones)
{
    // Each case sets its criteria through a function, and the same criteria then go to the options
    // text and to the statement, so what the heading says and what the rows hold are checked
    // together. With no filter the four rows are 501, 502 twice (one for each invoice) and 503;
    // 504 is left out.
    const struct {
        std::function<void(CriteriosChequesOC&)> pon;
        const char* opciones;
        int filas;
    } casos[] = {
        {[](CriteriosChequesOC&) {}, "Mostrar todas las fechas", 4},
        // A start date alone ends today.
        {[](CriteriosChequesOC& c) { c.inicial = QDate(2026, 3, 12); }, "Del 12/MAR/2026 al 31/MAR/2026", 2},
        {[](CriteriosChequesOC& c) {
             // The end date belongs to the range: request 501 is dated exactly 10 March and is the
             // one row found.
             c.inicial = QDate(2026, 3, 1);
             c.final_ = QDate(2026, 3, 10);
         },
         "Del 01/MAR/2026 al 10/MAR/2026", 1},
        {[](CriteriosChequesOC& c) {
             // The two rows are the two invoices of the single request 502.
             c.direccion = 1;
             c.subdireccion = 3;
             c.departamento = 4;
         },
         "Mostrar todas las fechas, Dir. 1, Subdir. 3, C.Costo 4", 2},
        // No sub-direction counts as sub-direction 0: not a filter.
        {[](CriteriosChequesOC& c) { c.direccion = 1; }, "Mostrar todas las fechas, Dir. 1", 3},
        {[](CriteriosChequesOC& c) { c.proveedor = 7; }, "Mostrar todas las fechas, Prov. 7", 1},
        {[](CriteriosChequesOC& c) { c.orden = 503; }, "Mostrar todas las fechas, O. Compra 503", 1},
        {[](CriteriosChequesOC& c) { c.factura = 12; }, "Mostrar todas las fechas, No. Fact. 12", 1},
    };
    for (const auto& c : casos) {
        // New criteria on every turn, so no filter is carried over from the case before.
        CriteriosChequesOC cr;
        c.pon(cr);
        EXPECT_EQ(OpcionesSolCheques(cr, kHoyChequesOC), QString::fromUtf8(c.opciones));
        EXPECT_EQ(FilasChequesOC(ConsultaSolCheques(cr, kHoyChequesOC)), c.filas) << c.opciones;
    }
}

TEST_P(ReportesChequesOC, SolicitudesImpresasConTotalesYNombresCortados)
{
    ASSERT_EQ(ImprimeSolCheques(con, {}, kHoyChequesOC), FinReporteChequesOC::Impreso);
    const QStringList l = LineasPdf();
    // Counts the lines that contain the text. Comparing with 1 therefore checks that the line is
    // there and also that it is not printed twice.
    const auto tiene = [&l](const QString& t) { return l.filter(t).size(); };
    EXPECT_EQ(tiene(QStringLiteral("REPORTE DE SOLICITUDES DE CHEQUE POR ORDEN DE COMPRA")), 1) << Texto(l);
    EXPECT_EQ(tiene(QStringLiteral("OPCIONES DE IMPRESION: Mostrar todas las fechas")), 1);
    // Without invoice or cheque: nothing requested or paid, no cheque data (a zero number and
    // the missing sub-direction print blank).
    EXPECT_EQ(tiene(QStringLiteral("501 1 00007 PAPELERA DEL NORTE 0.00 0.00 1 2")), 1) << Texto(l);
    // Two invoices and one cheque: two rows, both paid.
    EXPECT_EQ(tiene(QStringLiteral("502 2 11 00009 DISTRIBUIDORA DE MATERIALES DEL NOR... 0.00 100.00 9001 "
                                   "20/MAR/2026 1102 01 001 JUAN LOPEZ 1 3 4")),
              1);
    // The expected text stops at the cheque number, since the rest repeats the row above.
    EXPECT_EQ(tiene(QStringLiteral("502 2 12 00009 DISTRIBUIDORA DE MATERIALES DEL NOR... 0.00 250.51 9001")), 1);
    // An invoice goes to the requested column while its order has no cheque, and to the paid
    // column once it has one: 75.25 stands first here, 0.00 second.
    EXPECT_EQ(tiene(QStringLiteral("503 3 13 00010 COMERCIALIZADORA INDUSTRIAL DEL SUR 75.25 0.00 2 5")), 1);
    EXPECT_EQ(tiene(QStringLiteral("TOTAL IMPORTES: 75.25 350.51")), 1);
    // The count is of printed rows, not of requests: three requests give four rows because 502 has
    // two invoices.
    EXPECT_EQ(tiene(QStringLiteral("TOTAL DE REGISTROS: 4")), 1);
    // The key is padded with zeros to five digits and a name of exactly 35 characters is not cut.
    EXPECT_EQ(ProveedorChequesOC(10, QString::fromLatin1(kNombre35ChequesOC)),
              QStringLiteral("00010 ") + QString::fromLatin1(kNombre35ChequesOC));

    // Nothing found: nothing printed.
    CriteriosChequesOC nada;
    nada.orden = 999;
    EXPECT_EQ(ImprimeSolCheques(con, nada, kHoyChequesOC), FinReporteChequesOC::SinDatos);
    EXPECT_FALSE(HayDocumento());
}

TEST_P(ReportesChequesOC, EtapasFiltradasEImpresasConDesfase)
{
    // Rows are stage entries times invoices. 502 has three catalogued entries and two invoices,
    // which gives 6, and 503 adds 1, making 7. The entry of 501 gives no row, as that order has no
    // invoice. Stage 5 alone is 1 x 2 = 2; stage 1 is 2 x 2 + 1 = 5; its state 2 is 1 x 2 = 2.
    const struct {
        bool unaEtapa;
        int etapa, estado, proveedor;
        int filas;
    } casos[] = {{false, 0, 0, 0, 7}, {true, 5, 0, 0, 2}, {true, 1, 0, 0, 5}, {true, 1, 2, 0, 2}, {false, 0, 0, 10, 1}};
    for (const auto& c : casos) {
        CriteriosChequesOC cr;
        cr.unaEtapa = c.unaEtapa;
        cr.etapa = c.etapa;
        cr.estado = c.estado;
        cr.proveedor = c.proveedor;
        EXPECT_EQ(FilasChequesOC(ConsultaEtapasCheque(cr, kHoyChequesOC)), c.filas)
            << c.etapa << '/' << c.estado << '/' << c.proveedor;
    }
    // The criteria are filled in another order than they print: supplier, order and invoice follow
    // in the text whatever was set first. The words also differ from the short forms of the
    // request report.
    CriteriosChequesOC f;
    f.orden = 502;
    f.factura = 11;
    f.proveedor = 9;
    EXPECT_EQ(OpcionesEtapasCheque(f, kHoyChequesOC),
              QStringLiteral("Mostrar todas las fechas, Proveedor: 9, Orden de Compra: 502, Número de Factura: 11"));

    // The lag is the real date minus the estimated one in days, so late is positive and early
    // negative. With either date missing it is 0.
    const struct {
        QDate estimada, real;
        int desfase;
    } desfases[] = {{QDate(2026, 3, 1), QDate(2026, 3, 4), 3},
                    {QDate(2026, 3, 5), QDate(), 0},
                    {QDate(2026, 3, 5), QDate(2026, 3, 2), -3},
                    {QDate(), QDate(2026, 3, 2), 0}};
    for (const auto& d : desfases) EXPECT_EQ(DesfaseChequesOC(d.estimada, d.real), d.desfase);

    ASSERT_EQ(ImprimeEtapasCheque(con, {}, kHoyChequesOC), FinReporteChequesOC::Impreso);
    const QStringList l = LineasPdf();
    const auto tiene = [&l](const QString& t) { return l.filter(t).size(); };
    EXPECT_EQ(tiene(QStringLiteral("REPORTE ESTADÍSTICO DE CHEQUES POR ORDEN DE COMPRA, TODAS LAS ETAPAS")), 1) << Texto(l);
    // Another stage: dates and lag, no amount; no real date: lag 0.
    EXPECT_EQ(tiene(QStringLiteral("502 11 00009 DISTRIBUIDORA DE MATERIALES DEL NOR... 0.00 2 15/MAR/2026 "
                                   "1-RECIBIDA 01/MAR/2026 04/MAR/2026 3")),
              1)
        << Texto(l);
    // Found twice because the entry repeats for the two invoices of 502.
    EXPECT_EQ(tiene(QStringLiteral("1-DEVUELTA 05/MAR/2026 0")), 2);
    // The cheque stage: amount and cheque, no dates.
    EXPECT_EQ(tiene(QStringLiteral("502 12 00009 DISTRIBUIDORA DE MATERIALES DEL NOR... 250.51 2 15/MAR/2026 "
                                   "5-EMITIDO 9001 20/MAR/2026 1102 01 001 JUAN LOPEZ")),
              1);
    // Only the stage 5 rows carry an amount, so an invoice that appears under three entries is
    // added once: 100 + 250.505 = 350.505.
    EXPECT_EQ(tiene(QStringLiteral("TOTAL IMPORTES: 350.51")), 1);
    EXPECT_EQ(tiene(QStringLiteral("TOTAL DE REGISTROS: 7")), 1);
    EXPECT_EQ(tiene(QStringLiteral("NOTA: DESF. = SIGNIFICA DESFASE EN DÍAS DE LA FECHA ESTIMADA CONTRA LA REAL (+-)")), 1);
}

// Paid invoices whose sum lies past the money type: the paid total of both printouts prints blank
// and the notice follows, never a total short of an invoice; the requested total still prints.
TEST_P(ReportesChequesOC, TotalesQueNoCabenSeDejanEnBlanco)
{
    // Amounts are held as 64-bit counts of ten-thousandths, which reach about 922 million million.
    // Nine of these invoices still fit beside the seeded ones, about 900 million million; the
    // tenth takes the sum to about 1,000 million million, past the end.
    for (int factura = 14; factura <= 23; ++factura)
        Inserta(QStringLiteral("INSERT INTO COM_Factura (SMSC_FolioORC, CFA_NumFactura, CFA_Importe) VALUES "
                               "(502, ?, 99999999999999.99)"),
                {factura});
    // Emptied before each printout, so the list compared afterwards proves that this one gave the
    // notice exactly once.
    dialogos.Limpia();
    ASSERT_EQ(ImprimeSolCheques(con, {}, kHoyChequesOC), FinReporteChequesOC::Impreso);
    QStringList l = LineasPdf();
    // The whole line is compared here, not a part of it, so nothing may follow 75.25: the paid
    // total is blank. The count is the 4 seeded rows plus 10.
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL IMPORTES: 75.25"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL DE REGISTROS: 14"))) << Texto(l);
    EXPECT_EQ(dialogos.Textos(), QStringList{reportes_tesoreria::kTotalesExcedidos});

    dialogos.Limpia();
    ASSERT_EQ(ImprimeEtapasCheque(con, {}, kHoyChequesOC), FinReporteChequesOC::Impreso);
    l = LineasPdf();
    // This report has a single amount total, so a blank one leaves just the caption on the line.
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL IMPORTES:"))) << Texto(l);
    EXPECT_EQ(dialogos.Textos(), QStringList{reportes_tesoreria::kTotalesExcedidos});
}

TEST_P(ReportesChequesOC, TablaFaltanteSeReportaYNoImprime)
{
    Inserta(QStringLiteral("DROP TABLE COM_Cheque"));
    // An error while reading has to come back as Falla, apart from SinDatos, so that a broken
    // database is not taken for an empty result.
    EXPECT_EQ(ImprimeSolCheques(con, {}, kHoyChequesOC), FinReporteChequesOC::Falla);
    EXPECT_FALSE(dialogos.mostrados.empty());
    EXPECT_FALSE(HayDocumento());
}

// Both windows as a user on a 1366x768 screen drives them.
TEST_P(ReportesChequesOC, VentanasImprimenYAvisanSinRegistros)
{
    // The windows are opened by name further down, so their names have to be registered first;
    // both are withdrawn again at the end of the test.
    RegistraFormasReportesChequesOC();
    // Gives null when the form cannot be opened. The cast of a null pointer is null as well, so
    // the ASSERT after each call stops the test before the window is used.
    const auto abre = [](const char* nombre) {
        QWidget* f = AbreForma(QString::fromLatin1(nombre), {}, {}, Presentacion::Propia);
        if (f) {
            f->show();
            QApplication::setActiveWindow(f);
        }
        return f;
    };
    // Saves a picture of the window only when the environment variable names a folder; an ordinary
    // run leaves no files. Pending events are handled first so that the layout is finished when
    // the picture is taken.
    const auto captura = [](QWidget* f) {
        const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS");
        if (carpeta.isEmpty()) return;
        QDir().mkpath(carpeta);
        QApplication::processEvents();
        EXPECT_TRUE(f->grab().save(carpeta + QLatin1Char('/') + f->objectName() + QStringLiteral(".png")));
    };

    // Each window captions its dates and its frame in its own words.
    const auto rotulos = [](QWidget* f) {
        QStringList t;
        for (auto* g : f->findChildren<QGroupBox*>()) t << g->title();
        for (auto* l : f->findChildren<QLabel*>()) t << l->text();
        return t;
    };

    // A QPointer turns null if the window is destroyed, so it cannot be left dangling once the
    // window closes.
    QPointer<SRepSolChequeOC> s = qobject_cast<SRepSolChequeOC*>(abre("SRepSolChequeOC"));
    ASSERT_TRUE(s);
    for (const char* r : {"DATOS GENERAES", "FECHAS", "Fecha inicial", "Fecha Final"})
        EXPECT_TRUE(rotulos(s).contains(QString::fromUtf8(r))) << r;
    EXPECT_EQ(s->lblNomProv->Caption(), kTodosProveedores);
    EXPECT_FALSE(s->Area->txtClaveSubDire->isEnabled());
    s->txtOC->setText(999);
    s->btnIMPRIMIR->click();
    // ASSERT, because the next lines read the first element and an empty list would be read out of
    // bounds.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, kSinRegistros);
    EXPECT_EQ(dialogos.mostrados[0].titulo, kTituloAviso);
    EXPECT_FALSE(HayDocumento());
    // An emptied order field is no filter, so the same window now finds the four rows.
    s->txtOC->setText(QString());
    s->btnIMPRIMIR->click();
    EXPECT_TRUE(LineasPdf().filter(QStringLiteral("TOTAL DE REGISTROS: 4")).size() == 1);
    // The file is named after the form alone, so a second engine would write over the first one's
    // picture.
    if (!EsPostgres()) captura(s);
    s->close();

    QPointer<SRepEstadChequeOC> e = qobject_cast<SRepEstadChequeOC*>(abre("SRepEstadChequeOC"));
    ASSERT_TRUE(e);
    for (const char* r : {"FECHA", "Del", "al"}) EXPECT_TRUE(rotulos(e).contains(QString::fromUtf8(r))) << r;
    EXPECT_FALSE(e->txtEtapa->isVisible());
    // Button 1 asks for a single stage and brings up the stage list; button 0 goes back to all of
    // them.
    e->optTipoEt[1]->click();
    ASSERT_TRUE(e->txtEtapa->isVisible());
    // Entries join key and description with an underscore. Stage 3 is missing although an order
    // uses it, because the list comes from the stage catalogue.
    QStringList etapas;
    for (int i = 0; i < e->txtEtapa->count(); ++i) etapas << e->txtEtapa->itemText(i);
    EXPECT_EQ(etapas, (QStringList{QStringLiteral("1_REVISION"), QStringLiteral("5_CHEQUE")}));
    // Picking stage 5 fills the state list with the states of that stage, after a first entry that
    // stands for all of them. That first entry is left as it is, so the printout below has its 2
    // rows.
    e->txtEtapa->setCurrentIndex(1);
    QStringList estados;
    for (int i = 0; i < e->txtEstado->count(); ++i) estados << e->txtEstado->itemText(i);
    EXPECT_EQ(estados, (QStringList{kTodosLosEstados, QStringLiteral("1_EMITIDO")}));
    if (!EsPostgres()) captura(e);
    e->btnIMPRIMIR->click();
    const QStringList l = LineasPdf();
    EXPECT_EQ(l.filter(QStringLiteral("REPORTE ESTADÍSTICO DE CHEQUES POR ORDEN DE COMPRA, ETAPA: CHEQUE")).size(), 1)
        << Texto(l);
    EXPECT_EQ(l.filter(QStringLiteral("TOTAL DE REGISTROS: 2")).size(), 1);
    // All stages again: the stage fields hidden and emptied.
    e->optTipoEt[0]->click();
    EXPECT_FALSE(e->txtEtapa->isVisible());
    EXPECT_EQ(e->txtEtapa->count(), 0);
    e->close();
    QuitaRegistroForma(QStringLiteral("SRepSolChequeOC"));
    QuitaRegistroForma(QStringLiteral("SRepEstadChequeOC"));
}

// Runs the tests above once for each engine; without it the TEST_P bodies would have no parameters
// to run with.
PROVEXA_INSTANCIA_MOTORES(ReportesChequesOC);

}  // namespace
}  // namespace provexa::pruebas::prueba_reportes_cheques_oc
