// Line taxes and totals of a request: the rate of the product's tax type, the display
// precision of quantity and price, the one-cent balance, and which contract or assigned
// requests have a price on every line.

#include "requests/base_solicitudes.h"
#include "requests/impuestos_solicitud.h"
#include "requests/reglas_renglones.h"
#include "support/dialogos_guion.h"

#include <map>

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::solicitudes;

namespace {

Moneda M(double x) { return Moneda::DeDoble(x); }

// Rates by product code; a code not listed has no tax type.
TasaDeProducto Tasas(std::map<QString, double> tasas)
{
    return [tasas](const QString& codigo, double& tasa) {
        const auto i = tasas.find(codigo);
        tasa = i == tasas.end() ? 0 : i->second;
        return true;
    };
}

}  // namespace

TEST(ImpuestosSolicitud, CadaLineaTomaSuImpuestoSuImporteYElCentavoDeBalance)
{
    struct Caso {
        const char* nombre;
        double cantidad, precio, tasa;
        double impuesto, importe, cantidadMostrada;
        double impuestoTotal;  // the totals' own balance may move the cent back
    };
    const std::vector<Caso> casos = {
        {"fracción .01 saca un centavo del impuesto", 3, 33.3367, 16, 15.99, 100.00, 3, 16.00},
        {"fracción .99 pone un centavo en el impuesto", 1, 99.99, 16, 16.01, 100.00, 1, 16.00},
        {"sin tipo de impuesto", 2, 10.125, 0, 0, 20.25, 2, 0},
        {"la cantidad se redondea antes del importe, no del impuesto", 1.005, 100, 16, 16.08, 101.00, 1.01, 16.08},
        // 3.5 x 51.1157 is 178.90495: 178.9050 in four decimals, 178.91 in cents (never 178.90).
        {"el importe se multiplica en cuatro decimales exactos", 3.5, 51.1157, 0, 0, 178.91, 3.5, 0},
    };
    for (const auto& c : casos) {
        ModeloLineasSMS lineas;
        LineaSolicitud& l = lineas.Fila(1);
        l.codigo = QStringLiteral("X");
        l.cantidad = M(c.cantidad);
        l.precio = M(c.precio);
        const auto t = CalculaImpuestosSMS(lineas, 1, Tasas({{QStringLiteral("X"), c.tasa}}));
        ASSERT_TRUE(t) << c.nombre;
        EXPECT_EQ(lineas.Fila(1).impuesto, M(c.impuesto)) << c.nombre;
        EXPECT_EQ(lineas.Fila(1).importe, M(c.importe)) << c.nombre;
        EXPECT_EQ(lineas.Fila(1).cantidad, M(c.cantidadMostrada)) << c.nombre;
        EXPECT_EQ(t->subtotal, M(c.importe)) << c.nombre;
        EXPECT_EQ(t->impuesto, M(c.impuestoTotal)) << c.nombre;
        EXPECT_EQ(t->total, M(c.importe + c.impuestoTotal)) << c.nombre;
    }
}

// Figures near the column's limit keep every digit; a line or a total past it is refused and
// told (the line by its number), never taken as 0.00 or left short of a line.
TEST(ImpuestosSolicitud, LasCifrasGrandesSonExactasOSeRechazan)
{
    const Moneda kGrande = TextoAMoneda(QStringLiteral("12,345,678,901,234.5678"));
    {
        ModeloLineasSMS lineas;
        LineaSolicitud& l = lineas.Fila(1);
        l.codigo = QStringLiteral("X");
        l.cantidad = M(1);
        l.precio = kGrande;
        DialogosGuionados dialogos;
        const auto t = CalculaImpuestosSMS(lineas, 1, Tasas({{QStringLiteral("X"), 16}}));
        ASSERT_TRUE(t);
        EXPECT_TRUE(dialogos.mostrados.empty());
        EXPECT_EQ(lineas.Fila(1).importe, TextoAMoneda(QStringLiteral("12345678901234.57")));
        // 12,345,678,901,234.5678 × 16 % is 1,975,308,624,197.530848.
        EXPECT_EQ(lineas.Fila(1).impuesto, TextoAMoneda(QStringLiteral("1975308624197.53")));
        EXPECT_EQ(t->total, TextoAMoneda(QStringLiteral("14320987525432.10")));
    }
    struct Caso {
        const char* nombre;
        std::vector<std::pair<Moneda, Moneda>> lineas;  // quantity, price
        QString mensaje;
    };
    const Moneda kMil = M(1000000000);
    const std::vector<Caso> casos = {
        {"renglón fuera del tipo", {{M(1), M(5)}, {kMil, kMil}}, solicitudes::textos::kImporteRenglonExcedido.arg(2)},
        {"renglón fuera de la columna", {{M(5), Moneda::MaximoColumna()}},
         solicitudes::textos::kImporteRenglonExcedido.arg(1)},
        {"total fuera de la columna", {{M(1), M(60000000000000.0)}, {M(1), M(60000000000000.0)}},
         solicitudes::textos::kImporteExcedido},
        {"total fuera del tipo", std::vector<std::pair<Moneda, Moneda>>(10, {M(1), Moneda::MaximoColumna()}),
         solicitudes::textos::kImporteExcedido},
    };
    for (const Caso& c : casos) {
        ModeloLineasSMS lineas;
        for (size_t i = 0; i < c.lineas.size(); ++i) {
            LineaSolicitud& l = lineas.Fila(int(i) + 1);
            l.codigo = QStringLiteral("X");
            l.cantidad = c.lineas[i].first;
            l.precio = c.lineas[i].second;
        }
        DialogosGuionados dialogos;
        EXPECT_FALSE(CalculaImpuestosSMS(lineas, 1, Tasas({{QStringLiteral("X"), 16}}))) << c.nombre;
        EXPECT_EQ(dialogos.Textos(), QStringList{c.mensaje}) << c.nombre;
    }
}

TEST(ImpuestosSolicitud, CadaTasaSeLeeUnaVezPorRecalculo)
{
    ModeloLineasSMS lineas;
    for (int f = 1; f <= 500; ++f) {
        LineaSolicitud& l = lineas.Fila(f);
        l.codigo = f % 2 ? QStringLiteral("A") : QStringLiteral("B ");
        l.cantidad = M(1);
        l.precio = M(10);
    }
    QStringList leidas;
    const auto t = CalculaImpuestosSMS(lineas, 1, [&](const QString& codigo, double& tasa) {
        leidas << codigo;
        tasa = 16;
        return true;
    });
    ASSERT_TRUE(t);
    EXPECT_EQ(leidas, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(t->subtotal, M(5000));
    EXPECT_EQ(t->impuesto, M(800));
}

TEST(ImpuestosSolicitud, LosTotalesSumanLasLineasYSeBalanceanPorSuCuenta)
{
    ModeloLineasSMS lineas;
    // Two lines of 0.05 at 16 %: taxes 0.01 each, subtotal 0.10; 0.10 + 0.02 has no .01/.99.
    // A third, empty row between them is skipped.
    for (const int f : {1, 3}) {
        LineaSolicitud& l = lineas.Fila(f);
        l.codigo = QStringLiteral("X");
        l.cantidad = M(1);
        l.precio = M(0.05);
    }
    const auto t = CalculaImpuestosSMS(lineas, 1, Tasas({{QStringLiteral("X"), 16}}));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->subtotal, M(0.10));
    EXPECT_EQ(t->impuesto, M(0.02));
    EXPECT_EQ(TextoEtiquetaTotal(t->subtotal), QStringLiteral(".10"));
    EXPECT_EQ(TextoEtiquetaTotal(M(1234567.5)), QStringLiteral("1,234,567.50"));
    EXPECT_EQ(TextoMiles(M(3.5), 4), QStringLiteral("3.5000"));
    // A rate that cannot be read stops the calculation.
    EXPECT_FALSE(CalculaImpuestosSMS(lineas, 1, [](const QString&, double&) { return false; }));
}

TEST(ImpuestosSolicitud, ContratoYAsignadasNecesitanPrecioEnCadaLinea)
{
    struct Caso {
        int tipo;
        std::vector<double> precios;
        bool todas;
    };
    const std::vector<Caso> casos = {
        {1, {10, 0}, false},  // ordinary requests never need it
        {4, {10, 5}, true},
        {4, {10, 0}, false},
        {3, {}, true},        // an empty grid
        {5, {0.0001}, false}, // an amount below a tenth of a cent
        // A blank row (no code, negative here) between priced lines.
        {4, {10, -1, 5}, true},
        {3, {10, -1, -1, 5}, true},
        {5, {10, -1, 0}, false},
    };
    for (const auto& c : casos) {
        ModeloLineasSMS lineas;
        for (size_t i = 0; i < c.precios.size(); ++i) {
            LineaSolicitud& l = lineas.Fila(int(i) + 1);
            if (c.precios[i] < 0) continue;
            l.codigo = QStringLiteral("X");
            l.cantidad = M(1);
            l.precio = M(c.precios[i]);
        }
        const auto t = CalculaImpuestosSMS(lineas, c.tipo, Tasas({}));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->TodasConImporte, c.todas) << c.tipo << " " << c.precios.size();
    }
}

namespace {
class TasaImpuesto : public PruebaSolicitudes {};
}  // namespace

TEST_P(TasaImpuesto, LaTasaEsLaDelTipoDeImpuestoDelProducto)
{
    bool ok = false;
    EXPECT_DOUBLE_EQ(TasaImpuestoProducto(*con, QStringLiteral("P-016 "), ok), 16);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(TasaImpuestoProducto(*con, QStringLiteral("P-001"), ok), 0);
    EXPECT_DOUBLE_EQ(TasaImpuestoProducto(*con, QStringLiteral("NO-EXISTE"), ok), 0);
    EXPECT_TRUE(ok);
}

PROVEXA_INSTANCIA_MOTORES(TasaImpuesto);
