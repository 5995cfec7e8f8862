// The budget report workbook: heading rows, account rows with their numbers and formulas,
// cost-centre groups with subtotals, the grand total of the subtotals, and the saved file.
#include <gtest/gtest.h>

#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>

#include "base_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "budget/reporte_presupuestos.h"
#include "core/parametros.h"
#include "core/sesion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Builds the budget workbook from a few known accounts and checks its cells in memory and, in one
// test, in the saved file. SetUp puts budgets and balances in the accounting database and
// committed amounts in the program's own, and tells the report which folder to save in. A test
// opens the accounting link first, then sets options and calls GenerarReportePresupuestos, which
// fills libro and leaves the file's path in reporte. Celda and Estilo read the active sheet, so
// they say something only after that call.
class ReportePresupuestosLibro : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped()) return;
        CargaAnchosDePrueba();
        // Account 1102 01 001 has no cost centre: its budget of 200 in three months gives 600 in
        // AN7, and the 30 moved in February shows in H7 and AO7.
        EjecutaContable(QStringLiteral(
            "INSERT INTO Presupuestos (PCTAS, PPTIPO, PPREG, PPVAL01, PPVAL02, PPVAL03) VALUES "
            "('1102 01 001', 'P', 'S', 200, 200, 200);"
            "INSERT INTO [Saldos Mensuales] (EECTAS, EEREG, EEMOVD02) VALUES ('1102 01 001', 'S', 30)"));
        // The two rows for 1102 01 001, one without a cost centre and one with 01, must add up to
        // 10 + 5 = 15 in AP7.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral(
            "INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) VALUES "
            "('5101 01 001', '01 02 03', 50), ('1102 01 001', '', 10), ('1102 01 001', '01', 5)")));
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        ASSERT_TRUE(carpeta_.isValid());
        reporte.carpeta = carpeta_.path();
    }
    // A cell as text: its number, its text, or its formula.
    QString Celda(const QString& direccion)
    {
        // The address is used without a check, so it must be a valid one such as B7.
        const auto r = RangoCeldas::DeDireccion(direccion);
        // The type needs its namespace here because this method has the same name. A cell never
        // written gives an empty string, the same as one with empty text.
        const provexa::Celda* c = libro.HojaActiva().Busca(r->fila1, r->columna1);
        if (!c) return {};
        // QString::number keeps six significant digits, so an expected value above 999999 would
        // come back in exponent form.
        return c->tipo == provexa::Celda::Tipo::Numero ? QString::number(c->numero) : c->texto;
    }
    // Returns a pointer into the workbook, or null when the cell was never written; a test should
    // check for null before reading the style.
    const EstiloCelda* Estilo(const QString& direccion)
    {
        const auto r = RangoCeldas::DeDireccion(direccion);
        const provexa::Celda* c = libro.HojaActiva().Busca(r->fila1, r->columna1);
        return c ? &c->estilo : nullptr;
    }

    LibroExcel libro;
    ReportePresupuestos reporte;
    // The folder and the saved workbook are deleted together with the fixture.
    QTemporaryDir carpeta_;
};

TEST_P(ReportePresupuestosLibro, GruposSubtotalesYTotal)
{
    // Held in an optional so that the test can end the session halfway and see the connection
    // close.
    std::optional<ContextoSesion> sesion(std::in_place);
    sesion->AbreContable();
    const ContextoSesion& ctx = *sesion;
    ASSERT_EQ(GenerarReportePresupuestos(ctx, reporte, libro), FinReportePresupuestos::Guardado);
    // ctx refers to the object destroyed here and must not be used below. The remaining checks
    // need only the workbook and the file.
    sesion.reset();  // the context that opened the connection closes it at its end
    EXPECT_FALSE(ConexionContableAbierta());
    // Heading rows.
    const std::pair<const char*, const char*> cabeza[] = {
        {"B1", "MUNICIPIO DE PRUEBA"}, {"B2", " OFICINA DE CONTROL PRESUPUESTAL "}, {"B5", "CUENTA"},
        {"C5", "NOMBRE"}, {"D5", "ENERO"}, {"AK5", "DICIEMBRE"}, {"AN5", "TOTAL"}, {"F6", "DIFERENCIA"},
        {"AP6", "COMPROMETIDO"}, {"AQ6", "DISPONIBLE"},
    };
    for (const auto& [celda, texto] : cabeza) EXPECT_EQ(Celda(QString::fromLatin1(celda)), QString::fromLatin1(texto)) << celda;
    EXPECT_FALSE(libro.HojaActiva().Cuadricula());
    ASSERT_TRUE(Estilo(QStringLiteral("B5")));
    EXPECT_EQ(Estilo(QStringLiteral("B5"))->colorFondo, std::optional<uint32_t>(0xFFFF00));

    // The account without cost centre first, under no heading; then the cost centre's heading,
    // its account and its subtotal; one empty row; the grand total of the subtotals only.
    const std::pair<const char*, const char*> filas[] = {
        {"B7", "1102 01 001"}, {"C7", "CUENTA DE CHEQUES"}, {"D7", "200"}, {"E7", "0"}, {"F7", "=D7 - E7"},
        {"H7", "30"}, {"AN7", "600"}, {"AO7", "30"}, {"AP7", "15"}, {"AQ7", "=AN7 - AO7 - AP7"},
        {"B8", "CC: 01 02 03 - CAJA GENERAL"},
        {"B9", "5101 01 001"}, {"D9", "400"}, {"E9", "120"}, {"G9", "400"}, {"AN9", "800"}, {"AO9", "120"},
        {"AP9", "50"},
        {"D10", "=SUM(D9:D9)"}, {"AQ10", "=SUM(AQ9:AQ9)"}, {"B10", ""},
        {"C12", "T O T A L"}, {"D12", "=+D10"}, {"AQ12", "=+AQ10"},
    };
    // Each month takes three columns, budget, spent and difference, so January starts at D and
    // December at AK. Row 7 stands outside any group, so its 200 is not part of D12, which adds
    // only the subtotal in D10. AQ7 works out as 600 - 30 - 15 = 555.
    for (const auto& [celda, texto] : filas) EXPECT_EQ(Celda(QString::fromLatin1(celda)), QString::fromLatin1(texto)) << celda;
    EXPECT_TRUE(Celda(QStringLiteral("B11")).isEmpty());
    EXPECT_EQ(Estilo(QStringLiteral("D7"))->formatoNumero, kFormatoImportesPresupuesto);
    // Amounts carry the number format only on account rows; the subtotal is told apart by its bold
    // type.
    EXPECT_TRUE(Estilo(QStringLiteral("D10"))->formatoNumero.isEmpty());
    EXPECT_TRUE(Estilo(QStringLiteral("D10"))->negrita);
    EXPECT_EQ(libro.HojaActiva().Pagina().paginasAncho, 3);
    EXPECT_EQ(libro.HojaActiva().Pagina().orientacion, xl::Apaisada);

    // The saved file: its name and its cells read back.
    EXPECT_TRUE(QFileInfo(reporte.archivo).fileName().startsWith(QStringLiteral("REP DE PPTOS ")));
    EXPECT_TRUE(reporte.archivo.endsWith(QStringLiteral(".xlsx")));
    QProcess unzip;
    // An xlsx file is a zip archive, and -p writes the sheet's XML to standard output. The unzip
    // program must be installed, or the wait below fails the test.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), reporte.archivo, QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(unzip.waitForFinished());
    const QString hoja = QString::fromUtf8(unzip.readAllStandardOutput());
    // The file stores a formula without its leading equals sign, unlike the text Celda returns.
    EXPECT_TRUE(hoja.contains(QStringLiteral("<f>SUM(D9:D9)</f>"))) << hoja.left(400).toStdString();
    EXPECT_TRUE(hoja.contains(QStringLiteral("<f>+D10</f>")));
    // The pattern lets other attributes, such as a style, follow the cell's address.
    EXPECT_TRUE(hoja.contains(QRegularExpression(QStringLiteral("<c r=\"AN9\"[^>]*><v>800</v>"))));
}

// With no split by cost centre both accounts share one group, so the subtotal in row 9 covers
// D7:D8, or 200 + 1000 = 1200. Row 10 stays free and the grand total falls on row 11.
TEST_P(ReportePresupuestosLibro, SoloCuentaUnGrupoSinEncabezado)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    Parametros().EMP_PttosValidarSoloCuenta = true;
    ASSERT_EQ(GenerarReportePresupuestos(ctx, reporte, libro), FinReportePresupuestos::Guardado);
    EXPECT_EQ(Celda(QStringLiteral("B7")), QStringLiteral("1102 01 001"));
    EXPECT_EQ(Celda(QStringLiteral("B8")), QStringLiteral("5101 01 001"));
    // By account: 1000 + 0 in January, committed on every cost centre of the account.
    EXPECT_EQ(Celda(QStringLiteral("D8")), QStringLiteral("1000"));
    EXPECT_EQ(Celda(QStringLiteral("AP8")), QStringLiteral("50"));
    EXPECT_EQ(Celda(QStringLiteral("D9")), QStringLiteral("=SUM(D7:D8)"));
    EXPECT_EQ(Celda(QStringLiteral("D11")), QStringLiteral("=+D9"));
}

TEST_P(ReportePresupuestosLibro, SinDatosNiArchivo)
{
    std::optional<ContextoSesion> sesion(std::in_place);
    sesion->AbreContable();
    const ContextoSesion& ctx = *sesion;
    // No account starts with 9999, so the report finds nothing, shows its message and saves no
    // file.
    reporte.nivelesCuenta = {QStringLiteral("9999")};
    EXPECT_EQ(GenerarReportePresupuestos(ctx, reporte, libro), FinReportePresupuestos::SinDatos);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("No se encontro información que mostrar."));
    EXPECT_TRUE(QDir(carpeta_.path()).entryList(QDir::Files).isEmpty());
    sesion.reset();  // the context that opened the connection closes it at its end
    EXPECT_FALSE(ConexionContableAbierta());
    // A new context is built in the optional's own storage, the place ctx already refers to, and
    // the link has to be opened again because the previous context closed it.
    sesion.emplace();
    sesion->AbreContable();

    // Budget by account and cost centre without allowed cost centres.
    Parametros().EMP_PttosValidarCuentayCCosto = true;
    // The level filter is lifted so that the result below comes from the empty list of cost
    // centres and not from a lack of accounts.
    reporte.nivelesCuenta.clear();
    sesion->ccostosUsuario.clear();
    EXPECT_EQ(GenerarReportePresupuestos(ctx, reporte, libro), FinReportePresupuestos::SinCCostosUsuario);
    EXPECT_TRUE(QDir(carpeta_.path()).entryList(QDir::Files).isEmpty());
}

PROVEXA_INSTANCIA_MOTORES(ReportePresupuestosLibro);

}  // namespace
