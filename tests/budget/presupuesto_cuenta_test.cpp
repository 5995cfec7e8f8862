// Budget figures of an account: assigned, exercised, committed and available, and the amount
// checks.
#include <gtest/gtest.h>

#include <QStringList>
#include <cstdint>
#include <optional>

#include "base_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "budget/presupuesto_cuenta.h"
#include "core/parametros.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Checks budget figures and amount checks for one account against known rows in the ledger and in
// the table of committed amounts. The ledger is reached through a ContextoSesion that each test
// opens, while the committed rows are written through con. Results also depend on two shared
// parameters: whether the budget is held by account only, and how months are accumulated. Tests
// set the ones they need and otherwise count on the starting values. Failures are seen in two
// places, the returned value and the dialogs recorded in dialogos.
const QString kCuenta = QStringLiteral("5101 01 001");
const QString kCC = QStringLiteral("01 02 03");

// Amounts become doubles only for comparing; where exactness is the point, the tests compare
// Moneda values directly.
double D(Moneda m) { return m.ADoble(); }
Moneda M(double v) { return Moneda::DeDoble(v); }

class PresupuestoCuenta : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before going on.
        if (IsSkipped()) return;
        CargaAnchosDePrueba();
    }
};

TEST_P(PresupuestoCuenta, AsignadoYEjercidoPorCuentaSegunModo)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    Parametros().EMP_PttosValidarSoloCuenta = true;
    struct Caso {
        int modo, mes;
        double asignado, ejercido;
    };
    // P row: 1000 1000 1000 … 500 (December); R row: 250 in February.
    // Movements: January debit 300 credit 20, February debit 150.5.
    const Caso casos[] = {
        {0, 1, 1000, 280},   {0, 2, 1250, 150.5},   {0, 3, 1000, 0},
        {1, 2, 2250, 430.5}, {1, 3, 3250, 430.5},   {2, 1, 3750, 430.5},
        {2, 12, 3750, 430.5}, {-1, 2, 1250, 150.5},
    };
    for (const Caso& c : casos) {
        Parametros().EMP_ComparaPresupuestoAcumulado = c.modo;
        // The amount passed in comes back as the committed figure and is taken off the available
        // one: for February in mode 0, 1250 - 150.5 - 100 = 999.5.
        const SaldoCuenta s = CalculaDisponibleCuenta(ctx.contable, kCuenta, QString(), Moneda::DeDoble(100), c.mes);
        EXPECT_TRUE(s.Encontrado);
        EXPECT_DOUBLE_EQ(D(s.Asignado), c.asignado) << c.modo << "/" << c.mes;
        EXPECT_DOUBLE_EQ(D(s.Ejercido), c.ejercido) << c.modo << "/" << c.mes;
        EXPECT_DOUBLE_EQ(D(s.Comprometido), 100);
        EXPECT_DOUBLE_EQ(D(s.Disponible), c.asignado - c.ejercido - 100);
    }
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(PresupuestoCuenta, AutorizadoMesCeroEsDiciembre)
{
    std::optional<ContextoSesion> sesion(std::in_place);
    sesion->AbreContable();
    const ContextoSesion& ctx = *sesion;
    Parametros().EMP_PttosValidarSoloCuenta = true;
    // Month 0 reads December's 500 and not an empty figure. The yearly assignment gives the same
    // 500 while months are not accumulated.
    EXPECT_DOUBLE_EQ(D(PresupuestoAutorizado(ctx.contable, kCuenta, QString(), 0)), 500);
    EXPECT_DOUBLE_EQ(D(PresupuestoAutorizado(ctx.contable, kCuenta, QString(), 2)), 1250);
    EXPECT_DOUBLE_EQ(D(AsignacionAnual(ctx.contable, kCuenta, QString())), 500);
    Parametros().EMP_ComparaPresupuestoAcumulado = 1;
    EXPECT_DOUBLE_EQ(D(PresupuestoTotalCuenta(ctx.contable, kCuenta, QString(), 2)), 2250);
    // Accumulated through December this is 3 x 1000 + 500 = 3500. The 250 of the R row is not in
    // it, although the total for February just above does include it.
    EXPECT_DOUBLE_EQ(D(AsignacionAnual(ctx.contable, kCuenta, QString())), 3500);
    EXPECT_TRUE(ExistePresupuestoCuenta(ctx.contable, kCuenta, QString()));
    EXPECT_FALSE(ExistePresupuestoCuenta(ctx.contable, QStringLiteral("5101 01 002"), QString()));
    sesion.reset();  // the context that opened the connection closes it at its end
    EXPECT_FALSE(ConexionContableAbierta());
}

TEST_P(PresupuestoCuenta, ConCentroDeCosto)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    // The account needs a cost centre, so with neither parameter the budget is by cost centre.
    const SaldoCuenta s = CalculaDisponibleCuenta(ctx.contable, kCuenta, kCC, Moneda(), 1);
    EXPECT_DOUBLE_EQ(D(s.Asignado), 400);
    EXPECT_DOUBLE_EQ(D(s.Ejercido), 120);
    EXPECT_DOUBLE_EQ(D(s.Disponible), 280);
    Parametros().EMP_ComparaPresupuestoAcumulado = 1;
    EXPECT_DOUBLE_EQ(D(PresupuestoAutorizado(ctx.contable, kCuenta, kCC, 2)), 800);
    // Held by account only, the cost centre is not looked at.
    Parametros().EMP_PttosValidarSoloCuenta = true;
    // The same arguments as before now give the account's 1000 + 1000 + 250 instead of the cost
    // centre's 800.
    EXPECT_DOUBLE_EQ(D(PresupuestoAutorizado(ctx.contable, kCuenta, kCC, 2)), 2250);
}

TEST_P(PresupuestoCuenta, NaturalezaAcreedora)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    Parametros().EMP_PttosValidarSoloCuenta = true;
    // Lower case on purpose: the nature letter is accepted in that form as well.
    EjecutaContable(QStringLiteral("UPDATE CUENTAS SET CNAT = 'a' WHERE CCTAS = '5101 01 001'"));
    Parametros().EMP_ComparaPresupuestoAcumulado = 1;
    const SaldoCuenta s = CalculaDisponibleCuenta(ctx.contable, kCuenta, QString(), Moneda(), 2);
    // For a credit account exercised is credits less debits, so January and February give 20 -
    // (300 + 150.5) = -430.5.
    EXPECT_DOUBLE_EQ(D(s.Ejercido), -430.5);
}

TEST_P(PresupuestoCuenta, CuentaFueraDelCatalogo)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    Parametros().EMP_PttosValidarSoloCuenta = true;
    // Only a budget row is added, with nothing in CUENTAS. The account still counts as found, its
    // exercised amount is 0, and 700 - 50 leaves 650.
    EjecutaContable(QStringLiteral("INSERT INTO Presupuestos (PCTAS, PPTIPO, PPREG, PPVAL04) VALUES ('5101 01 009', 'P', 'S', 700)"));
    const SaldoCuenta s =
        CalculaDisponibleCuenta(ctx.contable, QStringLiteral("5101 01 009"), QString(), Moneda::DeDoble(50), 4);
    EXPECT_TRUE(s.Encontrado);
    EXPECT_DOUBLE_EQ(D(s.Ejercido), 0);
    EXPECT_DOUBLE_EQ(D(s.Disponible), 650);
}

TEST_P(PresupuestoCuenta, NaturalezaInvalidaEsUnError)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    Parametros().EMP_PttosValidarSoloCuenta = true;
    EjecutaContable(QStringLiteral("UPDATE CUENTAS SET CNAT = 'X' WHERE CCTAS = '5101 01 001'"));
    // Unlike an account missing from the catalogue, one with an unknown nature letter has no
    // usable sign for its movements, so the result is not found and exactly one dialog is shown.
    const SaldoCuenta s = CalculaDisponibleCuenta(ctx.contable, kCuenta, QString(), Moneda(), 1);
    EXPECT_FALSE(s.Encontrado);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("VALIDACION DE PRESUPUESTO"));
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Error: ")));
}

// A budget that cannot be read is told and has no figure for what writes it into the ledger;
// the enquiries keep reading it as 0.
TEST_P(PresupuestoCuenta, UnAsignadoQueNoSeLeeNoTieneCifra)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    Parametros().EMP_PttosValidarSoloCuenta = true;
    // Asserted first, so that the missing value below can only come from the dropped table.
    ASSERT_EQ(AsignadoLeido(ctx.contable, kCuenta, QString(), 0), M(500));
    EjecutaContable(QStringLiteral("DROP TABLE Presupuestos"));
    // An empty optional keeps a failed read apart from a budget that really is 0, both through the
    // context's connection and through the global one. PresupuestoAutorizado cannot tell them
    // apart, since it returns a plain amount.
    EXPECT_EQ(AsignadoLeido(ctx.contable, kCuenta, QString(), 0), std::nullopt);
    EXPECT_EQ(AsignadoLeido(gConexionContable, kCuenta, QString(), 0), std::nullopt);
    EXPECT_EQ(PresupuestoAutorizado(ctx.contable, kCuenta, QString(), 0), Moneda());
    EXPECT_FALSE(dialogos.mostrados.empty());
}

TEST_P(PresupuestoCuenta, MesAMes)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    Parametros().EMP_PttosValidarSoloCuenta = true;
    const SaldoMensualCuenta s = PresupuestoMensualCuenta(ctx.contable, kCuenta, QString());
    EXPECT_TRUE(s.Encontrado);
    EXPECT_EQ(s.NombreCuenta, QStringLiteral("PAPELERIA"));
    // Slots 1 to 12 are the months and 13 is the year's total; slot 0 stays at zero. The R row is
    // added into its month, so February is 1250 and the year 3750.
    EXPECT_DOUBLE_EQ(D(s.Asignado[0]), 0);
    EXPECT_DOUBLE_EQ(D(s.Asignado[1]), 1000);
    EXPECT_DOUBLE_EQ(D(s.Asignado[2]), 1250);
    EXPECT_DOUBLE_EQ(D(s.Asignado[4]), 0);
    EXPECT_DOUBLE_EQ(D(s.Asignado[12]), 500);
    EXPECT_DOUBLE_EQ(D(s.Asignado[13]), 3750);
    EXPECT_DOUBLE_EQ(D(s.Ejercido[1]), 280);
    EXPECT_DOUBLE_EQ(D(s.Ejercido[2]), 150.5);
    EXPECT_DOUBLE_EQ(D(s.Ejercido[13]), 430.5);

    // By cost centre; an account without movements is not found.
    Parametros().EMP_PttosValidarSoloCuenta = false;
    const SaldoMensualCuenta c = PresupuestoMensualCuenta(ctx.contable, kCuenta, kCC);
    EXPECT_TRUE(c.Encontrado);
    EXPECT_EQ(c.NombreCCosto, QStringLiteral("CAJA GENERAL"));
    EXPECT_DOUBLE_EQ(D(c.Asignado[13]), 800);
    EXPECT_DOUBLE_EQ(D(c.Ejercido[1]), 120);
    // The result is marked as not found and its total stays at zero, so callers must look at
    // Encontrado before trusting a 0.
    const SaldoMensualCuenta n = PresupuestoMensualCuenta(ctx.contable, QStringLiteral("5101 01 002"), QString());
    EXPECT_FALSE(n.Encontrado);
    EXPECT_DOUBLE_EQ(D(n.Asignado[13]), 0);
}

TEST_P(PresupuestoCuenta, ImportePorCuenta)
{
    std::optional<ContextoSesion> sesion(std::in_place);
    sesion->AbreContable();
    const ContextoSesion& ctx = *sesion;
    // Assigned 1000, exercised 600, committed 300 in March.
    Parametros().EMP_PttosValidarSoloCuenta = true;
    // Only the debit of March is replaced; March had nothing exercised before, so the month now
    // stands at 600.
    EjecutaContable(QStringLiteral("UPDATE [Saldos Mensuales] SET EEMOVD03 = 600 WHERE EECTAS = '5101 01 001'"));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, "
                                            "PRE_Importe) VALUES (?, '', 300)"),
                             {kCuenta}));
    // Day first, then month: read as October there would be no budget for the amounts below to fit
    // in.
    const QString fecha = QStringLiteral("10/03/2026");
    // The answer is SI or NO, then the amount asked less what is available. With 1000 - 600 - 300
    // = 100 left, asking for 100 gives 0, 101 gives 1 over, and 50.25 gives -49.75, the room that
    // remains.
    EXPECT_EQ(ValidaImportePorCuenta(ctx, fecha, kCuenta, M(100), QString()), QStringLiteral("SI,0"));
    EXPECT_EQ(ValidaImportePorCuenta(ctx, fecha, kCuenta, M(101), QString()), QStringLiteral("NO,1"));
    EXPECT_EQ(ValidaImportePorCuenta(ctx, fecha, kCuenta, M(50.25), QString()), QStringLiteral("SI,-49.75"));
    // The variant form takes a real date and a null cost centre. The account carries a stray
    // apostrophe and is still matched to 5101 01 001: 1100.5 - 100 = 1000.5.
    EXPECT_EQ(ValidaImportePorCuentaVar(ctx, QDate(2026, 3, 10), QStringLiteral("5101 01' 001"), 1100.5, QVariant()),
              QStringLiteral("NO,1000.5"));
    EXPECT_TRUE(dialogos.mostrados.empty());
    sesion.reset();  // the context that opened the connection closes it at its end
    EXPECT_FALSE(ConexionContableAbierta());
    // The new context is built inside the same optional, so ctx refers to a live object again.
    // Between the reset and this line it must not be touched.
    sesion.emplace();
    sesion->AbreContable();

    // No budget row: the message and NO with the amount asked.
    EXPECT_EQ(ValidaImportePorCuenta(ctx, fecha, QStringLiteral("5101 01 002"), M(1234.5), QString()),
              QStringLiteral("NO,1234.5"));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("PRESUPUESTOS"));
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("No existe un registro de presupuesto para la cuenta especificada"));
}

TEST_P(PresupuestoCuenta, ImporteConCentavosCabeExacto)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    // Amounts with cents that fill the budget to the cent fit; one cent more does not. In
    // floating point 100.10 + 600.10 + 300.10 exceeds 1000.30.
    Parametros().EMP_PttosValidarSoloCuenta = true;
    struct Caso {
        double asignado, ejercido, comprometido, importe;
        const char* respuesta;
    };
    const Caso casos[] = {
        {1000.30, 600.10, 300.10, 100.10, "SI,0"},
        {1000.30, 600.10, 300.10, 100.11, "NO,0.01"},
        {0.30, 0.20, 0, 0.10, "SI,0"},
        {0.30, 0.10, 0.10, 0.10, "SI,0"},
    };
    for (const Caso& c : casos) {
        EjecutaContable(QStringLiteral("UPDATE Presupuestos SET PPVAL03 = ? WHERE PCTAS = ? AND PPTIPO = 'P'"),
                        {c.asignado, kCuenta});
        // The R row and the credit side are set to zero so that assigned and exercised are exactly
        // the figures of the case.
        EjecutaContable(QStringLiteral("UPDATE Presupuestos SET PPVAL03 = 0 WHERE PCTAS = ? AND PPTIPO = 'R'"), {kCuenta});
        EjecutaContable(QStringLiteral("UPDATE [Saldos Mensuales] SET EEMOVD03 = ?, EEMOVH03 = 0 WHERE EECTAS = ?"),
                        {c.ejercido, kCuenta});
        // Committed rows are summed, so those of the previous case have to go first.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("DELETE FROM COM_VDPresupuestoComprometido")));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, "
                                                "PRE_Importe) VALUES (?, '', ?)"),
                                 {kCuenta, c.comprometido}));
        EXPECT_EQ(ValidaImportePorCuenta(ctx, QStringLiteral("10/03/2026"), kCuenta, M(c.importe), QString()),
                  QString::fromLatin1(c.respuesta))
            << c.asignado << " " << c.importe;
        // This form receives a double and must still reach the same answer to the cent.
        EXPECT_EQ(ValidaImportePorCuentaVar(ctx, QDate(2026, 3, 10), kCuenta, c.importe, QVariant()),
                  QString::fromLatin1(c.respuesta));
    }
    // The available amount of the figures is exact too.
    Parametros().EMP_ComparaPresupuestoAcumulado = 0;
    // Works on what the last case left: 0.30 - 0.10 - 0.20 is exactly zero, where doubles would
    // leave a tiny negative. The 0.10 in the committed table is not counted here, since the amount
    // passed in takes that place.
    const SaldoCuenta s = CalculaDisponibleCuenta(ctx.contable, kCuenta, QString(), M(0.20), 3);
    EXPECT_EQ(s.Disponible, Moneda());
}

TEST_P(PresupuestoCuenta, ComprometidoDeLaCuenta)
{
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, "
                                            "PRE_Importe) VALUES (?, ?, 120.5), (?, '01 02 04', 10)"),
                             {kCuenta, kCC, kCuenta}));
    // The cost centre is matched in full, so the 10 held by 01 02 04 stays out. With no matching
    // row the sum is 0. No ledger context is opened, because this figure needs none.
    EXPECT_DOUBLE_EQ(D(ObtenImporteCuenta(kCuenta, kCC)), 120.5);
    EXPECT_DOUBLE_EQ(D(ObtenImporteCuenta(kCuenta, QStringLiteral("09"))), 0);
    EXPECT_DOUBLE_EQ(D(ObtenImporteCuenta(QStringLiteral("9999"), QString())), 0);
}

// A plain TEST, since formatting needs no database and no engine parameter.
TEST(NumeroRespuesta, SinCerosNiSeparadores)
{
    EXPECT_EQ(NumeroRespuesta(M(0)), QStringLiteral("0"));
    // Smaller than the ten-thousandth an amount can hold, so it becomes zero, and it must not be
    // written as a negative zero.
    EXPECT_EQ(NumeroRespuesta(M(-0.00001)), QStringLiteral("0"));
    EXPECT_EQ(NumeroRespuesta(M(1234567.5)), QStringLiteral("1234567.5"));
    EXPECT_EQ(NumeroRespuesta(M(-12.125)), QStringLiteral("-12.125"));
}

TEST_P(PresupuestoCuenta, CifrasPasadasDelTipoDeImporteSeAvisan)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    // Each figure (one row per cost centre) is as large as its column allows; their sums pass what an amount holds and
    // were taken wrapped around (a NO turned SI, a negative year).
    Parametros().EMP_PttosValidarSoloCuenta = true;
    const QString fecha = QStringLiteral("10/03/2026");
    const QString grande = QStringLiteral("90000000000000");
    EjecutaContable(QStringLiteral("UPDATE [Saldos Mensuales] SET EEMOVD03 = 600 WHERE EECTAS = '5101 01 001'"));
    // Each row gets its own cost centre, and with the budget held by account only they are all
    // summed. The assertions inside leave just this lambda, not the test.
    auto comprometido = [&](int filas) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("DELETE FROM COM_VDPresupuestoComprometido")));
        for (int i = 0; i < filas; ++i)
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, "
                                                    "PRE_CCosto, PRE_Importe) VALUES (?, ?, ?)"),
                                     {kCuenta, QString::number(i), grande}));
    };
    const QString textoComprometido = QStringLiteral("Error: El comprometido de la cuenta 5101 01 001 no cabe en su columna.");
    struct Caso {
        int filas;
        double importe;
        const char* respuesta;
        bool avisa;
    };
    const Caso casos[] = {
        // Ten rows fit; the amount asked takes the total past the type: still NO, shortfall whole.
        {10, 90000000000000.0, "NO,989999999999600", false},
        {10, 0, "NO,899999999999600", false},
        // Eleven rows do not: told, and no answer.
        {11, 1, "", true},
    };
    for (const Caso& c : casos) {
        comprometido(c.filas);
        dialogos.mostrados.clear();
        // An empty answer is neither SI nor NO, so a caller has to treat it as a case of its own.
        EXPECT_EQ(ValidaImportePorCuenta(ctx, fecha, kCuenta, M(c.importe), QString()), QString::fromLatin1(c.respuesta))
            << c.filas;
        ASSERT_EQ(dialogos.mostrados.size(), c.avisa ? 1u : 0u) << c.filas;
        if (c.avisa) {
            EXPECT_EQ(dialogos.mostrados[0].texto, textoComprometido);
        }
    }

    // The available amount past the type: told, not found.
    dialogos.mostrados.clear();
    // The largest amount there is: adding the 600 already exercised to it goes past the type.
    const SaldoCuenta s = CalculaDisponibleCuenta(ctx.contable, kCuenta, QString(), Moneda::DeDiezmilesimos(INT64_MAX), 3);
    EXPECT_FALSE(s.Encontrado);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Error: El disponible de la cuenta 5101 01 001 no cabe en su columna."));

    // Twelve months at the column's size: the year is told, never a wrapped total.
    QStringList meses;
    // The month is padded to two digits to form the column names PPVAL01 to PPVAL12.
    for (int m = 1; m <= 12; ++m) meses << QStringLiteral("PPVAL%1 = %2").arg(m, 2, 10, QLatin1Char('0')).arg(grande);
    EjecutaContable(QStringLiteral("UPDATE Presupuestos SET ") + meses.join(QStringLiteral(", ")) +
                    QStringLiteral(" WHERE PCTAS = '5101 01 001' AND PPTIPO = 'P'"));
    dialogos.mostrados.clear();
    const SaldoMensualCuenta a = PresupuestoMensualCuenta(ctx.contable, kCuenta, QString());
    EXPECT_FALSE(a.Encontrado);
    // Twelve times 90,000,000,000,000 is 1,080,000,000,000,000 and does not fit, but each month
    // does. The monthly figures are therefore still filled in although the result is marked as not
    // found.
    EXPECT_EQ(a.Asignado[12], M(90000000000000.0));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("VALIDACION DE PRESUPUESTO"));
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Error: El total anual de la cuenta 5101 01 001 no cabe en su columna."));
}

// Supplies the parameter for the TEST_P cases of this fixture, which do not run without it;
// NumeroRespuesta does not depend on it.
PROVEXA_INSTANCIA_MOTORES(PresupuestoCuenta);

}  // namespace
