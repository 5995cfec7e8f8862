// The expenses workbook on both engines: the budget statement by validation mode and level
// boxes, one line per account and cost centre with the figures of its budget, the items with
// their titles and subtotals, no budget at all, and the expense data stored per account and
// cost centre.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "base_obras.h"
#include "celdas_obras.h"
#include "accountinglink/consulta_contable.h"
#include "accountinglink/enlace_contable.h"
#include "budget/presupuesto_cuenta.h"
#include "budget/procedimientos_presupuesto.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/workbook/libro_excel.h"
#include "works/cifras_obra.h"
#include "works/reporte_gastos.h"

using namespace provexa;
using namespace provexa::obras;
using namespace provexa::pruebas;

namespace {

// Builds the workbook into libro from the settings in reporte and reads it back by cell address.
// Genera fills both members, so a test sets the levels and the validation mode first, calls
// Genera, and then looks at the cells, at reporte.archivo or at reporte.datos.
class ReporteGastosPrueba : public PruebaObras {
protected:
    void SetUp() override
    {
        PruebaObras::SetUp();
        if (IsSkipped()) return;
        RegistraProcedimientosPresupuesto();
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        // The workbooks are saved to a temporary folder that disappears with the fixture, so the
        // test stops here if it could not be created.
        ASSERT_TRUE(carpeta_.isValid());
        reporte.carpeta = carpeta_.path();
        // The time is fixed down to the second because it becomes part of the file name: 9:30:15
        // is written as 093015.
        reporte.ahora = QDateTime(QDate(2026, 8, 3), QTime(9, 30, 15));
        reporte.fechaImp = QDate(2026, 8, 3);
        // Committed amounts with cents on both keys of the account.
        Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) VALUES "
                               "('5101 01 001', '', 10.05), ('5101 01 001', '01 02 03', 123.45)"));
    }
    QString Celda(const QString& direccion) { return TextoCeldaObras(libro, direccion); }
    // Opens an accounting session for one build and lets it end on return. libro is not emptied
    // here, so a test that builds several times has to start it afresh.
    FinReporteGastos Genera()
    {
        ContextoSesion ctx;
        ctx.AbreContable();
        return GeneraReporteGastos(*con, ctx.contable, reporte, libro);
    }
    // The four figures the workbook must show for a key, as the budget gives them.
    QStringList Cifras(const QString& cuenta, const QString& ccosto)
    {
        // Uses the budget's own calculation for the expected values. The tests thus check which
        // account and cost centre a line takes its figures from, not the arithmetic behind them.
        // The lambda ends the accounting session as soon as the balance is known.
        const SaldoCuenta s = [&] {
            ContextoSesion ctx;
            ctx.AbreContable();
            return CalculaDisponibleCuenta(ctx.contable, cuenta, ccosto, ObtenImporteCuenta(cuenta, ccosto), 0);
        }();
        QStringList r;
        // The order is that of columns D to G: assigned, exercised, committed and available.
        // CifrasFila reads the cells in the same order, so the two lists can be compared directly.
        for (const Moneda m : {s.Asignado, s.Ejercido, s.Comprometido, s.Disponible}) r << QString::number(m.ADoble());
        return r;
    }
    QStringList CifrasFila(int fila)
    {
        QStringList r;
        for (const char c : {'D', 'E', 'F', 'G'}) r << Celda(QString(QLatin1Char(c)) + QString::number(fila));
        return r;
    }

    LibroExcel libro;
    ReporteGastos reporte;
    QTemporaryDir carpeta_;
};

TEST(ConsultaPresupuestoGastos, LasCondicionesDeNivelVanPorPosicionYValor)
{
    // Level lengths and parameters are global. The test sets what it needs and puts the parameters
    // back to their defaults at the end, so that its validation mode does not reach other tests.
    gLongitudesCuenta = {4, 4, 4};
    gLongitudesCCosto = {2, 2, 2};
    Parametros() = CParametros{};
    Parametros().EMP_PttosValidarSoloCuenta = true;
    const CondicionSQL c = ConsultaPresupuestoGastos({QString(), QStringLiteral("2110")}, {});
    // Level 2 starts at position 6: four characters of level 1, one separator, and then the next
    // one. The value travels as a parameter and is not written into the text.
    EXPECT_TRUE(c.texto.contains(QStringLiteral("SUBSTRING(PCTAS, 6, 4) = ?"))) << c.texto.toStdString();
    // A single value shows that the level left blank adds no condition.
    EXPECT_EQ(c.valores, QVariantList{QStringLiteral("2110")});
    Parametros() = CParametros{};
}

// The item is the account level just above the setting: k = 2 takes 5101 and k = 3 takes 2110,
// while 0 and 1 give no item. With the flag set and k = 2, the first digit of level 2 is kept and
// the rest becomes zeros, so 2110 and 2999 both give 2000.
TEST(PartidaCuentaGastos, PorNivelYPorEmpresa)
{
    gLongitudesCuenta = {4, 4, 4};
    const struct {
        int nivelPartida;   // EMP_PttosNivelSubLineaenCuenta, k for setting 2
        bool torvale;
        const char* cuenta;
        const char* partida;
    } casos[] = {
        {2, true, "5101 2110 0001", "2000"},
        {2, true, "5101 2999 0001", "2000"},  // one chapter: one item
        {2, false, "5101 2110 0001", "5101"},
        {3, false, "5101 2110 0001", "2110"},
        {3, false, "5101 2120 0001", "2120"},  // the same chapter, another item
        {0, true, "5101 2110 0001", ""},
        {1, false, "5101 2110 0001", ""},
    };
    for (const auto& c : casos) {
        Parametros() = CParametros{};
        // With 2 here the item level is read from the sub-line setting, the one that varies
        // between the cases.
        Parametros().EMP_PttosNivelPartidaenCuenta = 2;
        Parametros().EMP_PttosNivelSubLineaenCuenta = c.nivelPartida;
        EXPECT_EQ(PartidaCuentaGastos(QString::fromLatin1(c.cuenta), c.torvale), QString::fromLatin1(c.partida))
            << c.cuenta << " k=" << c.nivelPartida << (c.torvale ? " Torvale" : "");
    }
    Parametros() = CParametros{};
}

TEST_P(ReporteGastosPrueba, LasLineasSegunElModoDeValidacion)
{
    // The budget holds 5101 01 001 with a P and an R row by account, and one by cost centre.
    const struct {
        // The mode decides which budget rows become lines and which cost centre their figures use.
        // With neither validation on, a cost centre level narrows the result to the matching row;
        // without one, the account appears twice.
        const char* caso;
        bool soloCuenta, cuentaYCCosto;
        QStringList nivelesCCosto;
        std::vector<std::pair<QString, QString>> lineas;  // account and the cost centre its figures use
    } casos[] = {
        {"solo cuenta", true, false, {}, {{"5101 01 001", ""}}},
        {"cuenta y centro de costo", false, true, {}, {{"5101 01 001", "01 02 03"}}},
        {"ninguno, con centro de costo", false, false, {"01"}, {{"5101 01 001", "01 02 03"}}},
        {"ninguno, sin centro de costo", false, false, {}, {{"5101 01 001", ""}, {"5101 01 001", "01 02 03"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Parametros().EMP_PttosValidarSoloCuenta = c.soloCuenta;
        Parametros().EMP_PttosValidarCuentayCCosto = c.cuentaYCCosto;
        // A new workbook for each case, so that cells left by a longer report cannot satisfy the
        // checks of a shorter one.
        libro = LibroExcel();
        reporte.nivelesCuenta = {QStringLiteral("5101")};
        reporte.nivelesCCosto = c.nivelesCCosto;
        ASSERT_EQ(Genera(), FinReporteGastos::Guardado);
        // No item level: no title rows, the lines from row 12, one closing subtotal.
        const int n = int(c.lineas.size());
        // Both lines of the last case have the same account and description, so the figures are
        // what tells them apart.
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(Celda(QStringLiteral("B%1").arg(12 + i)), c.lineas[size_t(i)].first);
            EXPECT_EQ(Celda(QStringLiteral("C%1").arg(12 + i)), QStringLiteral("PAPELERIA"));
            EXPECT_EQ(CifrasFila(12 + i), Cifras(c.lineas[size_t(i)].first, c.lineas[size_t(i)].second));
        }
        // The subtotal follows the last line and the total comes two rows below it. With two lines
        // in rows 12 and 13, SUMA is in row 14 as =SUM(D12:D13) and TOTAL in row 16, where G holds
        // =+G14.
        EXPECT_EQ(Celda(QStringLiteral("C%1").arg(12 + n)), QStringLiteral("SUMA"));
        EXPECT_EQ(Celda(QStringLiteral("D%1").arg(12 + n)), QStringLiteral("=SUM(D12:D%1)").arg(11 + n));
        EXPECT_EQ(Celda(QStringLiteral("C%1").arg(14 + n)), QStringLiteral("TOTAL"));
        EXPECT_EQ(Celda(QStringLiteral("G%1").arg(14 + n)), QStringLiteral("=+G%1").arg(12 + n));
    }
    // The figures have cents: the committed amount of the cost centre shows exactly.
    EXPECT_EQ(Celda(QStringLiteral("F13")), QStringLiteral("123.45"));
}

// A committed sum past the money type stops the workbook, told with the account, never a line
// whose committed figure reads 0.
TEST_P(ReporteGastosPrueba, ComprometidoQueExcedeElTipoDetieneElReporte)
{
    // Validating by account alone adds up the cost centres of the account, which is what brings
    // the eleven amounts below into one sum.
    Parametros().EMP_PttosValidarSoloCuenta = true;
    // Money is counted in ten-thousandths in 64 bits, which holds about 922 million million. Ten
    // rows of 90 million million would still fit; the eleventh brings the sum to 990 and past the
    // limit, although each amount fits its column.
    for (int i = 0; i < 11; ++i)
        Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) "
                               "VALUES ('5101 01 001', 'X%1', 90000000000000)")
                    .arg(i));
    reporte.nivelesCuenta = {QStringLiteral("5101")};
    // Cleared first so that the count below covers the messages of this build alone.
    dialogos.Limpia();
    EXPECT_EQ(Genera(), FinReporteGastos::Falla);
    EXPECT_EQ(dialogos.Textos().filter(QStringLiteral("El comprometido de la cuenta 5101 01 001 no cabe en su columna.")).size(), 1)
        << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
    // No file name was set, so the failed build left no workbook presented as saved.
    EXPECT_TRUE(reporte.archivo.isEmpty());
}

TEST_P(ReporteGastosPrueba, LasPartidasConSuTituloYSubtotal)
{
    // Adds a second account under the item of 5101 01 001, and one under another item, 02. Two
    // items are needed to see the titles, the separate subtotals and a total that joins them.
    EjecutaContable(QStringLiteral(
        "INSERT INTO Presupuestos (PCTAS, PPTIPO, PPREG, PPVAL01) VALUES ('5101 01 002', 'P', 'S', 80.10), "
        "('5101 02 001', 'P', 'S', 70.25)"));
    // Just the first sub-line is given a description, so the second item has to show the text for
    // an unregistered one.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Linea (LIN_Clave, LIN_Descripcion) VALUES (51, 'MATERIALES')"));
    Ejecuta(QStringLiteral("INSERT INTO GEN_SubLinea (SLI_Clave, LIN_Clave, SLI_Descripcion) VALUES "
                           "(1, 51, 'MATERIALES DE OFICINA')"));
    Parametros().EMP_PttosValidarSoloCuenta = true;
    Parametros().EMP_PttosNivelPartidaenCuenta = 3;       // titles from the sub-lines
    Parametros().EMP_PttosNivelSubSubLineaenCuenta = 3;  // the item is account level 2
    reporte.nivelesCuenta = {QStringLiteral("5101")};
    reporte.datos.cuenta = QStringLiteral("5101");
    ASSERT_EQ(Genera(), FinReporteGastos::Guardado);
    // The first item takes rows 12 to 15: title, two lines and subtotal. The second takes rows 16
    // to 18 with a single line, whose sum still has the form of a range. TOTAL in row 20 adds the
    // subtotals D15 and D18 and not the lines, which would otherwise count twice.
    const struct {
        const char* celda;
        const char* texto;
    } celdas[] = {
        {"B12", "1"},     {"C12", "MATERIALES DE OFICINA"},
        {"B13", "5101 01 001"}, {"B14", "5101 01 002"}, {"C14", "ARTICULOS DE LIMPIEZA"},
        {"C15", "SUMA"},  {"D15", "=SUM(D13:D14)"},
        {"B16", "2"},     {"C16", "No Registrado"},
        {"B17", "5101 02 001"}, {"C17", "Cuenta no Encontrada"},
        {"D18", "=SUM(D17:D17)"},
        {"C20", "TOTAL"}, {"D20", "=+D15+D18"}, {"G20", "=+G15+G18"},
    };
    for (const auto& c : celdas) EXPECT_EQ(Celda(QString::fromLatin1(c.celda)), QString::fromUtf8(c.texto)) << c.celda;
    // An account missing from the catalogue still shows its budget figures; only its description
    // is replaced.
    EXPECT_EQ(CifrasFila(17), Cifras(QStringLiteral("5101 02 001"), QString()));
    EXPECT_EQ(libro.HojaActiva().Pagina().orientacion, xl::Vertical);
    EXPECT_EQ(libro.HojaActiva().Pagina().papel, xl::PapelCarta);
    // The month name depends on the system language, so the expected name is formatted with the
    // same locale instead of being written out.
    EXPECT_EQ(QFileInfo(reporte.archivo).fileName(), QStringLiteral("REP DE GASTOS 5101 -  (") +
                                                         QLocale::system().toString(QDate(2026, 8, 3), QStringLiteral("dd MMM yyyy")) +
                                                         QStringLiteral(" 093015).xlsx"));
    EXPECT_TRUE(QFileInfo::exists(reporte.archivo));

    // Built again in the same second: the first file stays.
    const QString primero = reporte.archivo;
    // reporte.ahora has not moved, so the second build would arrive at the same file name and has
    // to find another one instead of overwriting.
    LibroExcel otro;
    {
        ContextoSesion ctx;
        ctx.AbreContable();
        ASSERT_EQ(GeneraReporteGastos(*con, ctx.contable, reporte, otro), FinReporteGastos::Guardado);
    }
    EXPECT_NE(reporte.archivo, primero);
    EXPECT_TRUE(QFileInfo::exists(primero));
}

TEST_P(ReporteGastosPrueba, SinPresupuestoElEncabezadoYUnTotalEnCeros)
{
    Parametros().EMP_PttosValidarSoloCuenta = true;
    // No budget row starts with 9999, so the statement returns nothing.
    reporte.nivelesCuenta = {QStringLiteral("9999")};
    ASSERT_EQ(Genera(), FinReporteGastos::Guardado);
    EXPECT_EQ(Celda(QStringLiteral("D11")), QStringLiteral("ASIGNADO"));
    // TOTAL stays two rows below where the lines end: with none, that is row 14.
    EXPECT_EQ(Celda(QStringLiteral("C14")), QStringLiteral("TOTAL"));
    // The total holds plain zeros, since there are no subtotals for a formula to refer to.
    EXPECT_EQ(CifrasFila(14), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
    // Goes through the whole sheet, because a SUM written without lines would refer to rows that
    // are not part of the report.
    for (const auto& [pos, celda] : libro.HojaActiva().Celdas())
        EXPECT_FALSE(celda.texto.contains(QStringLiteral("SUM("))) << celda.texto.toStdString();
}

TEST_P(ReporteGastosPrueba, LosDatosDeCadaCuentaYCentroDeCosto)
{
    // The column name is placed in the text because a name cannot be bound as a parameter; the
    // cost centre is bound.
    const auto fila = [&](const char* ccosto, const char* columna) {
        return Valor(QStringLiteral("SELECT %1 FROM COM_VDDatosRepGastos WHERE Cuenta = '5101 01 001' AND CCostos = ?")
                         .arg(QLatin1String(columna)),
                     {QString::fromLatin1(ccosto)});
    };
    DatosRepGastos d;
    d.cuenta = QStringLiteral("5101 01 001");
    d.ccostos = QStringLiteral("01 02");
    // The quotes check that the text reaches the table unchanged and does not cut the statement
    // short.
    d.acuerdo = QStringLiteral("ACUERDO DEL 'CABILDO'");
    d.fechaIni = QDate(2026, 3, 1);
    d.fechaFin = QDate(2026, 9, 30);
    d.ministrado = TextoAMoneda(QStringLiteral("1500.35"));
    ASSERT_TRUE(GrabaDatosRepGastos(*con, d)) << (con->Errors().isEmpty() ? std::string() : con->Errors().first().descripcion.toStdString());
    // Fourteen whole digits and four decimals. In ten-thousandths it is one less than a 1 followed
    // by eighteen zeros, more digits than a double can keep.
    const std::optional<Moneda> mayor = ImporteObra(QStringLiteral("99999999999999.9999"));
    ASSERT_TRUE(mayor);
    d.ministrado = *mayor;
    d.fechaFinRep = QDate(2026, 12, 15);
    // Same account and cost centre as before, so the stored row is updated. Changing the cost
    // centre next makes a second key, hence two rows after three saves.
    ASSERT_TRUE(GrabaDatosRepGastos(*con, d)) << (con->Errors().isEmpty() ? std::string() : con->Errors().first().descripcion.toStdString());
    d.ccostos = QString();
    d.ministrado = TextoAMoneda(QStringLiteral("7.01"));
    ASSERT_TRUE(GrabaDatosRepGastos(*con, d)) << (con->Errors().isEmpty() ? std::string() : con->Errors().first().descripcion.toStdString());

    EXPECT_EQ(CuentaFilasObra(QStringLiteral("COM_VDDatosRepGastos")), 2);
    EXPECT_EQ(NuloATexto(fila("01 02", "Acuerdo")), QStringLiteral("ACUERDO DEL 'CABILDO'"));
    // Stored amounts are read back through a double (SQLite also keeps them as floating point):
    // the largest amount a column holds comes back as the nearest value a double holds, one
    // ten-thousandth away.
    const int64_t leido = LeeMoneda(fila("01 02", "Ministrado")).Diezmilesimos();
    // Near this size the doubles lie about 0.0156 apart, so the amount comes back as
    // 100000000000000. Comparing whole ten-thousandths keeps the tolerance itself exact.
    EXPECT_LE(std::llabs(leido - mayor->Diezmilesimos()), 1);
    EXPECT_EQ(NuloAFecha(fila("01 02", "FechaFinRep")), QDate(2026, 12, 15));
    // d never received this date, and it is stored as null; saving directly does not replace it
    // with 1900.
    EXPECT_TRUE(fila("", "FechaIniRep").isNull());
    EXPECT_EQ(LeeMoneda(fila("", "Ministrado")), TextoAMoneda(QStringLiteral("7.01")));

    // A build stores its row; empty execution dates become the first of January 1900.
    Parametros().EMP_PttosValidarSoloCuenta = true;
    // Starts from empty data on a key that already has a row, to show what a build does to values
    // saved earlier.
    reporte.datos = {};
    reporte.datos.cuenta = QStringLiteral("5101 01 001");
    reporte.datos.ccostos = QStringLiteral("01 02");
    ASSERT_EQ(Genera(), FinReporteGastos::Guardado);
    // The build also writes the default date back into reporte.datos, so the caller sees the same
    // date that was stored.
    EXPECT_EQ(reporte.datos.fechaIni, QDate(1900, 1, 1));
    // This replaces the 30 September 2026 saved above.
    EXPECT_EQ(NuloAFecha(fila("01 02", "FechaFin")), QDate(1900, 1, 1));
    // The 15 December 2026 stored earlier is gone: the build overwrites the row and does not merge
    // with it. Empty report dates stay null, while empty execution dates become 1900.
    EXPECT_TRUE(fila("01 02", "FechaFinRep").isNull());
    EXPECT_EQ(CuentaFilasObra(QStringLiteral("COM_VDDatosRepGastos")), 2);
}

PROVEXA_INSTANCIA_MOTORES(ReporteGastosPrueba);

}  // namespace
