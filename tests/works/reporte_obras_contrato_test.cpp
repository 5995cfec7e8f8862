// The works-by-contract workbook on both engines, read back from the workbook built: one
// contract alone, a contract with a payment without order number, an extension, a reduction and
// a rescheduling, two programmes on two sheets each closed with its subtotal, total and E12, a
// programme without a name, filters bound as values, and a file never overwritten.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "accountinglink/contexto_sesion.h"
#include "base_obras.h"
#include "celdas_obras.h"
#include "core/parametros.h"
#include "platform/workbook/libro_excel.h"
#include "works/reporte_obras_contrato.h"

using namespace provexa;
using namespace provexa::obras;
using namespace provexa::pruebas;

namespace {

// Tests insert rows, call Genera and read the workbook in libro. The programme names come from a
// function set in SetUp, not from the base, so a test decides by its cost centres whether a
// programme has a name.
class ReporteObrasContratoPrueba : public PruebaObras {
protected:
    void SetUp() override
    {
        PruebaObras::SetUp();
        // Without this check the set-up would go on after the base fixture had already skipped the
        // test.
        if (IsSkipped()) return;
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        ASSERT_TRUE(carpeta_.isValid());
        reporte.carpeta = carpeta_.path();
        reporte.ahora = QDateTime(QDate(2026, 8, 3), QTime(9, 30, 15));
        // The key is the first two pairs of the cost centre, so "01 02 03" and "01 02 05" both
        // resolve to this name. Every other programme gets an empty string, which is how the
        // nameless case is reached.
        reporte.nombreCCosto = [](const QString& cc) {
            return cc == u"01 02" ? QStringLiteral("PAVIMENTACION URBANA") : QString();
        };
    }
    // Naming a sheet activates it and it stays active, so later calls without a sheet keep reading
    // from that one. The order of the checks matters in tests with several sheets.
    QString Celda(const QString& direccion, const QString& hoja = {})
    {
        if (!hoja.isEmpty()) libro.ActivaHoja(hoja);
        return TextoCeldaObras(libro, direccion);
    }
    // Writes into libro without replacing it first. A test that needs a second workbook beside the
    // first passes its own, as the rerun in the first test does.
    FinReporteObras Genera()
    {
        ContextoSesion ctx;
        ctx.AbreContable();
        return GeneraReporteObrasContrato(*con, ctx.contable, reporte, libro);
    }
    // Sets only folio, amount, cost centre and contract number. Dates, account and contractor keep
    // the defaults of FilaObra, and some expectations below rest on them.
    void Contrato(int folio, const char* ccosto, const char* importe)
    {
        FilaObra c;
        c.folio = folio;
        c.importe = QString::fromLatin1(importe);
        c.ccosto = QString::fromLatin1(ccosto);
        c.contrato = QStringLiteral("C-%1").arg(folio);
        InsertaFilaObra(c);
    }

    LibroExcel libro;
    ReporteObrasContrato reporte;
    QTemporaryDir carpeta_;
};

// The smallest layout: the contract in row 14, SUMA in 15, a blank row and TOTAL in 17.
TEST_P(ReporteObrasContratoPrueba, UnContratoSoloSuSubtotalYSuTotal)
{
    Contrato(1, "01 02 03", "1000.50");
    ASSERT_EQ(Genera(), FinReporteObras::Guardado) << reporte.error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(reporte.archivo));
    EXPECT_TRUE(QFileInfo(reporte.archivo).fileName().startsWith(QStringLiteral("OBRAS POR CONTRATO 03 ")));
    EXPECT_TRUE(reporte.archivo.endsWith(QStringLiteral(" 093015.xlsx")));
    EXPECT_EQ(libro.CuentaHojas(), 1);
    EXPECT_EQ(libro.HojaActiva().Nombre(), QStringLiteral("PAVIMENTACION URBANA"));
    EXPECT_EQ(Celda(QStringLiteral("B1")), QStringLiteral("MUNICIPIO DE PRUEBA"));
    EXPECT_EQ(Celda(QStringLiteral("B6")), QStringLiteral("PROGRAMA: PAVIMENTACION URBANA"));
    EXPECT_EQ(Celda(QStringLiteral("C14")), QStringLiteral("C-1"));
    EXPECT_EQ(Celda(QStringLiteral("E14")), QStringLiteral("1000.5"));
    // Nothing has been paid, so the pending balance equals the contract amount.
    EXPECT_EQ(Celda(QStringLiteral("L14")), QStringLiteral("1000.5"));
    // These dates are not set by the test: they are the defaults of the inserted row.
    EXPECT_EQ(Celda(QStringLiteral("M14")), QStringLiteral("01/03/2026 al 30/09/2026"));
    EXPECT_EQ(Celda(QStringLiteral("J15")), QStringLiteral("SUMA"));
    EXPECT_EQ(Celda(QStringLiteral("K15")), QStringLiteral("=SUM(K14:K14)"));
    EXPECT_EQ(Celda(QStringLiteral("J17")), QStringLiteral("TOTAL"));
    EXPECT_EQ(Celda(QStringLiteral("K17")), QStringLiteral("=+K15"));
    // What is still to be paid: the contract amounts listed in E12, here just E14, less the
    // payments totalled in K17.
    EXPECT_EQ(Celda(QStringLiteral("L17")), QStringLiteral("=(+E14)- K17"));
    EXPECT_EQ(Celda(QStringLiteral("E12")), QStringLiteral("=(+E14)"));
    EXPECT_EQ(libro.HojaActiva().Pagina().orientacion, xl::Apaisada);
    EXPECT_EQ(libro.HojaActiva().Pagina().papel, xl::PapelOficio);

    // Run again in the same second: the first file stays, the second takes a suffix.
    LibroExcel otro;
    // Kept as a copy because the next run puts its own path in reporte.archivo.
    const QString primero = reporte.archivo;
    {
        ContextoSesion ctx;
        ctx.AbreContable();
        ASSERT_EQ(GeneraReporteObrasContrato(*con, ctx.contable, reporte, otro), FinReporteObras::Guardado);
    }
    EXPECT_NE(reporte.archivo, primero);
    EXPECT_TRUE(QFileInfo::exists(primero));
}

// Follows column L from row to row: 1000 less the payment of 300 is 700, plus the extension of 200
// is 900, less the reduction of 50 is 850, and the rescheduling with amount 0 leaves 850.
TEST_P(ReporteObrasContratoPrueba, LosMovimientosConSuSaldoPendiente)
{
    Contrato(1, "01 02 03", "1000");
    const struct {
        int interno;
        const char* tipo;
        const char* importe;
        const char* orden;
        int dia;
    } movimientos[] = {{1, "PG", "300", "", 5}, {2, "AM", "200", "NoREF", 6}, {3, "RD", "50", "NoREF", 7}, {4, "RE", "0", "NoREF", 8}};
    for (const auto& m : movimientos) {
        // The folio keeps its default, which has to be that of contract 1 for these rows to fall
        // under it.
        FilaObra f;
        f.interno = m.interno;
        f.tipo = QString::fromLatin1(m.tipo);
        f.importeMov = QString::fromLatin1(m.importe);
        f.orden = QString::fromLatin1(m.orden);
        // The days rise with the internal number, so date and number give the same order and the
        // running balance has one possible sequence.
        f.fechaMov = QDate(2026, 4, m.dia);
        InsertaFilaObra(f);
    }
    ASSERT_EQ(Genera(), FinReporteObras::Guardado) << reporte.error.toStdString();
    EXPECT_EQ(Celda(QStringLiteral("K15")), QStringLiteral("300"));
    // A payment with an empty order number shows a single space, not an empty cell.
    EXPECT_EQ(Celda(QStringLiteral("J15")), QStringLiteral(" "));
    EXPECT_EQ(Celda(QStringLiteral("L15")), QStringLiteral("700"));
    EXPECT_EQ(Celda(QStringLiteral("D16")), QStringLiteral("AMPLIACION"));
    EXPECT_EQ(Celda(QStringLiteral("E16")), QStringLiteral("200"));
    EXPECT_EQ(Celda(QStringLiteral("L16")), QStringLiteral("900"));
    EXPECT_EQ(Celda(QStringLiteral("D17")), QStringLiteral("REDUCCION"));
    // The reduction is stored as a positive 50 and printed negative, so the formula in E12 can
    // simply add it.
    EXPECT_EQ(Celda(QStringLiteral("E17")), QStringLiteral("-50"));
    EXPECT_EQ(Celda(QStringLiteral("L17")), QStringLiteral("850"));
    // A rescheduling carries no label in D; it shows by its text in the term column M.
    EXPECT_TRUE(Celda(QStringLiteral("D18")).isEmpty());
    EXPECT_FALSE(Celda(QStringLiteral("M18")).isEmpty());
    EXPECT_EQ(Celda(QStringLiteral("L18")), QStringLiteral("850"));
    EXPECT_EQ(Celda(QStringLiteral("K19")), QStringLiteral("=SUM(K14:K18)"));
    // Lists the contract, extension and reduction cells and leaves out rows 15 and 18. It amounts
    // to 1000 + 200 - 50 = 1150, which less the 300 paid agrees with the 850 in L18.
    EXPECT_EQ(Celda(QStringLiteral("E12")), QStringLiteral("=(+E14+E16+E17)"));
}

// A running balance that leaves the money type is left blank from there on and the caller is
// told, never a balance wrapped round.
TEST_P(ReporteObrasContratoPrueba, SaldoQueExcedeElTipoQuedaEnBlanco)
{
    // Row 14 holds the amount once and each extension adds it again, so L22 holds it nine times,
    // 899999999999991, and L23 would need ten times, 999999999999990.
    Contrato(1, "01 02 03", "99999999999999");
    for (int i = 1; i <= 9; ++i) {
        FilaObra f;
        f.interno = i;
        f.tipo = QStringLiteral("AM");
        f.importeMov = QStringLiteral("99999999999999");
        f.orden = QStringLiteral("NoREF");
        f.fechaMov = QDate(2026, 4, i);
        InsertaFilaObra(f);
    }
    // The overflow does not stop the report: the file is still saved, and the caller learns of it
    // through excedido.
    ASSERT_EQ(Genera(), FinReporteObras::Guardado) << reporte.error.toStdString();
    // Nine times the amount still fits; the tenth does not.
    for (const char* celda : {"L14", "L22"}) EXPECT_FALSE(Celda(QString::fromLatin1(celda)).isEmpty()) << celda;
    EXPECT_TRUE(Celda(QStringLiteral("L23")).isEmpty());
    EXPECT_TRUE(reporte.excedido);
}

// The contract of the other programme lies between the two of programme 02 by folio, so the rows
// have to be grouped by programme and not taken in folio order.
TEST_P(ReporteObrasContratoPrueba, CadaProgramaEnSuHojaCerrada)
{
    Contrato(1, "01 02 03", "100");
    Contrato(2, "01 04 01", "200");
    Contrato(3, "01 02 05", "300");
    ASSERT_EQ(Genera(), FinReporteObras::Guardado) << reporte.error.toStdString();
    ASSERT_EQ(libro.CuentaHojas(), 2);
    // The second programme has no name: its sheet is named by its ordinal.
    ASSERT_NE(libro.Hoja(QStringLiteral("HOJA 2")), nullptr);
    for (const QString& hoja : {QStringLiteral("PAVIMENTACION URBANA"), QStringLiteral("HOJA 2")}) {
        SCOPED_TRACE(hoja.toStdString());
        EXPECT_FALSE(Celda(QStringLiteral("E12"), hoja).isEmpty());
        // Relies on the Celda call just above having made this sheet the active one.
        EXPECT_EQ(libro.HojaActiva().Pagina().paginasAncho, 1);
    }
    // Programme 02: contracts 1 and 3.
    EXPECT_EQ(Celda(QStringLiteral("C14"), QStringLiteral("PAVIMENTACION URBANA")), QStringLiteral("C-1"));
    // Still on the sheet activated by the check before. Every contract has its own SUMA: C-1 in 14
    // with 15, C-3 in 17 with 18, and the total in 20 adds both.
    EXPECT_EQ(Celda(QStringLiteral("C17")), QStringLiteral("C-3"));
    EXPECT_EQ(Celda(QStringLiteral("K20")), QStringLiteral("=+K15+K18"));
    // Row numbering starts again on each sheet, so the single contract here has its total in row
    // 17.
    EXPECT_EQ(Celda(QStringLiteral("C14"), QStringLiteral("HOJA 2")), QStringLiteral("C-2"));
    EXPECT_EQ(Celda(QStringLiteral("J17")), QStringLiteral("TOTAL"));
}

TEST_P(ReporteObrasContratoPrueba, LosFiltrosSonValores)
{
    Contrato(1, "01 02 03", "100");
    Contrato(2, "01 04 01", "200");
    // A quote is part of the value, not of the statement: nothing matches, nothing is written.
    reporte.filtro.contrato = QStringLiteral("C-1' OR '1'='1");
    EXPECT_EQ(Genera(), FinReporteObras::SinDatos);
    // Tells a filter that matched nothing from a statement that failed: a quote pasted into the
    // SQL text could have broken it.
    EXPECT_TRUE(con->Errors().isEmpty());
    EXPECT_TRUE(QDir(carpeta_.path()).entryList(QDir::Files).isEmpty());

    // The contract filter has to be cleared first, or it would go on excluding everything.
    reporte.filtro = {};
    // The programme is the second pair of the cost centre, so "04" picks "01 04 01", contract 2.
    // The account parts and the contractor match the defaults of the inserted row, so they must
    // let it through.
    reporte.filtro.programa = QStringLiteral("04");
    reporte.filtro.cuenta1 = QStringLiteral("5101");
    reporte.filtro.cuenta2 = QStringLiteral("01");
    reporte.filtro.cuenta3 = QStringLiteral("001");
    reporte.filtro.contratista = QStringLiteral("CONSTRUCTORA DEL VALLE Y ASOCIADOS");
    ASSERT_EQ(Genera(), FinReporteObras::Guardado) << reporte.error.toStdString();
    EXPECT_EQ(Celda(QStringLiteral("C14")), QStringLiteral("C-2"));
    // Row 17 is where a second contract would start, as in the two-sheet test.
    EXPECT_TRUE(Celda(QStringLiteral("C17")).isEmpty());
}

// A plain TEST, as the function works on strings alone and needs no engine. Usable names are
// trimmed and cut to 30 characters, within Excel's limit of 31.
TEST(NombreHojaObras, LosNombresQueUnaHojaNoPuedeLlevar)
{
    const QStringList anteriores{QStringLiteral("VIVIENDA")};
    EXPECT_EQ(NombreHojaObras(QStringLiteral(" AGUA POTABLE "), 1, {}), QStringLiteral("AGUA POTABLE"));
    EXPECT_EQ(NombreHojaObras(QStringLiteral("ALUMBRADO PUBLICO DE LA CABECERA MUNICIPAL"), 1, {}),
              QStringLiteral("ALUMBRADO PUBLICO DE LA CABECE"));
    // An empty name, one with a character Excel forbids in sheet names, or one already taken is
    // replaced whole by the ordinal, 3 here, instead of being patched.
    for (const char* malo : {"", "OBRAS 2026/2027", "DRENAJE [NORTE]", "¿QUE? *", "VIVIENDA"})
        EXPECT_EQ(NombreHojaObras(QString::fromUtf8(malo), 3, anteriores), QStringLiteral("HOJA 3")) << malo;
}

PROVEXA_INSTANCIA_MOTORES(ReporteObrasContratoPrueba);

}  // namespace
