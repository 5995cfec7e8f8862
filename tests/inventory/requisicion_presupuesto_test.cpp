// The requisition's account and budget checks against an accounting database, on both
// engines: a line's account a posting one (and its cost centre in mixed mode), the standard
// window's pairs of account and cost centre, the extended window's sums per budget item over the
// saved requisitions and its report, and the save refused by each of them.

#include "../budget/base_contable.h"
#include "anfitrion_mudo_rq.h"

#include "catalogs/siembra_catalogs.h"
#include "catalogs/siembra_productos.h"
#include "core/codigo_segmentado.h"
#include "inventory/requisitions/barra_requisicion.h"
#include "inventory/requisitions/guardado_requisicion.h"
#include "inventory/requisitions/presupuesto_requisicion.h"
#include "inventory/siembra_inventory.h"

namespace provexa::pruebas {
namespace {

using namespace requisiciones;
namespace txr = requisiciones::textos;

// A grid line: product, account levels, cost-centre levels, amount (quantity 1, cost = amount).
struct LineaCuentaRq {
    // Read with fromLatin1, so the codes must be plain Latin-1; the lines in these tests use A1
    // and B2, the two products SetUp stores.
    const char* producto;
    // One element per level, first level first. A shorter list leaves the deeper levels blank, so
    // {"5101", "01"} is an account that stops at its second level.
    QStringList cuenta, ccosto;
    const char* importe;
};

// Shared ground for the tests: a seeded database, one controller and its line events. Abre has to
// run before Lineas, CCostoDe or any check, because they all work on ctl. The session's user
// warehouse, process date and product segments are globals, so SetUp sets them and TearDown puts
// them back.
class PresupuestoRq : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A skip or fatal failure in the base SetUp only ends that function, so it is asked for
        // here before anything uses the connection.
        if (IsSkipped() || HasFatalFailure()) return;
        CargaAnchosDePrueba();
        gAlmacenUsuario = 0;
        gFechaProceso = QDate(2026, 1, 1);
        Parametros().EMP_SegmentoProducto = QStringLiteral("XX");
        int segmentos = 0;
        // Product codes are cut by these segments; the count it also returns is not needed here.
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, segmentos);
        ASSERT_TRUE(SiembraDatosCatalogos(*con));
        ASSERT_TRUE(SiembraDatosProductos(*con));
        ASSERT_TRUE(SiembraDatosInventario(*con));
        // Parents go in before the rows that name them: the sub-line chain 2101, then products A1
        // and B2. Department 12/3 and major account 5101 are the ones that Guardada and the save
        // test put in their headers. Each product has 50 in warehouse 1, far more than the
        // quantity of 1 a test line carries.
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_Unidad (UNI_Clave, UNI_Descripcion) VALUES (1, 'PIEZA');"
            "INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Descripcion) VALUES (1, 'IVA 16');"
            "INSERT INTO GEN_TipoMoneda (TIM_Clave, TIM_Descripcion) VALUES (1, 'PESOS');"
            "INSERT INTO GEN_SubLinea (LIN_Clave, SLI_Clave, SLI_Descripcion) VALUES (1, 2101, 'MATERIALES');"
            "INSERT INTO GEN_SubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave) VALUES (1, 2101, 0);"
            "INSERT INTO GEN_SubSubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave) VALUES (1, 2101, 0, 0);"
            "INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, PRD_UnidadCompra, "
            "PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('A1', 'CLAVOS', 1, 2101, 1, 1, 1, 1);"
            "INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, PRD_UnidadCompra, "
            "PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('B2', 'TORNILLOS', 1, 2101, 1, 1, 1, 1);"
            "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_Activo, EMP_Clave) VALUES (2, 'NORTE', 1, 1);"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD, DYD_CuentaMayor) "
            "VALUES (12, 0, 'OBRAS', 5101);"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (12, 3, 'ALUMBRADO');"
            "INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, "
            "EXI_CostoActual) VALUES (1, 'A1', 999999, 1, 50, 2);"
            "INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, "
            "EXI_CostoActual) VALUES (1, 'B2', 999999, 1, 50, 2)"));
    }
    void TearDown() override
    {
        // The events were built on *ctl, so they are released before it. Both go before the base
        // TearDown, since they were given its connection.
        eventos.reset();
        ctl.reset();
        gAlmacenUsuario = 0;
        gFechaProceso = QDate();
        gSegmentosProducto = {};
        PruebaContable::TearDown();
    }
    // Opens the window afresh in the given variant. Tests set Parametros() before calling it and
    // the header fields of ctl->enc after it, because the header belongs to the new controller.
    // The assertion on the load ends just this function, not the test that called it.
    void Abre(VarianteRequisicion v = VarianteRequisicion::Estandar)
    {
        // Assigning ctl below destroys the previous controller, so the events tied to that one
        // must be gone first.
        eventos.reset();
        ctl = std::make_unique<ControladorRequisicion>(con, ConfiguracionRequisicion::DeSesion(ContextoSesion(con, contable, gEmpClave, gUsuarioID, gFechaProceso), v));
        ASSERT_EQ(ctl->Inicia(ContextoSesion(con, contable, gEmpClave, gUsuarioID, gFechaProceso), 20000), ControladorRequisicion::Carga::Lista);
        eventos = std::make_unique<EventosLineasRq>(*ctl, anfitrion, con);
    }
    // Replaces the grid's content with the given lines, starting at the variant's first row.
    // Nothing is validated and no event is raised here: the cells are written directly, so the
    // checks see exactly what the test gives.
    void Lineas(const std::vector<LineaCuentaRq>& lineas)
    {
        auto& r = ctl->Rejilla();
        const auto& d = ctl->diseno;
        // One blank row is kept after the lines: with first row 0 and two lines the grid has three
        // rows.
        r.PonRenglones(ctl->PrimeraFila() + int(lineas.size()) + 1);
        // Blanking first matters when a test fills the same grid twice or gives fewer levels than
        // before: no old cell may survive into the new lines. Rows above the first one are left
        // alone.
        for (int f = ctl->PrimeraFila(); f < r.Renglones(); ++f)
            for (int c = 0; c < r.Columnas(); ++c) r.PonCelda(f, c, QString());
        int f = ctl->PrimeraFila();
        for (const LineaCuentaRq& l : lineas) {
            r.PonCelda(f, col_rq::kProducto, QString::fromLatin1(l.producto));
            r.PonCelda(f, col_rq::kDescripcion, QStringLiteral("DESC"));
            r.PonCelda(f, d.colCantidad, QStringLiteral("1"));
            r.PonCelda(f, d.colCosto, QString::fromLatin1(l.importe));
            r.PonCelda(f, d.colImporte, QString::fromLatin1(l.importe));
            // Writes as many levels as were given; the remaining ones keep the blank from the loop
            // above.
            for (int k = 0; k < l.cuenta.size(); ++k) r.PonCelda(f, d.colPrimeraCuenta + k, l.cuenta[k]);
            for (int k = 0; k < l.ccosto.size(); ++k) r.PonCelda(f, d.colPrimeraCCosto + k, l.ccosto[k]);
            ++f;
        }
    }
    // Reads the cost-centre cells of a row, one element per level of the design, blanks included.
    // A centre of two levels in a three-level design therefore gives {"01", "02", ""}, which is
    // how the expected lists are written.
    QStringList CCostoDe(int fila) const
    {
        QStringList r;
        for (int k = 0; k < ctl->diseno.nivelesCCosto; ++k)
            r << ctl->Rejilla().Celda(fila, ctl->diseno.colPrimeraCCosto + k);
        return r;
    }
    // A saved requisition of major account 5101 with one line.
    void Guardada(int folio, int almacen, const QDate& fecha, const char* estatus, const char* cuenta, const char* ccosto,
                  const char* importe)
    {
        // The warehouse is part of what tells requisitions apart: folio 5 is stored once for
        // warehouse 1 and once for 2. Requiring exactly one changed row stops the helper if the
        // header did not go in.
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, "
                                                    "CRQ_Folio, TES_Tipo, TES_Clave, TOD_Clave, CRQ_Estatus, ALM_Clave, "
                                                    "DYD_ClaveDire, DYD_ClaveDepa, CRQ_CuentaMayor) VALUES "
                                                    "(1, ?, 1, ?, 'S', 1, 1, ?, ?, 12, 3, 5101)"),
                                     {fecha, folio, QString::fromLatin1(estatus), almacen}),
                  1);
        // Account and cost centre are stored as their levels joined by a space, as in "5101 01
        // 001". The amount is bound twice, as cost and as amount, because the quantity is 1.
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, "
                                                    "CRQ_Folio, PRD_Codigo, DRQ_Consecutivo, DRQ_Cantidad, DRQ_Costo, "
                                                    "DRQ_Importe, DRQ_Cuenta, DRQ_CCosto, ALM_Clave) VALUES "
                                                    "(1, ?, 1, ?, 'A1', 0, 1, ?, ?, ?, ?, ?)"),
                                     {fecha, folio, QString::fromLatin1(importe), QString::fromLatin1(importe),
                                      QString::fromLatin1(cuenta), QString::fromLatin1(ccosto), almacen}),
                  1);
    }

    // Declared before the events that receive it, so it is destroyed after them; members are
    // destroyed in reverse order.
    AnfitrionMudoRq anfitrion;
    std::unique_ptr<ControladorRequisicion> ctl;
    std::unique_ptr<EventosLineasRq> eventos;
};

// Level by level, as the grid holds them; the budget routines give the same account back as "5101
// 01 001".
const QStringList kPapeleriaRq{QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("001")};
const QStringList kLimpiezaRq{QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("002")};
const QStringList kCajaRq{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};

// Each case checks one line and then looks at its cost-centre cells, because the check may change
// the grid as well as answer.
TEST_P(PresupuestoRq, CuentaDeLaLineaDeUltimoNivel)
{
    struct Caso {
        const char* nombre;
        QStringList cuenta, ccosto;
        bool mixto;
        bool acepta;
        // The cells after the check. In mixed mode, account 2101 01 is accepted with centre 01 02
        // 03 typed and the centre comes back blank, while 5101 01 001 keeps it. A refused centre,
        // 01 02, stays as typed.
        QStringList ccostoQueda;
    } casos[] = {
        {"de ultimo nivel", kPapeleriaRq, {}, false, true, {"", "", ""}},
        {"con subcuentas", {"5101", "01"}, {}, false, false, {"", "", ""}},
        {"inexistente", {"9999", "01", "001"}, {}, false, false, {"", "", ""}},
        {"mixto sin centro de costo", {"2101", "01"}, kCajaRq, true, true, {"", "", ""}},
        {"mixto con centro de ultimo nivel", kPapeleriaRq, kCajaRq, true, true, kCajaRq},
        {"mixto con centro que no es de ultimo nivel", kPapeleriaRq, {"01", "02"}, true, false, {"01", "02", ""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Set again for each case, since Parametros() is shared and would otherwise carry the
        // previous case's mode.
        Parametros().EMP_PttosValidarMixto = c.mixto;
        Abre();
        Lineas({{"A1", c.cuenta, c.ccosto, "10"}});
        EXPECT_EQ(ValidarSiExisteCuenta(contable, *ctl, 0), c.acepta);
        EXPECT_EQ(CCostoDe(0), c.ccostoQueda);
    }
}

// Lines one and three share account and centre, so they merge into one pair of 10 + 2.5 = 12.5 at
// the place of the first. A centre of two levels is a different pair from one of three, and a line
// without a centre makes a pair with an empty one.
TEST_P(PresupuestoRq, ParesPorCuentaYCentroEnOrdenDeAparicionSinLimite)
{
    Abre();
    Lineas({{"A1", kPapeleriaRq, kCajaRq, "10"},
            {"B2", kPapeleriaRq, {"01", "02"}, "5"},
            {"A1", kPapeleriaRq, kCajaRq, "2.5"},
            {"B2", kLimpiezaRq, {}, "1"}});
    const auto lineas = ParesPresupuestoRq(contable, *ctl);
    ASSERT_TRUE(lineas);
    QStringList pares;
    // The amount passes through the money type and a double so that the comparison does not depend
    // on how many decimals the text carries.
    for (const LineaPresupuestoOrden& p : *lineas)
        pares << p.Cuenta.toString() + QLatin1Char('|') + p.CCosto.toString() + QLatin1Char('|') +
                     QString::number(TextoAMoneda(p.Importe.toString()).ADoble());
    EXPECT_EQ(pares, (QStringList{QStringLiteral("5101 01 001|01 02 03|12.5"), QStringLiteral("5101 01 001|01 02|5"),
                                  QStringLiteral("5101 01 002||1")}));
    // Many pairs (35): every one is weighed, however many there are.
    std::vector<LineaCuentaRq> muchas;
    // The second level runs from 01 to 35, padded to two digits (7 gives "07"), so no two lines
    // merge and 35 pairs are expected.
    for (int i = 1; i <= 35; ++i)
        muchas.push_back({"A1", kPapeleriaRq, {"01", QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), "03"}, "1"});
    Lineas(muchas);
    const auto todos = ParesPresupuestoRq(contable, *ctl);
    ASSERT_TRUE(todos);
    ASSERT_EQ(todos->size(), 35u);
    // The last pair is still the last line's, so the order of appearance holds to the end of a
    // long list.
    EXPECT_EQ(todos->back().CCosto.toString(), QStringLiteral("01 35 03"));
}

TEST_P(PresupuestoRq, PartidasSumanLasRequisicionesVigentesDelAnioPorLlaveCompleta)
{
    // Later than the saved requisition of 1 February, which is what leaves its 1000 out.
    gFechaProceso = QDate(2026, 3, 1);
    Guardada(5, 1, QDate(2026, 11, 5), "", "5101 01 001", "01 02 03", "10");
    Guardada(5, 2, QDate(2026, 11, 5), "A", "5101 01 001", "01 02 03", "20");  // same folio, another warehouse
    Guardada(6, 1, QDate(2026, 11, 6), "B", "5101 01 001", "01 02 03", "100");  // cancelled
    Guardada(7, 1, QDate(2026, 2, 1), "", "5101 01 001", "01 02 03", "1000");   // before the process date
    Guardada(8, 1, QDate(2026, 4, 1), "", "5101 01 002", "", "7");
    const auto grupos = GruposPartidasRq(con, gEmpClave, 5101, gFechaProceso);
    ASSERT_TRUE(grupos);
    QStringList r;
    for (const GrupoPartidaRq& g : *grupos) r << g.cuenta + QLatin1Char('|') + g.ccosto + QLatin1Char('|') + g.total.Texto();
    // The first group is 10 from warehouse 1 plus 20 from warehouse 2; the cancelled 100 and the
    // earlier 1000 are not in it. A requisition with status A counts like one with a blank status.
    EXPECT_EQ(r, (QStringList{QStringLiteral("5101 01 001|01 02 03|30.0000"), QStringLiteral("5101 01 002||7.0000")}));
    // A major account without requisitions gives an empty list, not a missing result, which is why
    // it can be dereferenced.
    EXPECT_TRUE(GruposPartidasRq(con, gEmpClave, 2101, gFechaProceso)->empty());

    // Both groups exceed: one report line each, in that order, the shortfall right-aligned.
    Parametros().EMP_PttosValidarSoloCuenta = true;
    Abre(VarianteRequisicion::Extendida);
    ctl->enc.fecha = QDate(2026, 2, 10);  // February: budget 1,250, exercised 150.50
    Lineas({{"A1", kPapeleriaRq, kCajaRq, "10"}, {"B2", kLimpiezaRq, {}, "7"}});
    // The groups are handed in directly instead of coming from the query above, so the report is
    // tested with totals chosen to exceed the budget.
    const QString reporte = *ReportePartidasRq(contable, *ctl, {{"5101 01 001", "01 02 03", Moneda::DeDoble(999999)},
                                                     {"5101 01 002", "", Moneda::DeDoble(7)}});
    const QStringList lineas = reporte.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Fatal, because the next two checks index both lines.
    ASSERT_EQ(lineas.size(), 2) << reporte.toStdString();
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral(" 5101 01 001   -->    se excede con : ")));
    // The shortfall equals the whole total of 7, so nothing is available for this item. "7.00" has
    // four characters and is padded with ten blanks to a width of 14.
    EXPECT_EQ(lineas[1], QStringLiteral(" 5101 01 002   -->    se excede con : ") + QStringLiteral("7.00").rightJustified(14));
    // A group within its budget gives no line.
    EXPECT_EQ(ReportePartidasRq(contable, *ctl, {{"5101 01 001", "01 02 03", Moneda::DeDoble(1)}}), QString()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
}

// Each case makes one check refuse the save and then looks for three things: the refusal, its
// message, and no trace in the database. Messages count lines from 1, so the bad account in the
// second line is reported as 2.
TEST_P(PresupuestoRq, GuardadoRechazadoPorCuentasYPresupuesto)
{
    struct Caso {
        const char* nombre;
        std::function<void()> ajusta;
        // The last case repeats one line ten times: 10 x 99,999,999,999,999.99 is
        // 999,999,999,999,999.90. The refusal names the account whose sum overflowed.
        std::vector<LineaCuentaRq> lineas;
        QString mensaje;
    } casos[] = {
        {"centro de costo requerido", [] { Parametros().EMP_PttosValidarCuentayCCosto = true; },
         {{"A1", kPapeleriaRq, kCajaRq, "10"}}, txr::kCCostoRequerido},
        {"presupuesto", [] { Parametros().EMP_PttosValidarRequisiciones = Parametros().EMP_PttosValidarSoloCuenta = true; },
         {{"A1", kPapeleriaRq, kCajaRq, "999999"}}, txr::kSinPresupuestoGuardar},
        {"cuenta del renglon 2", [] {}, {{"A1", kPapeleriaRq, kCajaRq, "10"}, {"B2", {"5101", "01"}, kCajaRq, "10"}},
         txr::CuentasIncorrectasRq(2)},
        // Ten lines that each fit their column but add up past the money type: no budget is
        // weighed against a smaller stand-in figure.
        {"suma de la cuenta", [] { Parametros().EMP_PttosValidarRequisiciones = Parametros().EMP_PttosValidarSoloCuenta = true; },
         std::vector<LineaCuentaRq>(10, {"A1", kPapeleriaRq, kCajaRq, "99999999999999.99"}),
         txr::SumaCuentaExcedidaRq(QStringLiteral("5101 01 001"))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Resetting the parameters below would lose the name of the accounting database, so it is
        // kept and put back.
        const QString enlace = Parametros().EMP_DBaseContableCta;
        Parametros() = CParametros{};
        Parametros().EMP_EnlaceContable = true;
        Parametros().EMP_DBaseContableCta = enlace;
        // Runs after the reset and before the window opens, so each case has its own switches and
        // none from the case before.
        c.ajusta();
        Abre();
        dialogos.respuestas.push_back(Respuesta::Si);
        ASSERT_TRUE(AltaRequisicion(*ctl));
        auto& e = ctl->enc;
        e.destino = e.almacen = QStringLiteral("1");
        e.fecha = QDate(2026, 2, 10);
        e.direccion = QStringLiteral("12");
        e.departamento = QStringLiteral("3");
        e.cuentaMayor = QStringLiteral("5101");
        Lineas(c.lineas);
        // Forgets whatever was shown while the requisition was being started, so the message
        // looked for below must come from the save.
        dialogos.Limpia();
        EXPECT_FALSE(GuardaRequisicion(ContextoSesion(con, contable, gEmpClave, gUsuarioID, gFechaProceso), *ctl, *eventos));
        EXPECT_TRUE(ctl->GuardadoRechazado);
        EXPECT_TRUE(dialogos.Textos().contains(c.mensaje)) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
        // Nothing is deleted between cases, so a header written by any earlier case would also
        // show here.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoRequisicion")).toInt(), 0);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 3")).toInt(), 0);
    }
}

// The TEST_P bodies above run just for the engines instantiated here; without this line none of
// them would run.
PROVEXA_INSTANCIA_MOTORES(PresupuestoRq);

}  // namespace
}  // namespace provexa::pruebas
