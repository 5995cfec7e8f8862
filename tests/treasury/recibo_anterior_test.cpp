// The earlier official receipt window's rules: a line's account, cost centre and name by the
// validation and the coupled account, the key cells padded, a repeated line, the line's figures
// and a key not found; the amount check; the completeness check; the save (header account, the
// lines composed by the line procedure, the budget committed, the ledger rows of each capture
// mode with programme names, a folio taken by another workstation), its load, the receipts
// report's level filter, a receipt of the other window loaded here, the cancel and the removal
// of the exercised data.

#include <gtest/gtest.h>

#include "requests/contexto_abierto.h"
#include "../budget/base_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "core/parametros.h"
#include "platform/sql/conexion.h"
#include "treasury/procedimientos_tesoreria.h"
#include "treasury/recibos/carga_recibo.h"
#include "treasury/recibos/ejercido_recibo.h"
#include "treasury/recibos/guarda_recibo.h"
#include "treasury/recibos/recibo_anterior.h"
#include "treasury/reporte_recibos_oficiales.h"

namespace provexa::pruebas {
namespace {

using namespace recibos;

// A grid row of the earlier window: the four key cells, then the five figures.
QStringList RenglonAnterior(const char* ur, const char* prog, const char* dpto, const char* partida,
                            const char* importe = "", const char* asignado = "", const char* saldo = "")
{
    // The arguments are not in grid order: the amount comes first because most callers give just
    // that, while in the row it is index 7, after the assigned figure at 4 and two fixed zeros. So
    // "100.25", "400.00", "299.75" become 400.00, 0, 0, 100.25, 299.75. A blank row therefore
    // still holds the two zeros and must count as empty nevertheless.
    return {QString::fromLatin1(ur),      QString::fromLatin1(prog), QString::fromLatin1(dpto),
            QString::fromLatin1(partida), QString::fromLatin1(asignado), QStringLiteral("0"),
            QStringLiteral("0"),          QString::fromLatin1(importe), QString::fromLatin1(saldo)};
}

// Fixture for the tests that need both databases. Guarda takes a filled-in screen through the same
// steps as a save: composition into a Recibo, then GuardaReciboAnterior. Libro turns the ledger
// rows that result into text that can be compared whole. Tests change the screen from Pantalla,
// and call Acopla when account 5101 has to be a coupled one.
class ReciboAnteriorPrueba : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosTesoreria();
        CargaAnchosDePrueba();
        // A fourth cost-centre level: a coupled account's budget item.
        gLongitudesCCosto = {2, 2, 2, 5};
        // With the widths 2, 2, 2 and 5 this key splits into 01, 02, 03 and 00007. It gives the
        // coupled cases a centre with a name on the fourth level.
        EjecutaContable(QStringLiteral("INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) VALUES "
                                       "('01 02 03 00007', 'PARTIDA ACOPLADA', 4, 1)"));
        // The second line's account has its own budget by account in January.
        EjecutaContable(QStringLiteral("INSERT INTO Presupuestos (PCTAS, PPTIPO, PPREG, PPVAL01) VALUES "
                                       "('5101 01 002', 'P', 'S', 300)"));
        // Only programme 02 gets a name. The second line of Pantalla uses 05, which has none, so
        // its ledger row is expected with an empty programme.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Programa (PRG_Clave, PRG_Descripcion) VALUES "
                                                "('02', 'PROGRAMA DOS')")));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_SubPrograma (PRG_Clave, SPRG_Clave, SPRG_Descripcion) "
                                                "VALUES ('02', '02', 'SUBPROGRAMA DOS')")));
    }
    // Optional, so that the other tests run with 5101 not coupled. The tests that use it call it
    // before they open a session context. A failed assertion here ends this helper and not the
    // test that called it.
    void Acopla() { ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_CuentasAcopladasConCCosto (EMP_Cuenta) VALUES ('5101')"))); }

    // A new receipt by account and cost centre, level-1 account not coupled, two lines.
    static PantallaAnterior Pantalla()
    {
        PantallaAnterior p;
        // The folio the window proposes, not the one finally stored: the save returns the real one
        // in ResultadoGuardado, and it differs when this number is already taken.
        p.folio = QStringLiteral("1");
        p.referencia = QStringLiteral("77");
        p.unidadResp = QStringLiteral("TESORERIA");
        p.concepto = QStringLiteral("PAPELERIA DE ENERO");
        p.nombre = QStringLiteral(" ");
        p.beneficiario = QStringLiteral("PAPELERA DEL NORTE");
        p.fecha = QDate(2026, 1, 15);
        // With an account that is not coupled the header holds level 1 alone. The rest comes from
        // each line's item: 01001 splits into 01 and 001 and makes 5101 01 001.
        p.niveles = {QStringLiteral("5101"), QString(), QString()};
        // The figures agree with the budget: 400.00 - 100.25 = 299.75 and 300.00 - 50.00 = 250.00.
        // The blank last row stands for the grid's entry row and must not become a line.
        p.renglones = {RenglonAnterior("01", "02", "03", "01001", "100.25", "400.00", "299.75"),
                       RenglonAnterior("01", "05", "03", "01002", "50.00", "300.00", "250.00"),
                       RenglonAnterior("", "", "", "")};
        return p;
    }
    ResultadoGuardado Guarda(const PantallaAnterior& p, const OpcionesGuardado& o = {})
    {
        const ConfiguracionAnterior cfg = ConfiguracionAnterior::DeEmpresa();
        ContextoSesion ctx;
        // Accounting is opened before the searches are built from the context; the other places in
        // these tests that use BusquedasLineas::DeSesion keep the same order.
        ctx.AbreContable();
        Recibo r = ReciboDePantallaAnterior(cfg, BusquedasLineas::DeSesion(ctx), p);
        return GuardaReciboAnterior(ctx, *con, r, p.acoplada, o);
    }
    // Trimmed because a fixed-width text column can come back padded with blanks, depending on the
    // engine.
    QString Texto(const QString& sql, const QVariantList& v = {}) { return Valor(sql, v).toString().trimmed(); }
    int Cuenta(const QString& sql, const QVariantList& v = {}) { return Valor(sql, v).toInt(); }
    // The ledger rows as "account|cost centre|item|committed|exercised|policy|date?|month|programme|cancel".
    QStringList Libro()
    {
        QStringList r;
        // Ordering by QPC_Consecutivo inside the same account and centre keeps the rows in the
        // order they were numbered, which lets a test check that a commitment precedes its
        // exercise. The eleventh column, the receipt's folio, closes the text.
        const auto rs = con->Ejecuta(QStringLiteral(
            "SELECT QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Comprometido, QPC_Liquidado, QPC_Poliza, "
            "CASE WHEN QPC_FechaEjercido IS NULL THEN '-' ELSE 'f' END, QPC_Mes, COALESCE(QPC_Programa, ''), "
            "QPC_Cancelacion, SPA_Folio FROM COM_VDReporteSolicPago ORDER BY QPC_Cuenta, QPC_CCosto, QPC_Consecutivo"));
        // A fatal assertion cannot be used in a function that returns a value, so the loop
        // condition tests rs again and a failed query gives an empty list.
        EXPECT_TRUE(rs);
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList c;
            // Columns 3 and 4 are the committed and exercised amounts. Fixing them at two decimals
            // makes the text the same whatever number of decimals an engine returns.
            for (int i = 0; i < 11; ++i) {
                const QVariant v = rs->Campo(i);
                c << (i == 3 || i == 4 ? QString::number(v.toDouble(), 'f', 2) : v.toString().trimmed());
            }
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
};

TEST_P(ReciboAnteriorPrueba, ComposicionDeLaLineaPorValidacionYCuentaAcoplada)
{
    Acopla();
    ContextoSesion ctx;
    ctx.AbreContable();
    const BusquedasLineas b = BusquedasLineas::DeSesion(ctx);
    // By account the item is the third account level: 5101, 01 and 001. Not coupled, the item
    // supplies levels two and three, and the first three cells form the centre. Coupled, the
    // header already holds the whole account and the item becomes the centre's fourth level. In
    // the last two forms the name is the centre's, hence CAJA GENERAL where by account it is
    // PAPELERIA.
    const struct {
        const char* caso;
        bool soloCuenta, acoplada;
        QStringList niveles, renglon;
        const char *cuenta, *ccosto;
        // No value and an empty text mean different things: without an item there is no name to
        // show yet, while centre 09 02 03 was complete, was looked up and has no name.
        std::optional<QString> nombre;
    } casos[] = {
        {"por cuenta", true, false, {"5101", "01", ""}, RenglonAnterior("", "", "", "001"), "5101 01 001", "",
         QStringLiteral("PAPELERIA")},
        {"por cuenta sin partida", true, false, {"5101", "01", ""}, RenglonAnterior("", "", "", ""), "5101 01", "",
         std::nullopt},
        {"no acoplada", false, false, {"5101", "", ""}, RenglonAnterior("01", "02", "03", "01001"), "5101 01 001",
         "01 02 03", QStringLiteral("CAJA GENERAL")},
        {"acoplada", false, true, {"5101", "01", "001"}, RenglonAnterior("01", "02", "03", "00007"), "5101 01 001",
         "01 02 03 00007", QStringLiteral("PARTIDA ACOPLADA")},
        {"centro sin nombre", false, false, {"5101", "", ""}, RenglonAnterior("09", "02", "03", "01001"),
         "5101 01 001", "09 02 03", QString()},
    };
    for (const auto& c : casos) {
        const ComposicionLinea k = ComponeLinea(c.soloCuenta, c.acoplada, c.niveles, c.renglon, b);
        EXPECT_EQ(k.cuenta, QLatin1String(c.cuenta)) << c.caso;
        EXPECT_EQ(k.ccosto, QLatin1String(c.ccosto)) << c.caso;
        EXPECT_EQ(k.nombre, c.nombre) << c.caso;
    }
    // The header account as stored, and cut back into its boxes.
    EXPECT_EQ(CuentaEncabezadoAnterior(false, false, {"5101", "", ""}, b), QStringLiteral("5101"));
    // A coupled account is stored with its three levels, where one that is not coupled keeps level
    // 1 alone.
    EXPECT_EQ(CuentaEncabezadoAnterior(false, true, {"5101", "01", "001"}, b), QStringLiteral("5101 01 001"));
    EXPECT_EQ(NivelesDeCuentaAnterior(QStringLiteral("5101 01 001"), gLongitudesCuenta),
              QStringList({"5101", "01", "001"}));
    // The result has three entries even for a short account, so the window can fill its boxes
    // without checking the length.
    EXPECT_EQ(NivelesDeCuentaAnterior(QStringLiteral("5101"), gLongitudesCuenta), QStringList({"5101", "", ""}));
}

TEST_P(ReciboAnteriorPrueba, AlSalirDeUnaCeldaRellenaRepiteYEscribeCifras)
{
    // A local copy, so the changes to soloCuenta and anchosCCosto towards the end of this test
    // stay in it.
    ConfiguracionAnterior cfg = ConfiguracionAnterior::DeEmpresa();
    ContextoSesion ctx;
    ctx.AbreContable();
    const BusquedasLineas b = BusquedasLineas::DeSesion(ctx);
    const EncabezadoLineasAnterior e{{"5101", "", ""}, false, 1};
    // Looks up what a decision writes in one column. No value means the cell is left alone, an
    // empty text that it is cleared; the checks against QString() below would fail if the cell
    // were merely not mentioned.
    const auto celda = [](const DecisionMovimiento& d, int c) -> std::optional<QString> {
        for (const auto& [col, t] : d.celdas)
            if (col == c) return t;
        return std::nullopt;
    };

    // "U. R." typed 1 is padded to the first cost-centre level's width.
    RenglonesLineas filas{RenglonAnterior("1", "", "", "")};
    // The four numbers are the row and column being left, then the row and column aimed at. The
    // outcome is read from the decision as cells to write, a label, a refusal and a message.
    DecisionMovimiento d = DecideMovimientoAnterior(cfg, b, filas, {0, colant::kUR, 0, colant::kProg}, e);
    EXPECT_EQ(celda(d, colant::kUR), QStringLiteral("01"));
    EXPECT_FALSE(d.rechaza);

    // A complete key shows its name and its figures: 400 assigned by cost centre in January.
    filas = {RenglonAnterior("01", "02", "03", "1001")};
    // The item was typed as 1001 and is padded to five characters first. Only with 01001 can the
    // account and its figures be found, so the assigned 400.00 also proves the order of those
    // steps.
    d = DecideMovimientoAnterior(cfg, b, filas, {0, colant::kPartida, 0, colant::kImporte}, e);
    EXPECT_EQ(celda(d, colant::kPartida), QStringLiteral("01001"));
    EXPECT_EQ(d.lblCCosto, QStringLiteral("CAJA GENERAL"));
    EXPECT_EQ(celda(d, colant::kAsignado), QStringLiteral("400.00"));
    EXPECT_FALSE(d.rechaza);

    // A cost centre without a name refuses the move right and empties the cells after it.
    filas = {RenglonAnterior("09", "02", "03", "01001", "5", "1")};
    // The key is judged on the way out of the second cell, although all four cells are filled. The
    // amount of 5 belonged to the refused key, so it goes with the cells to the right.
    d = DecideMovimientoAnterior(cfg, b, filas, {0, colant::kProg, 0, colant::kDpto}, e);
    EXPECT_TRUE(d.rechaza);
    EXPECT_EQ(celda(d, colant::kDpto), QString());
    EXPECT_EQ(celda(d, colant::kImporte), QString());

    // An empty key cell passed to the right or down.
    filas = {RenglonAnterior("01", "", "", "")};
    d = DecideMovimientoAnterior(cfg, b, filas, {0, colant::kProg, 0, colant::kDpto}, e);
    EXPECT_TRUE(d.rechaza);
    EXPECT_EQ(d.mensaje, recibos::textos::kLlenarDatos);

    // Two lines with the same four key cells: the second loses its item and figures.
    filas = {RenglonAnterior("01", "02", "03", "01001", "10", "400"), RenglonAnterior("01", "02", "03", "01001", "7", "400")};
    // The lines differ in their amount, 10 and 7, and still count as repeated: the four key cells
    // alone decide. The move aims at row 2, below the last line, so the check has to act when the
    // line is left.
    d = DecideMovimientoAnterior(cfg, b, filas, {1, colant::kPartida, 2, colant::kUR}, e);
    EXPECT_TRUE(d.rechaza && d.duplicado);
    EXPECT_EQ(d.mensaje, recibos::textos::kDuplicadoAnterior);
    EXPECT_EQ(celda(d, colant::kPartida), QString());
    EXPECT_EQ(celda(d, colant::kImporte), QString());

    // By account only: the item padded to the second cost-centre level, the account's name; an
    // empty item keeps the cursor on it and the label as it was.
    cfg.soloCuenta = true;
    const EncabezadoLineasAnterior porCuenta{{"5101", "01", ""}, false, 1};
    filas = {RenglonAnterior("", "", "", "")};
    // The cursor was going down to row 1. An empty item is not refused here; the decision names
    // the item column as destination, and the label without a value tells the window not to touch
    // it.
    d = DecideMovimientoAnterior(cfg, b, filas, {0, colant::kPartida, 1, colant::kPartida}, porCuenta);
    EXPECT_EQ(d.columna, colant::kPartida);
    EXPECT_FALSE(d.lblCCosto.has_value());
    EXPECT_FALSE(d.rechaza);
    // The second width, 3, turns the typed 1 into 001. Together with levels 5101 and 01 that gives
    // account 5101 01 001, whose name is shown.
    cfg.anchosCCosto = {2, 3};
    filas = {RenglonAnterior("", "", "", "1")};
    d = DecideMovimientoAnterior(cfg, b, filas, {0, colant::kPartida, 0, colant::kImporte}, porCuenta);
    EXPECT_EQ(celda(d, colant::kPartida), QStringLiteral("001"));
    EXPECT_EQ(d.lblCCosto, QStringLiteral("PAPELERIA"));
}

// This and the other ReciboAnteriorReglas tests are plain functions over text and structures. They
// need no database and so run once instead of once per engine.
TEST(ReciboAnteriorReglas, ImporteIgualAlSaldoPasaUnCentavoMasNo)
{
    const EstadoModos normal;
    // The balance is the first figure less the other three: 1,000 - 200 - 300 - 500 = 0. Zero is
    // still accepted and is written as "0", without decimals.
    ChequeoImporteLinea r = ChequeoImporteAnterior({"1,000.00", "200.00", "300.00", "500.00", ""}, normal);
    EXPECT_TRUE(r.aceptado);
    EXPECT_EQ(r.saldo, QStringLiteral("0"));
    // One cent more leaves -0.01. Besides the message, the amount cell must be emptied, so that
    // the refused figure does not remain in the grid.
    r = ChequeoImporteAnterior({"1,000.00", "200.00", "300.00", "500.01", ""}, normal);
    EXPECT_FALSE(r.aceptado);
    EXPECT_TRUE(r.vaciaImporte);
    EXPECT_EQ(r.mensaje, recibos::textos::kNoExistePresupuesto);
    // A negative amount raises the balance.
    r = ChequeoImporteAnterior({"2,000.00", "0", "0", "-20.00", ""}, normal);
    EXPECT_TRUE(r.aceptado);
    // The balance shows as the loaded lines show it.
    EXPECT_EQ(r.saldo, QStringLiteral("2,020.00"));
    // ANTERIOR and SALDOS INICIALES take any amount and leave the balance alone.
    for (EstadoModos m : {EstadoModos{}, EstadoModos{}}) {
        m.modoAnterior = true;
        r = ChequeoImporteAnterior({"0", "0", "0", "99,999.99", ""}, m);
        EXPECT_TRUE(r.aceptado);
        // No value here means that the balance cell is not rewritten, as opposed to the empty text
        // of the overflow case in the next test.
        EXPECT_FALSE(r.saldo.has_value());
    }
    EstadoModos saldos;
    saldos.modoSaldosIniciales = true;
    EXPECT_TRUE(ChequeoImporteAnterior({"0", "0", "0", "5", ""}, saldos).aceptado);
    // The totals: after an amount every non-empty one, after a load up to the first empty.
    EXPECT_EQ(TotalLineasAnterior({"1,000.25", "", "0.50"}, false), Moneda::DeDoble(1000.75));
    EXPECT_EQ(TotalLineasAnterior({"1,000.25", "", "0.50"}, true), Moneda::DeDoble(1000.25));
}

// Figures past the money type on the way: the balance is worked exactly (a figure is never left out
// of it) and a total past the type is none, never short of a line.
TEST(ReciboAnteriorReglas, SaldoYTotalConCifrasGrandes)
{
    // First case: 1 less 900 billion thousands twice, plus the same once, ends below zero, so it
    // is refused. On the way it passes through about minus 1,800 billion thousands, which the type
    // cannot hold; a sum that dropped the figure that did not fit could come out positive.
    const EstadoModos normal;
    const ChequeoImporteLinea r = ChequeoImporteAnterior(
        {"1", "900,000,000,000,000.00", "900,000,000,000,000.00", "-900,000,000,000,000.00", ""}, normal);
    EXPECT_FALSE(r.aceptado);
    EXPECT_EQ(r.mensaje, recibos::textos::kNoExistePresupuesto);
    // Subtracting the negative second figure gives 1,799,999,999,999,999. There is budget, so the
    // amount is accepted, but the balance cannot be shown: its cell is cleared and the message
    // says why.
    const ChequeoImporteLinea fuera = ChequeoImporteAnterior(
        {"900,000,000,000,000.00", "-900,000,000,000,000.00", "0", "1", ""}, normal);
    EXPECT_TRUE(fuera.aceptado);
    EXPECT_EQ(fuera.saldo, QString());
    EXPECT_EQ(fuera.mensaje, textos_importes::kTotalExcedido);
    // Ten such lines add up to 999,999,999,999,999.90, past the type, and give no total. Nine make
    // 899,999,999,999,999.91, which still fits and must be exact to the cent.
    const QStringList maximos(10, QStringLiteral("99,999,999,999,999.99"));
    EXPECT_EQ(TotalLineasAnterior(maximos, false), std::nullopt);
    EXPECT_EQ(TotalLineasAnterior(maximos.mid(0, 9), true), TextoAMoneda(QStringLiteral("899,999,999,999,999.91")));
}

TEST(ReciboAnteriorReglas, CursorDespuesDeMoverse)
{
    ConfiguracionAnterior cfg;
    // Columns are numbered as in RenglonAnterior: 0 to 3 are the key, 7 the amount and 8 the
    // balance. The first row has its key complete; the second stops after "U. R.", so a move down
    // into it should land on the next cell.
    const RenglonesLineas filas{RenglonAnterior("01", "02", "03", "01001"), RenglonAnterior("01", "", "", "")};
    const auto destino = [&](int f, int c, int fd, int cd) { return NavegaLineaAnterior(cfg, filas, {f, c, fd, cd}); };
    EXPECT_EQ(destino(0, 3, 1, 3)->col, colant::kProg);         // down: the first empty key cell
    EXPECT_EQ(destino(0, 3, 0, 4)->col, colant::kImporte);      // right past the item: the amount
    EXPECT_EQ(destino(0, 7, 0, 8)->col, colant::kImporte);
    EXPECT_EQ(destino(0, 7, 0, 6)->col, colant::kPartida);      // left into the figures: the item
    // No value means that the move is left as the user made it, here between two key cells.
    EXPECT_FALSE(destino(0, 1, 0, 2).has_value());
    cfg.soloCuenta = true;
    // By account only, the item is the one key cell in use, so a move down to column 0 ends there
    // even though the cells before it are empty.
    EXPECT_EQ(destino(0, 3, 1, 0)->col, colant::kPartida);
}

TEST(ReciboAnteriorReglas, DatosCompletos)
{
    // A screen that passes with soloCuenta and nivelLinea 2. It is built anew for every case, so a
    // case shows the effect of its own change and nothing carried over.
    const auto pantalla = [] {
        PantallaAnterior p;
        p.folio = QStringLiteral("4");
        p.referencia = QStringLiteral("9");
        p.unidadResp = p.concepto = p.beneficiario = QStringLiteral("X");
        p.fecha = QDate(2026, 1, 15);
        p.niveles = {QStringLiteral("5101"), QString(), QString()};
        p.renglones = {RenglonAnterior("", "", "", "001", "10", "20", "10")};
        return p;
    };
    // Level 2 lines need just level 1 in the header; level 3, or no level at all, also asks for
    // level 2. The balance may reach 99,999,999,999,999.9999, the most its column holds, and one
    // step further is refused with either sign.
    const struct {
        const char* caso;
        bool soloCuenta;
        int nivelLinea;
        std::function<void(PantallaAnterior&)> cambia;
        // In the order they are shown; an empty list means the screen is valid. For a missing
        // policy, type or date only the first one missing is named, followed by the general
        // message: the "poliza" case lacks all three and still expects kIndicarPoliza alone before
        // it.
        QStringList mensajes;
    } casos[] = {
        {"linea en nivel 2", true, 2, [](auto&) {}, {}},
        {"linea en nivel 3 pide el 2", true, 3, [](auto&) {}, {recibos::textos::kDatosIncompletos}},
        {"sin nivel de linea pide el 2", true, 0, [](auto&) {}, {recibos::textos::kDatosIncompletos}},
        {"nivel 2 dado", true, 3, [](auto& p) { p.niveles[1] = QStringLiteral("01"); }, {}},
        {"rejilla vacia", true, 2, [](auto& p) { p.renglones = {RenglonAnterior("", "", "", "")}; },
         {recibos::textos::kDatosIncompletos}},
        {"una cifra vacia", true, 2, [](auto& p) { p.renglones[0][colant::kSaldo].clear(); },
         {recibos::textos::kDatosIncompletos}},
        {"sin referencia", true, 2, [](auto& p) { p.referencia.clear(); }, {recibos::textos::kDatosIncompletos}},
        // A balance worked past the column the line stores it in (from negative figures typed).
        {"saldo pasado la columna", true, 2,
         [](auto& p) { p.renglones[0][colant::kSaldo] = QStringLiteral("100,000,000,000,000.00"); },
         {recibos::textos::CifrasExcedidas(1)}},
        {"saldo negativo pasado la columna", true, 2,
         [](auto& p) {
             // The first line stays good and its copy is spoiled, which shows that the message
             // counts lines from 1 and names the offending one, the second.
             p.renglones.push_back(p.renglones[0]);
             p.renglones[1][colant::kSaldo] = QStringLiteral("-100,000,000,000,000.00");
         },
         {recibos::textos::CifrasExcedidas(2)}},
        {"saldo en el maximo de la columna", true, 2,
         [](auto& p) { p.renglones[0][colant::kSaldo] = QStringLiteral("99,999,999,999,999.9999"); }, {}},
        {"acoplada pide los tres niveles", false, 0,
         [](auto& p) {
             // The header has level 1 alone. That is enough for an account that is not coupled,
             // but a coupled one takes no levels from the item, so the three must be given.
             p.acoplada = true;
             p.renglones = {RenglonAnterior("01", "02", "03", "00007", "10", "20", "10")};
         },
         {recibos::textos::kDatosIncompletos}},
        {"poliza", true, 2, [](auto& p) { p.saldoEjercido = true; }, {recibos::textos::kIndicarPoliza, recibos::textos::kDatosIncompletos}},
        {"tipo", true, 2,
         [](auto& p) {
             p.saldoEjercido = true;
             p.poliza = QStringLiteral("15");
             // A type made of blanks counts as missing.
             p.tipoPoliza = QStringLiteral("  ");
         },
         {recibos::textos::kIndicarTipoPoliza, recibos::textos::kDatosIncompletos}},
        {"fecha ejercido", true, 2,
         [](auto& p) {
             p.saldoEjercido = true;
             p.poliza = QStringLiteral("15");
             p.tipoPoliza = QStringLiteral("E");
         },
         {recibos::textos::kIndicarFechaEjercidoAnterior, recibos::textos::kDatosIncompletos}},
        {"anterior sin ejercer", true, 2, [](auto& p) { p.modos.modoAnterior = true; }, {recibos::textos::kIndicarDatosPoliza}},
    };
    for (const auto& c : casos) {
        ConfiguracionAnterior cfg;
        cfg.soloCuenta = c.soloCuenta;
        cfg.nivelLinea = c.nivelLinea;
        PantallaAnterior p = pantalla();
        c.cambia(p);
        const ChequeoAnterior r = ValidaReciboAnterior(cfg, p);
        EXPECT_EQ(r.ok, c.mensajes.isEmpty()) << c.caso;
        EXPECT_EQ(r.mensajes, c.mensajes) << c.caso;
    }
    PantallaAnterior p = pantalla();
    // The last day of 1900 is treated as a date not captured. This check is apart from
    // ValidaReciboAnterior and gives its own single message.
    p.fecha = QDate(1900, 12, 31);
    EXPECT_EQ(ValidaFechaAnterior(p).mensajes, QStringList{recibos::textos::kCapturarFecha});
}

TEST_P(ReciboAnteriorPrueba, GuardaComponeLasLineasComprometeYEscribeElLibro)
{
    // Another workstation took folio 1 meanwhile.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_Estatus) VALUES (1, 'B')")));
    OpcionesGuardado o;
    const ResultadoGuardado g = Guarda(Pantalla(), o);
    ASSERT_TRUE(g.ok) << g.sinPresupuesto << (con->Errors().isEmpty() ? "" : con->Errors().first().descripcion.toStdString());
    // Folio 1 was proposed and is taken, so the receipt moves to 2 and the flag lets the window
    // tell the user. The lines and ledger rows checked below must follow the new folio as well.
    EXPECT_EQ(g.folio, 2);
    EXPECT_TRUE(g.folioCambiado);
    // The header keeps account 5101 as typed, since it is not coupled. The status is empty, the
    // commitment mark is 1 and there is no alternative reference.
    EXPECT_EQ(Texto(QStringLiteral("SELECT SPA_Cuenta || '/' || SPA_Referencia || '/' || SPA_Estatus || '/' || "
                                   "SPA_PptoComprometido || '/' || COALESCE(SPA_ReferenciaAlt, '') FROM "
                                   "COM_VDReciboSolicPago WHERE SPA_Folio = 2")),
              QStringLiteral("5101/77//1/"));
    // Two lines although the grid had three rows: the blank one was dropped. The accounts come
    // from the items, 01001 to 5101 01 001, and the centres from the first three cells.
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) || '/' || MIN(SPD_Cuenta) || '/' || MIN(SPD_CCosto) || '/' || "
                                   "MIN(SPD_Partida) || '/' || MAX(SPD_CCosto) FROM COM_VDReciboSolicPagoD WHERE "
                                   "SPA_Folio = 2")),
              QStringLiteral("2/5101 01 001/01 02 03/01001/01 05 03"));
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT SUM(PRE_Importe) FROM COM_VDPresupuestoComprometido")).toDouble(),
                     150.25);
    // One committed row a line, on the returned folio, with the programme's name (none for an
    // unknown programme).
    EXPECT_EQ(Libro(), QStringList({"5101 01 001|01 02 03|01001|100.25|0.00||-|01|PROGRAMA DOS|0|2",
                                    "5101 01 002|01 05 03|01002|50.00|0.00||-|01||0|2"}));
    // Saving in this window leaves no audit row.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora")), 0);

    // It loads back with its cells, and the report finds it by its levels.
    bool ok = false;
    const std::optional<Recibo> r = CargaReciboAnterior(*con, 2, 0, ok);
    ASSERT_TRUE(r);
    EXPECT_EQ(NivelesDeCuentaAnterior(r->cuenta, gLongitudesCuenta), QStringList({"5101", "", ""}));
    ASSERT_EQ(r->lineas.size(), 2u);
    EXPECT_EQ(QStringList({r->lineas[1].ur, r->lineas[1].prog, r->lineas[1].dpto, r->lineas[1].partida}),
              QStringList({"01", "05", "03", "01002"}));
    EXPECT_EQ(r->lineas[0].importe, Moneda::DeDoble(100.25));
    // The same loader searches by reference when the folio is 0, and by folio when the reference
    // is 0, as in the call above.
    const std::optional<Recibo> porReferencia = CargaReciboAnterior(*con, 0, 77, ok);
    ASSERT_TRUE(porReferencia);
    EXPECT_EQ(porReferencia->folio, 2);
    CriteriosRecibosOficiales c;
    c.comprometidos = true;
    c.fechaInicial = QDate(2026, 1, 1);
    c.fechaFinal = QDate(2026, 1, 31);
    // Both filters match the second line alone: its account is 5101 01 002, and two centre levels
    // are enough to find 01 05 03 below them. The detail format must therefore return one line of
    // the receipt and not both.
    c.nivelesCuenta = {QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("002")};
    c.nivelesCCosto = {QStringLiteral("01"), QStringLiteral("05")};
    c.formato = FormatoRecibosOficiales::Detalle;
    const CondicionSQL q = ConsultaRecibosOficiales(c);
    const auto rs = con->Ejecuta(q.texto, q.valores);
    ASSERT_TRUE(rs);
    QStringList hallados;
    for (; !rs->EOF_(); rs->MoveNext())
        hallados << rs->Campo(QStringLiteral("SPA_Folio")).toString() + QLatin1Char('/') +
                        rs->Campo(QStringLiteral("SPD_CCosto")).toString().trimmed();
    EXPECT_EQ(hallados, QStringList{QStringLiteral("2/01 05 03")});
}

TEST_P(ReciboAnteriorPrueba, LineasDeUnaCuentaEnVariosCentrosSeSumanContraSuPresupuestoPorCuenta)
{
    // 5101 01 002 holds 300.00 by account in January: the cost centres of its lines play no
    // part, their sum must fit.
    struct Caso {
        const char *primera, *segunda;
        bool guarda;
    };
    // Each amount fits in 300.00 by itself; the sums are 400.00, 300.01 and 300.00, and only the
    // last is allowed. The order counts: the saved case comes last because its commitment uses up
    // the budget, and the two refused ones must leave nothing that would reduce it.
    for (const Caso& c : {Caso{"200.00", "200.00", false}, Caso{"150.00", "150.01", false}, Caso{"150.00", "150.00", true}}) {
        SCOPED_TRACE(std::string(c.primera) + " + " + c.segunda);
        PantallaAnterior p = Pantalla();
        p.renglones = {RenglonAnterior("01", "02", "03", "01002", c.primera, "300.00", "100.00"),
                       RenglonAnterior("01", "05", "03", "01002", c.segunda, "300.00", "100.00"),
                       RenglonAnterior("", "", "", "")};
        const ResultadoGuardado g = Guarda(p);
        EXPECT_EQ(g.ok, c.guarda);
        EXPECT_EQ(g.sinPresupuesto, !c.guarda);
        // A refusal for lack of budget has to end its transaction too. The counts that follow then
        // show that neither header, ledger rows nor commitment were kept.
        EXPECT_FALSE(con->EnTransaccion());
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_VDReciboSolicPago")), c.guarda ? 1 : 0);
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago")), c.guarda ? 2 : 0);
        EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT COALESCE(SUM(PRE_Importe), 0) FROM COM_VDPresupuestoComprometido"))
                             .toDouble(),
                         c.guarda ? 300.0 : 0.0);
    }
}

TEST_P(ReciboAnteriorPrueba, LibroPorModoYCuentaAcoplada)
{
    Acopla();
    PantallaAnterior p = Pantalla();
    p.acoplada = true;
    p.niveles = {QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("001")};
    p.renglones = {RenglonAnterior("01", "02", "03", "00007", "20.50", "0", "0")};
    p.saldoEjercido = true;
    p.poliza = QStringLiteral("15");
    p.tipoPoliza = QStringLiteral("E");
    // In February while the receipt is of January, so the month column shows which date a ledger
    // row took. Both rows of the ANTERIOR case are expected with 02, the opening row, which is not
    // exercised, with 01.
    p.fechaEjercido = QDate(2026, 2, 10);
    struct Caso {
        const char* caso;
        bool anterior, saldos, ejercer;
        QStringList libro;
    } const casos[] = {
        // A new receipt with its policy: exercised at once, no commitment.
        {"ejercido", false, false, true,
         {"5101 01 001|01 02 03 00007|00007|0.00|20.50|15|f|02|PROGRAMA DOS|0|1"}},
        // ANTERIOR: committed without date or policy, then exercised.
        {"anterior", true, false, true,
         {"5101 01 001|01 02 03 00007|00007|20.50|0.00||-|02|PROGRAMA DOS|0|1",
          "5101 01 001|01 02 03 00007|00007|0.00|20.50|15|f|02|PROGRAMA DOS|0|1"}},
        // SALDOS INICIALES: one opening row without amounts.
        {"saldos", false, true, false, {"5101 01 001|01 02 03 00007|00007|0.00|0.00||-|01|PROGRAMA DOS|0|1"}},
    };
    for (const Caso& c : casos) {
        // The cases share one database. Clearing ledger, lines and header lets every case start at
        // folio 1, the folio the expected rows carry.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("DELETE FROM COM_VDReporteSolicPago")));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("DELETE FROM COM_VDReciboSolicPagoD")));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("DELETE FROM COM_VDReciboSolicPago")));
        PantallaAnterior q = p;
        // The opening balance case is saved without being exercised, although the policy data stay
        // filled in on the screen; its ledger row must then show no policy and no date.
        q.saldoEjercido = c.ejercer;
        OpcionesGuardado o;
        o.anterior = c.anterior;
        o.saldosIniciales = c.saldos;
        const ResultadoGuardado g = Guarda(q, o);
        ASSERT_TRUE(g.ok) << c.caso << (con->Errors().isEmpty() ? "" : con->Errors().first().descripcion.toStdString());
        EXPECT_EQ(Libro(), c.libro) << c.caso;
        // The header holds the whole account because it is coupled. The status is A only when the
        // receipt is exercised, and the commitment mark is 0 in the three cases, even for
        // ANTERIOR, whose ledger does show a committed row.
        EXPECT_EQ(Texto(QStringLiteral("SELECT SPA_Cuenta || '/' || SPA_Estatus || '/' || SPA_PptoComprometido FROM "
                                       "COM_VDReciboSolicPago")),
                  QStringLiteral("5101 01 001/%1/0").arg(c.ejercer ? "A" : ""))
            << c.caso;
    }
}

TEST_P(ReciboAnteriorPrueba, CancelarYQuitarElEjercido)
{
    ASSERT_TRUE(Guarda(Pantalla()).ok);
    bool ok = false;
    std::optional<Recibo> r = CargaReciboAnterior(*con, 1, 0, ok);
    ASSERT_TRUE(r);

    // Exercised on the window, then the exercised data taken off: mirrored rows, the old date,
    // the cancellation mark, no audit row.
    Recibo ejercido = *r;
    ejercido.poliza = 15;
    ejercido.tipoPoliza = QStringLiteral("E");
    ejercido.fechaEjercido = QDate(2026, 2, 10);
    OpcionesGuardado o;
    // Marks the save as a change to the loaded receipt. The checks that follow find it again under
    // folio 1, with status A and still two lines, so the lines were not added a second time.
    o.nuevo = false;
    {
        ContextoSesion ctx;
        ctx.AbreContable();
        ASSERT_TRUE(GuardaReciboAnterior(ctx, *con, ejercido, false, o).ok);
    }
    // Read again because the removal must start from the receipt as stored, now exercised, and not
    // from the copy loaded before the change.
    r = CargaReciboAnterior(*con, 1, 0, ok);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->estatus, QStringLiteral("A"));
    EXPECT_EQ(r->lineas.size(), 2u);
    const ResultadoQuitaEjercido q =
        QuitaEjercidoRecibo(pruebas::ContextoAbierto(), *con, *r, {15, QStringLiteral("E"), QDate(2026, 2, 10)}, {}, QString(), true);
    ASSERT_TRUE(q.ok);
    // The text "|1|1" picks rows with the cancellation mark 1 on folio 1. The exercised 100.25 and
    // 50.00 come back negative in the exercised column, with the policy empty and month 02 of the
    // removed date.
    EXPECT_EQ(Libro().filter(QStringLiteral("|1|1")),
              QStringList({"5101 01 001|01 02 03|01001|0.00|-100.25||f|02|PROGRAMA DOS|1|1",
                           "5101 01 002|01 05 03|01002|0.00|-50.00||f|02||1|1"}));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora")), 0);

    // Cancelled: its budget given back, one reversing committed row a line.
    r = CargaReciboAnterior(*con, 1, 0, ok);
    ASSERT_TRUE(r);
    ASSERT_TRUE(CancelaRecibo(pruebas::ContextoAbierto().contable, *con, *r, true).ok);
    EXPECT_EQ(Texto(QStringLiteral("SELECT SPA_Estatus FROM COM_VDReciboSolicPago WHERE SPA_Folio = 1")),
              QStringLiteral("B"));
    // The +150.25 committed by the first save must be offset in full; exercising and removing the
    // exercise in between may not leave a remainder.
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT SUM(PRE_Importe) FROM COM_VDPresupuestoComprometido")).toDouble(), 0);
    // The filter looks for the negative amount in the committed column, so the removal row, which
    // reads 0.00|-100.25, is not caught. The reversal carries month 01, the receipt's, and a
    // cancellation mark of 0.
    EXPECT_EQ(Libro().filter(QStringLiteral("-100.25|0.00")),
              QStringList({"5101 01 001|01 02 03|01001|-100.25|0.00||-|01|PROGRAMA DOS|0|1"}));
}

TEST_P(ReciboAnteriorPrueba, UnReciboDeLaOtraVentanaSeCargaAqui)
{
    Recibo alt;
    alt.folio = 1;
    alt.fecha = QDate(2026, 1, 15);
    alt.beneficiario = QStringLiteral("PAPELERA DEL NORTE");
    alt.cuentaProv = QStringLiteral("2101 01");
    LineaRecibo l;
    l.cuenta = QStringLiteral("5101 01 001");
    l.ccosto = QStringLiteral("01 02 03");
    // The item is shorter than the five characters this window uses without coupling. It is stored
    // as given, and the load is expected to return it unpadded.
    l.partida = QStringLiteral("001");
    l.importe = Moneda::DeDoble(10);
    alt.lineas = {l};
    OpcionesGuardado o;
    o.referencia = QStringLiteral("A-1");
    ASSERT_TRUE(GuardaRecibo(pruebas::ContextoAbierto(), *con, alt, o).ok);
    bool ok = false;
    const std::optional<Recibo> r = CargaReciboAnterior(*con, 1, 0, ok);
    ASSERT_TRUE(ok && r);
    ASSERT_EQ(r->lineas.size(), 1u);
    // The centre was saved as one text and comes back cut into the first three key cells, so the
    // grid of this window can show a receipt it did not write.
    EXPECT_EQ(QStringList({r->lineas[0].ur, r->lineas[0].prog, r->lineas[0].dpto, r->lineas[0].partida}),
              QStringList({"01", "02", "03", "001"}));
    EXPECT_EQ(r->lineas[0].cuenta, QStringLiteral("5101 01 001"));
    // And the other window still reads its own lines whole.
    const std::optional<Recibo> enAlt = CargaRecibo(*con, 1, QString(), ok);
    ASSERT_TRUE(enAlt);
    // The two loaders read the same stored line differently: this one keeps the centre in one
    // piece.
    EXPECT_EQ(enAlt->lineas[0].ccosto, QStringLiteral("01 02 03"));
}

// Covers the TEST_P cases alone; the ReciboAnteriorReglas tests run without it.
PROVEXA_INSTANCIA_MOTORES(ReciboAnteriorPrueba);

}  // namespace
}  // namespace provexa::pruebas
