// Products requested or bought against what the warehouse delivered, printed on both engines and
// read back from the PDF: the summary's balance (owed and over-delivered), the detail with its
// delivery lines and totals, product totals by cost centre, the cost-centre permission, the
// account-only budget and the nothing-found message.
#include <gtest/gtest.h>

#include "budget/base_reportes.h"
#include "budget/ccostos_usuario.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "purchasing/reporte_productos_entregados.h"
#include "requests/base_compras.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;

namespace {

class ReporteProductosEntregados : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Inserta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (2, 'GENERAL');"
                               "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (4, 'TALLER')"));
        // Request 1: 10 of P1 for 01 02 03, 5 of P1 for 01 02 04, 2.5 of P2 for 01 02 03. The
        // rejected request 2 asks 99 of P2.
        Solicitud(1, 2, {{"P1", "01 02 03", "10"}, {"P1", "01 02 04", "5"}, {"P2", "01 02 03", "2.5"}});
        Solicitud(2, 3, {{"P2", "01 02 03", "99"}});
        // Deliveries: 4 and 3 of P1 to 01 02 03, 12 of P1 to 01 02 04; one in another warehouse.
        Entrega(100, 5, "P1", "01 02 03", "4", 2);
        Entrega(101, 6, "P1", "01 02 03", "3", 2);
        Entrega(102, 7, "P1", "01 02 04", "12", 2);
        Entrega(103, 7, "P1", "01 02 03", "50", 4);
    }
    void TearDown() override
    {
        Parametros().EMP_PttosValidarCuentayCCosto = false;
        Parametros().EMP_PttosValidarSoloCuenta = false;
        gCCostosUsuario.clear();
        PruebaReportes::TearDown();
    }

    struct Linea {
        const char* producto;
        const char* ccosto;
        const char* cantidad;
    };
    void Solicitud(int folio, int situacion, const std::vector<Linea>& lineas)
    {
        const QDateTime dia(QDate(2026, 3, 2), QTime(0, 0));
        ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_SolicMaterialC"),
                                        {{QStringLiteral("SMSC_Consecutivo"), folio},
                                         {QStringLiteral("SMSC_Situacion"), situacion},
                                         {QStringLiteral("SMSC_ParaUsoEn"), 2},
                                         {QStringLiteral("SMSC_FechaSolMA"), dia}},
                                        relleno_));
        for (size_t i = 0; i < lineas.size(); ++i)
            ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_SolicMaterialD"),
                                            {{QStringLiteral("SMSC_Consecutivo"), folio},
                                             {QStringLiteral("SMSD_Renglon"), int(i) + 1},
                                             {QStringLiteral("SMSC_FechaSolMA"), dia},
                                             {QStringLiteral("PRD_Codigo"), QString::fromLatin1(lineas[i].producto)},
                                             {QStringLiteral("SMSD_Cuenta"), QStringLiteral("5101 01 001")},
                                             {QStringLiteral("SMSD_CCostos"), QString::fromLatin1(lineas[i].ccosto)},
                                             {QStringLiteral("SMSD_Partida"), QStringLiteral("1")},
                                             {QStringLiteral("SMSD_Cantidad"), QString::fromLatin1(lineas[i].cantidad)}},
                                            relleno_));
    }
    void Entrega(int folio, int dia, const char* producto, const char* ccosto, const char* cantidad, int almacen)
    {
        const QDateTime fecha(QDate(2026, 3, dia), QTime(0, 0));
        ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("INV_CuerpoRequisicion"),
                                        {{QStringLiteral("EMP_Clave"), 1},
                                         {QStringLiteral("FOR_Clave"), 1},
                                         {QStringLiteral("CRQ_Folio"), folio},
                                         {QStringLiteral("CRQ_Fecha"), fecha},
                                         {QStringLiteral("ALM_Clave"), almacen}},
                                        relleno_));
        const Moneda c = TextoAMoneda(QString::fromLatin1(cantidad));
        ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("INV_DetalleRequisicion"),
                                        {{QStringLiteral("EMP_Clave"), 1},
                                         {QStringLiteral("FOR_Clave"), 1},
                                         {QStringLiteral("CRQ_Folio"), folio},
                                         {QStringLiteral("CRQ_Fecha"), fecha},
                                         {QStringLiteral("ALM_Clave"), almacen},
                                         {QStringLiteral("PRD_Codigo"), QString::fromLatin1(producto)},
                                         {QStringLiteral("DRQ_Consecutivo"), 1},
                                         {QStringLiteral("DRQ_Cuenta"), QStringLiteral("5101 01 001")},
                                         {QStringLiteral("DRQ_CCosto"), QString::fromLatin1(ccosto)},
                                         {QStringLiteral("DRQ_Cantidad"), c.Texto()},
                                         {QStringLiteral("DRQ_Costo"), QStringLiteral("10")},
                                         {QStringLiteral("DRQ_Importe"), Moneda::DeDoble(c.ADoble() * 10).Texto()}},
                                        relleno_));
    }

    static CriteriosProductosEntregados Marzo()
    {
        CriteriosProductosEntregados c;
        c.fechas = {QDate(2026, 3, 1), QDate(2026, 3, 31)};
        c.almacen = 2;
        c.titulo = QStringLiteral("Reporte de Productos Solicitados/Comprados y Entregados");
        return c;
    }

    int relleno_ = 3000;
};

TEST_P(ReporteProductosEntregados, ResumenDetalleYTotales)
{
    // Summary by account: owed, over-delivered, and a fraction of a unit requested.
    ASSERT_EQ(ImprimeProductosEntregados(con, Marzo()), FinProductosEntregados::Impreso);
    QStringList l = LineasPdf();
    QString todo = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("Reporte Tipo: RESUMEN"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("5101 01 001 PAPELERIA\n"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("P1 PAPEL BOND 10 7 3\n"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("P1 PAPEL BOND 5 12 -7\n"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("P2 TONER 3 3"))) << Texto(l);
    EXPECT_FALSE(todo.contains(QStringLiteral("99"))) << Texto(l);

    // Detail: the first delivery carries the product and what was requested; a total follows.
    CriteriosProductosEntregados c = Marzo();
    c.detalle = true;
    ASSERT_EQ(ImprimeProductosEntregados(con, c), FinProductosEntregados::Impreso);
    l = LineasPdf();
    todo = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("P1 PAPEL BOND 10 4 100 05/Mar/2026\n3 101 06/Mar/2026\n---------\n"
                                             "Total Código P1 : 7\n")))
        << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("P1 PAPEL BOND 5 12 102 07/Mar/2026\n"))) << Texto(l);
    EXPECT_EQ(l.filter(QStringLiteral("Total Código")).size(), 1) << Texto(l);  // one delivery: no total

    // With amounts: the grand amount of every delivery printed.
    c.importes = true;
    ASSERT_EQ(ImprimeProductosEntregados(con, c), FinProductosEntregados::Impreso);
    l = LineasPdf();
    todo = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("Total Código P1 : 7 10.00 70.00"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("Total General Importe : 190.00"))) << Texto(l);

    // By product and cost centre: a product of two cost centres gets its total.
    c = Marzo();
    c.agrupacion = CriteriosProductosEntregados::ProductoCCosto;
    ASSERT_EQ(ImprimeProductosEntregados(con, c), FinProductosEntregados::Impreso);
    l = LineasPdf();
    todo = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("P1 PAPEL BOND\n01 02 03 CAJA GENERAL 10 7 3\n01 02 04 5 12 -7\n---------\n"
                                             "Total Código P1 : 15\nP2 TONER\n01 02 03 CAJA GENERAL 3 3")))
        << Texto(l);
    EXPECT_EQ(l.filter(QStringLiteral("Total Código")).size(), 1) << Texto(l);
}

// Requested quantities whose sum does not fit the money type: the requested and pending
// figures print blank (never 0 or a wrapped-round figure), the other products as ever, told once.
TEST_P(ReporteProductosEntregados, UnaCantidadSolicitadaQueNoCabeSeImprimeEnBlanco)
{
    Solicitud(3, 2, std::vector<Linea>(10, {"P2", "01 02 03", "99999999999999"}));
    dialogos.Limpia();
    ASSERT_EQ(ImprimeProductosEntregados(con, Marzo()), FinProductosEntregados::Impreso);
    const QStringList l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("P2 TONER"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("P1 PAPEL BOND 10 7 3"))) << Texto(l);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_importes::kTotalExcedido});
}

TEST_P(ReporteProductosEntregados, CentrosDelUsuarioSoloCuentaYSinDatos)
{
    // The cost centres are checked: a user without any gets the message and no job; with one,
    // the lines of the others are left out.
    Parametros().EMP_PttosValidarCuentayCCosto = true;
    dialogos.Limpia();
    EXPECT_EQ(ImprimeProductosEntregados(con, Marzo()), FinProductosEntregados::SinCCostos);
    EXPECT_EQ(dialogos.Textos(), QStringList{kSinCCostosAutorizados});
    EXPECT_FALSE(HayDocumento());
    gCCostosUsuario = {QStringLiteral("01 02 04")};
    ASSERT_EQ(ImprimeProductosEntregados(con, Marzo()), FinProductosEntregados::Impreso);
    QString todo = LineasPdf().join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("P1 PAPEL BOND 5 12 -7"))) << todo.toStdString();
    EXPECT_FALSE(todo.contains(QStringLiteral("10 7 3"))) << todo.toStdString();
    Parametros().EMP_PttosValidarCuentayCCosto = false;

    // Budgets by account only: any cost centre's deliveries of the account count.
    Parametros().EMP_PttosValidarSoloCuenta = true;
    ASSERT_EQ(ImprimeProductosEntregados(con, Marzo()), FinProductosEntregados::Impreso);
    todo = LineasPdf().join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("P1 PAPEL BOND 10 19 -9"))) << todo.toStdString();
    Parametros().EMP_PttosValidarSoloCuenta = false;

    // Bought, but nothing was ordered: the message, no job.
    dialogos.Limpia();
    CriteriosProductosEntregados c = Marzo();
    c.comprados = true;
    EXPECT_EQ(ImprimeProductosEntregados(con, c), FinProductosEntregados::SinDatos);
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::textos::kNoHayRegistros});
    EXPECT_FALSE(HayDocumento());
}

PROVEXA_INSTANCIA_MOTORES(ReporteProductosEntregados);

}  // namespace
