// The investment and authorised-budget workbooks on both engines, read back from the workbook
// built: groups by programme with their lines, subtotals and total; only the supervision lines;
// the "6107" rule; the amount ministered from the expense data; extensions and reductions of the
// contracts on one account and cost centre, cancelled ones left out; no contract matching.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "accountinglink/contexto_sesion.h"
#include "base_obras.h"
#include "celdas_obras.h"
#include "accountinglink/enlace_contable.h"
#include "budget/presupuesto_cuenta.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/workbook/libro_excel.h"
#include "works/cifras_obra.h"
#include "works/reporte_gastos.h"
#include "works/reporte_inversion.h"

using namespace provexa;
using namespace provexa::obras;
using namespace provexa::pruebas;

namespace {

// Holds the report settings and the last workbook built. A test inserts contracts and movements,
// calls Genera and reads cells back with Celda, which looks at whatever libro then holds.
class ReporteInversionPrueba : public PruebaObras {
protected:
    void SetUp() override
    {
        PruebaObras::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it has to be checked again
        // here before going on.
        if (IsSkipped()) return;
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        ASSERT_TRUE(carpeta_.isValid());
        reporte.carpeta = carpeta_.path();
        // The clock is fixed because the title date and the file name come from it: 9:30:15 on 7
        // March 2026 gives "AL 7 DE MARZO DE 2026" and the suffix "093015".
        reporte.ahora = QDateTime(QDate(2026, 3, 7), QTime(9, 30, 15));
    }
    QString Celda(const QString& direccion) { return TextoCeldaObras(libro, direccion); }
    // Starts from an empty workbook, so a second run in the same test cannot read cells left by
    // the first. Only libro and the type are reset: a filter, flag or callback set on reporte
    // stays in force for later runs.
    FinReporteInversion Genera(LibroInversion tipo)
    {
        libro = LibroExcel();
        reporte.libro = tipo;
        ContextoSesion ctx;
        ctx.AbreContable();
        return GeneraReporteInversion(*con, ctx.contable, reporte, libro);
    }
    // A contract with its supervision account and cost centre.
    void Contrato(int folio, const char* cuenta, const char* ccosto, const char* cuentaSup = "5101 01 002",
                  const char* ccostoSup = "01 02 03")
    {
        FilaObra c;
        c.folio = folio;
        c.importe = QStringLiteral("1000");
        c.cuenta = QString::fromLatin1(cuenta);
        c.ccosto = QString::fromLatin1(ccosto);
        c.contrato = QStringLiteral("C-%1").arg(folio);
        InsertaFilaObra(c);
        // The supervision columns are filled in by a second statement, which needs the row to
        // exist already. It matches on the folio alone, so contracts are set up before the
        // movements that share their folio.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE COM_VD_ControldeObra SET OBR_NumerodeObra = ?, OBR_CuentaSupervision = ?, "
                               "OBR_CCostoSupervision = ?, OBR_Origen = 'FEDERAL' WHERE OBR_Folio = ?"),
                {QStringLiteral("OB-%1").arg(folio), QString::fromLatin1(cuentaSup), QString::fromLatin1(ccostoSup), folio}));
    }
    // The amount goes into importeMov, not into the contract's own importe. The status defaults to
    // "A", and "B" marks a cancelled movement.
    void Movimiento(int folio, int interno, const char* tipo, const char* importe, const char* estatus = "A")
    {
        FilaObra f;
        f.folio = folio;
        f.interno = interno;
        f.tipo = QString::fromLatin1(tipo);
        f.importeMov = QString::fromLatin1(importe);
        f.estatus = QString::fromLatin1(estatus);
        InsertaFilaObra(f);
    }
    // Gives at most six significant digits and no trailing zeros, so 150.50 becomes 150.5, to be
    // compared with the text of a cell.
    QString Cifra(Moneda m) { return QString::number(m.ADoble()); }

    LibroExcel libro;
    ReporteInversion reporte;
    QTemporaryDir carpeta_;
};

// Each contract takes two rows, its own and its supervision line. Contracts 1 and 2 share "01 02 "
// and fill rows 15 to 18, with the subtotal in 19. Row 20 stays blank, the second programme opens
// in 21, its lines are 22 and 23, its subtotal is 24 and the total is 26.
TEST_P(ReporteInversionPrueba, GruposPorProgramaConSubtotalYTotal)
{
    Contrato(1, "5101 01 001", "01 02 03");
    Contrato(2, "5101 01 001", "01 02 03");
    Contrato(3, "5101 01 001", "01 03 01");
    Movimiento(3, 1, "AM", "10");  // a movement row gives no line
    QStringList contratos;
    // Called once per contract, not per line: the three contracts give six lines but three calls.
    reporte.alContrato = [&](const NombresContratoInversion& n) { contratos << n.programa; };
    ASSERT_EQ(Genera(LibroInversion::Inversion), FinReporteInversion::Guardado) << reporte.error.toStdString();
    EXPECT_EQ(contratos.size(), 3);
    EXPECT_EQ(contratos.first(), QStringLiteral("TESORERIA"));
    EXPECT_EQ(QFileInfo(reporte.archivo).fileName(), QStringLiteral("REPORTE DE INVERSION AL 7 de Marzo de 2026 - 093015.xlsx"));
    // The formulas point at their own row, and the subtotal covers just the lines of its group.
    // The total adds the subtotals I19 and I24 rather than the whole column, which would count
    // every amount twice.
    const struct {
        const char* celda;
        const char* texto;
    } celdas[] = {
        {"B5", "AL 7 DE MARZO DE 2026"},
        {"B14", "01 02 "}, {"D14", "TESORERIA"},
        {"C15", "OB-1"}, {"E15", "PRESIDENCIA"}, {"G15", "CONTRATO"}, {"H15", "FEDERAL"},
        {"K15", "=I15-J15"}, {"M15", "=I15-L15"}, {"N15", "=J15-L15"},
        {"C16", " "}, {"D16", " - Supervisión (Gastos Indirectos )"},
        {"C17", "OB-2"}, {"C18", " "},
        {"H19", "SUMA"}, {"I19", "=SUM(I15:I18)"}, {"N19", "=SUM(N15:N18)"},
        {"B20", ""},
        {"B21", "01 03 "}, {"C22", "OB-3"}, {"I24", "=SUM(I22:I23)"},
        {"H26", "TOTAL"}, {"I26", "=+I19+I24"}, {"N26", "=+N19+N24"},
    };
    for (const auto& c : celdas)
        EXPECT_EQ(Celda(QString::fromLatin1(c.celda)), QString::fromUtf8(c.texto)) << c.celda;
    // The contract line's approved and ministered amounts are its authorised budget; the
    // supervision line has no expense data: nothing ministered.
    Moneda autorizado, suma;
    {
        // The expected figures are asked of the accounting functions instead of typed in, so they
        // follow the test data. The supervision account goes through the Suma variant, the
        // contract account through the plain one.
        ContextoSesion ctx;
        ctx.AbreContable();
        autorizado = PresupuestoAutorizado(ctx.contable, QStringLiteral("5101 01 001"), QStringLiteral("01 02 03"), 0);
        suma = PresupuestoAutorizadoSuma(ctx.contable, QStringLiteral("5101 01 002"), QStringLiteral("01 02 03"), 0);
    }
    EXPECT_EQ(Celda(QStringLiteral("I15")), Cifra(autorizado));
    EXPECT_EQ(Celda(QStringLiteral("J15")), Cifra(autorizado));
    EXPECT_EQ(Celda(QStringLiteral("I16")), Cifra(suma));
    EXPECT_EQ(Celda(QStringLiteral("J16")), QStringLiteral("0"));
    EXPECT_EQ(libro.HojaActiva().Pagina().orientacion, xl::Apaisada);
    EXPECT_EQ(libro.HojaActiva().Pagina().papel, xl::PapelOficio);
}

// The label follows the account of the line, not the kind of line. Contract 1 has 6107 in its main
// account, so row 15 reads SUPERVISION and its supervision line in 16 reads CONTRATO. Contract 2
// has it in the supervision account, so row 18 gets the label.
TEST_P(ReporteInversionPrueba, SoloSupervisionYLaReglaDe6107)
{
    Contrato(1, "5101 6107", "01 02 03");
    Contrato(2, "5101 01 001", "01 02 03", "5101 6107 001", "01 02 03 04 05");
    DatosRepGastos d;
    d.cuenta = QStringLiteral("5101 6107 001");
    d.ccostos = QStringLiteral("01 02 03");  // the supervision cost centre cut to 8 characters
    d.ministrado = TextoAMoneda(QStringLiteral("250.55"));
    ASSERT_TRUE(GrabaDatosRepGastos(*con, d));

    ASSERT_EQ(Genera(LibroInversion::Inversion), FinReporteInversion::Guardado) << reporte.error.toStdString();
    EXPECT_EQ(Celda(QStringLiteral("G15")), QStringLiteral("SUPERVISION"));
    EXPECT_EQ(Celda(QStringLiteral("G16")), QStringLiteral("CONTRATO"));
    EXPECT_EQ(Celda(QStringLiteral("G18")), QStringLiteral("SUPERVISION"));
    // The contract holds "01 02 03 04 05" and the expense data "01 02 03", so this amount is found
    // only when the cost centre is cut before the lookup.
    EXPECT_EQ(Celda(QStringLiteral("J18")), QStringLiteral("250.55"));

    // Each contract now gives a single line: OB-2 moves up to row 16 and takes its 250.55 from J18
    // to J16. The work number is printed on it, where the full report leaves a space on
    // supervision lines.
    reporte.soloSupervision = true;
    ASSERT_EQ(Genera(LibroInversion::Inversion), FinReporteInversion::Guardado) << reporte.error.toStdString();
    EXPECT_EQ(Celda(QStringLiteral("C15")), QStringLiteral("OB-1"));
    EXPECT_EQ(Celda(QStringLiteral("D15")), QStringLiteral("ARTICULOS DE LIMPIEZA"));
    EXPECT_EQ(Celda(QStringLiteral("C16")), QStringLiteral("OB-2"));
    EXPECT_EQ(Celda(QStringLiteral("J16")), QStringLiteral("250.55"));
    EXPECT_EQ(Celda(QStringLiteral("I17")), QStringLiteral("=SUM(I15:I16)"));
    EXPECT_EQ(Celda(QStringLiteral("I19")), QStringLiteral("=+I17"));
}

// The movements are added up over both contracts because they share account and cost centre:
// 100.10 of contract 1 plus 50.05 of contract 2 make the 150.15 extended, and 30.03 is the
// reduction. Counting the cancelled 999 would give 1149.15.
TEST_P(ReporteInversionPrueba, PresupuestoAutorizadoPorCuentaYCentroDeCosto)
{
    Contrato(1, "5101 01 001", "01 02 03");
    Contrato(2, "5101 01 001", "01 02 03");
    Movimiento(1, 1, "AM", "100.10");
    Movimiento(2, 1, "RA", "50.05");
    Movimiento(1, 2, "RD", "30.03");
    Movimiento(2, 2, "AM", "999", "B");  // cancelled: not counted
    Movimiento(2, 3, "RR", "888", "B");
    int avisos = 0;
    reporte.alContrato = [&](const NombresContratoInversion&) { ++avisos; };
    ASSERT_EQ(Genera(LibroInversion::PresupuestoAutorizado), FinReporteInversion::Guardado) << reporte.error.toStdString();
    EXPECT_EQ(avisos, 1);  // the labels show the first contract only
    EXPECT_TRUE(QFileInfo(reporte.archivo).fileName().startsWith(
        QStringLiteral("REPORTE DE PRESUPUESTO AUTORIZADO AL 7 de Marzo de 2026 - ")));
    EXPECT_EQ(Celda(QStringLiteral("B3")).trimmed(), QStringLiteral("REPORTE DE PRESUPUESTO AUTORIZADO"));
    // The date sits in B4 here and in B5 in the investment workbook, though the lines of both
    // start at row 15.
    EXPECT_EQ(Celda(QStringLiteral("B4")), QStringLiteral("AL 7 DE MARZO DE 2026"));
    Moneda total, autorizado;
    {
        ContextoSesion ctx;
        ctx.AbreContable();
        total = PresupuestoTotalCuenta(ctx.contable, QStringLiteral("5101 01 001"), QStringLiteral("01 02 03"), 0);
        autorizado = PresupuestoAutorizado(ctx.contable, QStringLiteral("5101 01 001"), QStringLiteral("01 02 03"), 0);
    }
    // Both contracts' lines (rows 15 and 17) show the same figures of their account and cost centre.
    for (const int r : {15, 17}) {
        SCOPED_TRACE(r);
        // Builds the address from column letter and row, so 'J' in row 15 reads J15.
        const auto celda = [&](char c) { return Celda(QString(QLatin1Char(c)) + QString::number(r)); };
        EXPECT_EQ(celda('I'), QStringLiteral("0"));
        EXPECT_EQ(celda('J'), QStringLiteral("150.15"));
        EXPECT_EQ(celda('K'), QStringLiteral("30.03"));
        // One arg call replaces every %1, giving "=I15+J15-K15" in row 15, which amounts to 0 +
        // 150.15 - 30.03 = 120.12.
        EXPECT_EQ(celda('L'), QStringLiteral("=I%1+J%1-K%1").arg(r));
        EXPECT_EQ(celda('M'), Cifra(total));
        EXPECT_EQ(celda('O'), Cifra(autorizado));
        EXPECT_EQ(celda('P'), QStringLiteral("=N%1-O%1").arg(r));
    }
    // The supervision line: no transfers.
    EXPECT_EQ(Celda(QStringLiteral("M16")), QStringLiteral("0"));
    // With one programme the lines end at 18, the subtotal is in 19 and the total in 21 refers to
    // that subtotal alone.
    EXPECT_EQ(Celda(QStringLiteral("P19")), QStringLiteral("=SUM(P15:P18)"));
    EXPECT_EQ(Celda(QStringLiteral("P21")), QStringLiteral("=+P19"));
}

// The base does hold a contract with a movement, so the empty result comes from the filter, which
// both workbooks have to apply.
TEST_P(ReporteInversionPrueba, SinContratosNoSeEscribeNada)
{
    Contrato(1, "5101 01 001", "01 02 03");
    Movimiento(1, 1, "AM", "100");
    reporte.filtro.contrato = QStringLiteral("C-9");
    for (const LibroInversion l : {LibroInversion::Inversion, LibroInversion::PresupuestoAutorizado})
        EXPECT_EQ(Genera(l), FinReporteInversion::SinDatos);
    // Checked after both runs, since they share the folder: neither may leave a file behind.
    EXPECT_TRUE(QDir(carpeta_.path()).entryList(QDir::Files).isEmpty());
}

// The TEST_P bodies above run only through this instantiation, which supplies the engine as their
// parameter.
PROVEXA_INSTANCIA_MOTORES(ReporteInversionPrueba);

}  // namespace
