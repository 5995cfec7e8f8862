// The daily issues journal entry: the refusal while a requisition is captured, the day passed
// over when the debit side is empty, the line rows of both sides and the client flag.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>
#include <tuple>

#include "../budget/base_contable.h"
#include "accounting/corrida_polizas.h"
#include "accounting/corrida_polizas_sesion.h"
#include "accounting/poliza_salidas.h"
#include "accounting/procedimientos_contabilidad.h"
#include "core/sesion.h"
#include "platform/printing/impresora.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Builds requisitions in the main database, runs the daily issues entry over them and reads what
// reached [Polizas Diario] in the accounting database. The fixture seeds the journal catalogue and
// one product. A test then adds requisition headers and lines, and calls CorreSalidas or prepares
// its own run data. Messages collect in the global dialogos and printed output goes through the
// global gImpresora, so a test has to clear or restore both. Three tests go through a whole run,
// while the other two call the parameter builder and the pending-requisition check directly.
const QDate kDiaSalidas{2026, 5, 4};

class PolizaSalidas : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that function, so without
        // this test the seeding would go on without a usable connection.
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosContabilidad();
        CatalogoDePolizas();
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
        // '1151 01' is the account the credit line is expected to carry, while the debit account
        // comes from each requisition line.
        EjecutaSalidas(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                                      "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave, PRD_CuentaContab) VALUES "
                                      "('P 01', 'HOJAS', 1, 1, 1, 1, 2, 1, '1151 01')"));
    }
    // ASSERT leaves only this helper: a failed statement fails the test, but the calling code
    // still runs on.
    void EjecutaSalidas(const QString& sql, const QVariantList& v = {})
    {
        ASSERT_TRUE(con->Ejecuta(sql, v)) << sql.toStdString();
    }
    // Writes the header alone. An empty status is a requisition still captured, "A" a processed
    // one; dias moves it away from kDiaSalidas.
    void Requisicion(int folio, const char* estatus, int dias = 0)
    {
        EjecutaSalidas(QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, "
                                      "CRQ_Estatus, ALM_Clave) VALUES (1, ?, 5, ?, ?, 1)"),
                       {kDiaSalidas.addDays(dias).startOfDay(), folio, QString::fromLatin1(estatus)});
    }
    // The line is dated kDiaSalidas, so it matches only a header created with dias 0. The amount
    // travels as text and never passes through a binary double.
    void LineaRequisicion(int folio, int consecutivo, const char* importe, const char* cc)
    {
        EjecutaSalidas(QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, "
                                      "PRD_Codigo, DRQ_Consecutivo, DRQ_Importe, DRQ_Cuenta, DRQ_CCosto, ALM_Clave) "
                                      "VALUES (1, ?, 5, ?, 'P 01', ?, ?, '5101 01', ?, 1)"),
                       {kDiaSalidas.startOfDay(), folio, consecutivo, QString::fromLatin1(importe), QString::fromLatin1(cc)});
    }
    // Runs exactly one day, asking for number 10 as user 1, with a fixed "today" so that the
    // result doesn't depend on the clock. Messages of earlier runs are dropped first.
    ResultadoCorridaPolizas CorreSalidas(const QString& concepto)
    {
        DatosCorridaPolizas d;
        d.inicio = d.fin = kDiaSalidas;
        d.tipo = QStringLiteral("D");
        d.numero = 10;
        d.concepto = concepto;
        d.usuario = 1;
        d.hoy = QDate(2026, 5, 20);
        dialogos.Limpia();
        return CorrePolizasDiariasDeSesion(*ClasePolizaSalidas(0, false), d);
    }
};

// Position 4 of the parameters is the client flag: 1 for the first name, 0 for the second, which
// differs from it in both letter case and ending. Position 2 carries the warehouse given to the
// range, here 2.
TEST_P(PolizaSalidas, ValorDelClienteSegunLaEmpresa)
{
    const RangoAlmacenes r = RangoAlmacenes::De(2);
    EXPECT_EQ(ValoresPolizaSalida(kDiaSalidas, r, QStringLiteral("MUNICIPIO DE Torvale NORTE")).value(4).toInt(), 1);
    EXPECT_EQ(ValoresPolizaSalida(kDiaSalidas, r, QStringLiteral("MUNICIPIO DE TORVALE")).value(4).toInt(), 0);
    EXPECT_EQ(ValoresPolizaSalida(kDiaSalidas, r, QStringLiteral("OTRA")).value(2).toInt(), 2);
}

// With no requisition that day there is nothing to debit, and the table must stay wholly empty,
// without even header rows.
TEST_P(PolizaSalidas, SinSalidasNoHayPoliza)
{
    EXPECT_EQ(CorreSalidas(QStringLiteral("SALIDAS")).polizas, 0);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario]")).toInt(), 0);
}

// The lines of 100.25 and 50.00 give one debit each, the line of 0 gives none, and a single credit
// closes the entry: three rows. PCNC2 numbers them across both sides, so the credit is number 3.
// The apostrophe of the concept is dropped.
TEST_P(PolizaSalidas, LineasDeAmbosLadosNumeradasYSinComillas)
{
    Requisicion(1, "A");
    LineaRequisicion(1, 1, "100.25", "01 02");
    LineaRequisicion(1, 2, "50.00", "01 03");
    LineaRequisicion(1, 3, "0", "01 04");
    const ResultadoCorridaPolizas r = CorreSalidas(QStringLiteral("SALIDAS DE O'Brien"));
    ASSERT_EQ(r.polizas, 1);
    const auto texto = [&](const QString& sql) { return ValorContable(sql).toString(); };
    // Filtering on D and H keeps the entry's header rows out of the count.
    EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PDH IN ('D', 'H')")), QStringLiteral("3"));
    EXPECT_EQ(texto(QStringLiteral("SELECT PCONTAD || '|' || PCNC1 FROM [Polizas Diario] WHERE PDH = 'D' AND PCNC2 = 2")),
              QStringLiteral("01 03|1"));
    // Joining with a NULL would make the whole text NULL, so the two adjacent bars also prove that
    // the credit's cost centre is stored as an empty string.
    EXPECT_EQ(texto(QStringLiteral("SELECT PCUENTA || '|' || PCONTAD || '|' || PCONC FROM [Polizas Diario] "
                                   "WHERE PDH = 'H' AND PCNC2 = 3")),
              QStringLiteral("1151 01||SALIDAS DE OBrien"));
}

// One pending document is enough to refuse the whole range, even though requisition 1 is processed
// and could be booked. The refusal prints the list of pending documents, which is read back from a
// PDF.
TEST_P(PolizaSalidas, LaListaDeDocumentosSinProcesarSeImprimeAlRechazar)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString pdf = carpeta.filePath(QStringLiteral("sinprocesar.pdf"));
    gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    // In the range of two days: a captured requisition, a processed one, two captured receipts
    // (one a day) and a cancelled one; outside it a captured requisition.
    Requisicion(2, "");
    Requisicion(3, "A", 1);
    Requisicion(4, "", 2);
    for (const auto& [folio, dias, estatus] : {std::tuple{31, 0, ""}, std::tuple{32, 1, ""}, std::tuple{33, 1, "B"}})
        EjecutaSalidas(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                                      "CEC_Estatus) VALUES (1, 3, ?, ?, ?)"),
                       {folio, kDiaSalidas.addDays(dias).startOfDay(), QString::fromLatin1(estatus)});
    Requisicion(1, "A");
    LineaRequisicion(1, 1, "100.25", "01 02");

    DatosCorridaPolizas d;
    d.inicio = kDiaSalidas;
    d.fin = kDiaSalidas.addDays(1);
    d.tipo = QStringLiteral("D");
    d.numero = 10;
    d.usuario = 1;
    d.hoy = d.fin;
    // The class receives the same two dates as the run, so the documents it checks are those of
    // the days to be booked.
    const PolizaDeSalidasRevisadas clase(0, false, d.inicio, d.fin);
    dialogos.Limpia();
    const ResultadoCorridaPolizas r = CorrePolizasDiariasDeSesion(clase, d);
    // The printer is shared by the whole process, so it is restored before any assertion can leave
    // the test.
    gImpresora.EstableceDestino(nullptr);
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Rechazada);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_polizas::kDocumentosSinProcesar});
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario]")).toInt(), 0);

    QProcess p;
    // Needs pdftotext on the path; a tool that can't start makes the wait return false and fails
    // the test. "-layout" keeps the columns of a row on one text line and "-" sends the text to
    // standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    QStringList lineas;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!l.simplified().isEmpty()) lineas << l.simplified();
    // Column padding was collapsed above, so the headings match as plain text. The rows are read
    // from two lines further down, and the total of 3 stands for receipts 32 and 31 and
    // requisition 2.
    const qsizetype titulo = lineas.indexOf(QStringLiteral("Folio Fecha Tipo Mov."));
    ASSERT_GE(titulo, 0) << lineas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lineas.filter(QStringLiteral("Documentos sin procesar al ")).size() == 1);
    // Newest first, no warehouse column, the count.
    EXPECT_EQ(lineas.mid(titulo + 2, 4),
              (QStringList{"32 05/05/2026 Entrada x compra", "31 04/05/2026 Entrada x compra", "2 04/05/2026 Requisición",
                           "TOTAL DE DOCUMENTOS SIN PROCESAR: 3"}))
        << lineas.join(QLatin1Char('\n')).toStdString();
}

// Exercises the check without a run. Comparing with a filled optional makes an empty result fail
// too, instead of passing for "none pending". The range includes its end days: a one-day range
// finds the requisition, and one starting the day after doesn't.
TEST_P(PolizaSalidas, UnaRequisicionCapturadaDetieneLaCorrida)
{
    EXPECT_EQ(HayRequisicionesSinProcesar(gConexion, gEmpClave, kDiaSalidas, kDiaSalidas), std::optional<bool>(false));
    Requisicion(2, "");
    EXPECT_EQ(HayRequisicionesSinProcesar(gConexion, gEmpClave, kDiaSalidas, kDiaSalidas), std::optional<bool>(true));
    EXPECT_EQ(HayRequisicionesSinProcesar(gConexion, gEmpClave, kDiaSalidas.addDays(1), kDiaSalidas.addDays(3)),
              std::optional<bool>(false));
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(PolizaSalidas);
