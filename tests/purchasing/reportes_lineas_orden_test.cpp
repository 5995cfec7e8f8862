// The order lines by product and by cost centre, printed on both engines and read back from the
// PDF: group totals and the average unit cost, lines too small to count, product range ends,
// orders counted once per cost centre whether their lines are adjacent or not, page breaks and
// the nothing-found message.
#include <gtest/gtest.h>

#include "budget/base_reportes.h"
#include "budget/presupuesto_cuenta.h"
#include "core/operaciones_moneda.h"
#include "core/sesion.h"
#include "purchasing/reportes_lineas_orden.h"
#include "requests/base_compras.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;

namespace {

struct Linea {
    const char* producto;
    const char* ccosto;
    const char* cantidad;
    const char* precio;
};

class ReportesLineasOrden : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Inserta(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, PRD_UnidadCompra, "
                               "PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('P3', 'CLIPS', 1, 2110, 1, 1, 0, 1)"));
        // P1: 5 at 10.00 and 15 at 12.00; P2 once; P3 only below 0.001. Order 201 has lines in
        // 01 02 03 apart from each other, with one in 01 02 04 between them.
        Orden(201, "", {{"P1", "01 02 03", "5", "10.00"}, {"P2", "01 02 04", "1", "100.00"}, {"P1", "01 02 03", "15", "12.00"}});
        Orden(202, "", {{"P3", "01 02 03", "0.0005", "1.00"}, {"P3", "01 02 03", "0", "1.00"}});
        Orden(203, "C", {{"P1", "01 02 03", "7", "1.00"}});  // cancelled
    }

    void Orden(int folio, const char* estatus, const std::vector<Linea>& lineas)
    {
        ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRA"),
                                        {{QStringLiteral("SMSC_FolioORC"), folio},
                                         {QStringLiteral("ORDC_FechaELAB"), QDateTime(QDate(2026, 3, 10), QTime(9, 0))},
                                         {QStringLiteral("PRO_Clave"), 7},
                                         {QStringLiteral("ORDC_EstatusC"), QString::fromLatin1(estatus)}},
                                        relleno_));
        for (size_t i = 0; i < lineas.size(); ++i) {
            const Linea& l = lineas[i];
            const Moneda cantidad = TextoAMoneda(QString::fromLatin1(l.cantidad));
            const Moneda precio = TextoAMoneda(QString::fromLatin1(l.precio));
            const Moneda importe = Moneda::DeDoble(cantidad.ADoble() * precio.ADoble());
            const Moneda impuesto = Moneda::DeDoble(importe.ADoble() * 0.16);
            ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRAD"),
                                            {{QStringLiteral("SMSC_FolioORC"), folio},
                                             {QStringLiteral("ORDC_Renglon"), int(i) + 1},
                                             {QStringLiteral("PRD_Codigo"), QString::fromLatin1(l.producto)},
                                             {QStringLiteral("SMSD_Descripcion"), QStringLiteral("ARTICULO ") + QString::fromLatin1(l.producto)},
                                             {QStringLiteral("SMSD_CCostos"), QString::fromLatin1(l.ccosto)},
                                             {QStringLiteral("ORDC_Cantidad"), cantidad.Texto()},
                                             {QStringLiteral("ORDC_PrecioUNITARIO"), precio.Texto()},
                                             {QStringLiteral("ORDC_Importe"), importe.Texto()},
                                             {QStringLiteral("ORDC_Impuesto"), impuesto.Texto()},
                                             {QStringLiteral("ORDC_Total"), Mas(importe, impuesto).Texto()}},
                                            relleno_));
        }
    }

    static CriteriosReporteCompras Marzo()
    {
        CriteriosReporteCompras c;
        c.fechas = {QDate(2026, 3, 1), QDate(2026, 3, 31)};
        return c;
    }


    int relleno_ = 3000;
};

TEST_P(ReportesLineasOrden, AuxiliarDeProductosTotalesPromedioYRango)
{
    ASSERT_EQ(ImprimeAuxiliarProductos(con, Marzo()), FinReporteCompras::Impreso);
    const QStringList l = Cuerpo();
    const QString todo = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("PRODUCTO: P1 ARTICULO P1\n"
                                             "201 10/Mar/2026 PAPELERA DEL NORTE 5.000 10.00 50.00 8.00 58.00\n"
                                             "201 10/Mar/2026 PAPELERA DEL NORTE 15.000 12.00 180.00 28.80 208.80\n"
                                             "--------- ---------- ---------- ---------- ------------\n"
                                             "Total PRODUCTO 2 20.000 11.50 230.00 36.80 266.80\n"
                                             "PRODUCTO: P2 ARTICULO P2\n"
                                             "201 10/Mar/2026 PAPELERA DEL NORTE 1.000 100.00 100.00 16.00 116.00\n"
                                             "--------- ---------- ---------- ---------- ------------\n"
                                             "Total GENERAL 3 21.000 15.71 330.00 52.80 382.80")))
        << Texto(l);
    EXPECT_FALSE(todo.contains(QStringLiteral("P3"))) << Texto(l);       // below 0.001: not listed
    EXPECT_FALSE(todo.contains(QStringLiteral("7.000"))) << Texto(l);    // cancelled order

    // Range ends: up to P1 alone is one product, no general total; from P2 on, P2 alone.
    const struct {
        const char *desde, *hasta;
        bool p1, p2;
    } rangos[] = {{"", "P1", true, false}, {"P2", "", false, true}, {"P1", "P2", true, true}};
    for (const auto& r : rangos) {
        CriteriosReporteCompras c = Marzo();
        c.productoDesde = QString::fromLatin1(r.desde);
        c.productoHasta = QString::fromLatin1(r.hasta);
        ASSERT_EQ(ImprimeAuxiliarProductos(con, c), FinReporteCompras::Impreso) << r.desde << "-" << r.hasta;
        const QString t = Cuerpo().join(QLatin1Char('\n'));
        EXPECT_EQ(t.contains(QStringLiteral("PRODUCTO: P1")), r.p1) << t.toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("PRODUCTO: P2")), r.p2) << t.toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("Total GENERAL")), r.p1 && r.p2) << t.toStdString();
    }

    // Only lines too small to count: the nothing-found message, no document.
    dialogos.Limpia();
    bool marca = false;
    CriteriosReporteCompras c = Marzo();
    c.productoDesde = c.productoHasta = QStringLiteral("P3");
    c.marcaMensaje = &marca;
    EXPECT_EQ(ImprimeAuxiliarProductos(con, c), FinReporteCompras::SinDatos);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kSinProductos});
    EXPECT_TRUE(marca);
    EXPECT_FALSE(HayDocumento());

    // A page per product, none after the last.
    c = Marzo();
    c.saltoHoja = true;
    ASSERT_EQ(ImprimeAuxiliarProductos(con, c), FinReporteCompras::Impreso);
    const QStringList paginas = Paginas();
    ASSERT_EQ(paginas.size(), 2) << Texto(paginas);
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("PRODUCTO: P2"))) << Texto(paginas);
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Total GENERAL"))) << Texto(paginas);
}

// Twelve more lines of P2 whose amounts and totals sum past the money type (their taxes do
// not): those sums and the average cost print blank, never short of a line, the tax sums print
// whole, and the user is told once.
TEST_P(ReportesLineasOrden, UnaSumaQueNoCabeSeImprimeEnBlancoYSeAvisa)
{
    Orden(204, "", std::vector<Linea>(12, {"P2", "01 02 03", "1", "80000000000000"}));
    dialogos.Limpia();
    ASSERT_EQ(ImprimeAuxiliarProductos(con, Marzo()), FinReporteCompras::Impreso);
    const QStringList l = Cuerpo();
    EXPECT_TRUE(l.contains(QStringLiteral("Total PRODUCTO 2 20.000 11.50 230.00 36.80 266.80"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Total PRODUCTO 13 13.000 153,600,000,000,016.00"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Total GENERAL 15 33.000 153,600,000,000,052.80"))) << Texto(l);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_importes::kTotalExcedido});
}

TEST_P(ReportesLineasOrden, PorCentroDeCostoCuentaCadaOrdenUnaVezPorCentro)
{
    ASSERT_EQ(ImprimeOrdenesPorCentroCosto(con, Marzo()), FinReporteCompras::Impreso);
    const QStringList l = Cuerpo();
    const QString todo = l.join(QLatin1Char('\n'));
    // Order 201's two lines in 01 02 03 are apart in the order and still count once there; the
    // small lines of 202 are listed here and count it.
    EXPECT_TRUE(todo.contains(QStringLiteral("CENTRO DE COSTO :01 02 03 CAJA GENERAL\n"
                                             "201 10/Mar/2026 PAPELERA DEL NORTE ARTICULO P1 5.000 50.00 8.00 58.00\n"
                                             "201 10/Mar/2026 PAPELERA DEL NORTE ARTICULO P1 15.000 180.00 28.80 208.80\n")))
        << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("Total CENTRO DE COSTO 2 ")) ) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("CENTRO DE COSTO :01 02 04 * NO EXISTE C.C :01 02 04\n"
                                             "201 10/Mar/2026 PAPELERA DEL NORTE ARTICULO P2 1.000 100.00 16.00 116.00\n"
                                             "---------- --------- ------------\n"
                                             "Total CENTRO DE COSTO 1 100.00 16.00 116.00")))
        << Texto(l);
    EXPECT_FALSE(todo.contains(QStringLiteral("7.000"))) << Texto(l);

    // One level typed: only 01 02 04.
    CriteriosReporteCompras c = Marzo();
    c.nivelesCCosto = {QString(), QString(), QStringLiteral("04")};
    ASSERT_EQ(ImprimeOrdenesPorCentroCosto(con, c), FinReporteCompras::Impreso);
    const QString una = Cuerpo().join(QLatin1Char('\n'));
    EXPECT_FALSE(una.contains(QStringLiteral("01 02 03"))) << una.toStdString();
    EXPECT_TRUE(una.endsWith(QStringLiteral("Total GENERAL 1 100.00 16.00 116.00"))) << una.toStdString();

    // A page per cost centre, and the general total on one of its own.
    c = Marzo();
    c.saltoHoja = true;
    ASSERT_EQ(ImprimeOrdenesPorCentroCosto(con, c), FinReporteCompras::Impreso);
    const QStringList paginas = Paginas();
    ASSERT_EQ(paginas.size(), 3) << Texto(paginas);
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("Total GENERAL"))) << Texto(paginas);
    EXPECT_FALSE(paginas[2].contains(QStringLiteral("CENTRO DE COSTO :"))) << Texto(paginas);
}

PROVEXA_INSTANCIA_MOTORES(ReportesLineasOrden);

}  // namespace
