// The receipt's figures: cascaded discounts, line taxes, totals and expense shares, on the
// money type.

#include <gtest/gtest.h>

#include <cstdint>

#include "core/porcentajes_moneda.h"
#include "core/textos_moneda.h"
#include "core/valores.h"
#include "inventory/receipts/documento_entrada.h"
#include "inventory/receipts/entrada_compra.h"
#include "inventory/receipts/totales_entrada.h"

namespace provexa::entradas {
namespace {

Moneda M(const char* texto)
{
    return TextoAMoneda(QString::fromLatin1(texto));
}

RenglonTotales Renglon(const char* importe, const char* iva = "0", const char* desc = "0", const char* recibido = "1",
                       const char* pendiente = "1")
{
    return {M(importe), M(recibido), M(pendiente), M(iva), M(desc)};
}

std::array<Moneda, 6> Descuentos(std::initializer_list<const char*> d)
{
    std::array<Moneda, 6> r{};
    size_t i = 0;
    for (const char* x : d) r[i++] = M(x);
    return r;
}

std::array<Moneda, 10> Gastos(const char* flete = "0", const char* ivaFlete = "0")
{
    std::array<Moneda, 10> g{};
    g[0] = M(flete);
    g[1] = M(ivaFlete);
    return g;
}

// The live figures of a receipt shown with one line of amount 100, quantity 1 and 1 pending, and
// these header fields, as the window reads it.
TotalesEntrada TotalesConCampos(const std::array<QString, kCamposEntrada>& campos)
{
    EntradaCompra e;
    e.campos = campos;
    e.renglones.assign(1, RenglonEntrada{});
    e.renglones[0][col::kImporte] = QStringLiteral("100");
    e.renglones[0][col::kRecibido] = QStringLiteral("1");
    e.renglones[0][col::kPendiente] = QStringLiteral("1");
    return TotalesPantalla(DocumentoDe(e));
}

std::string T(Moneda m)
{
    return TextoCeldaNumero(m).toStdString();
}
// A figure without an amount reads "-".
std::string T(const std::optional<Moneda>& m)
{
    return m ? T(*m) : "-";
}

TEST(TotalesEntrada, CascadaDeDescuentosImpuestosYProrrateoDelEjemplo)
{
    const TotalesEntrada t = CalculaTotales({Renglon("1,000.00", "16", "2"), Renglon("500.00")},
                                            Descuentos({"10", "5"}), Gastos("200", "32"));
    EXPECT_EQ(T(t.renglones[0].impuesto), "134.064");
    EXPECT_EQ(T(t.renglones[0].descuento), "162.1");
    EXPECT_EQ(T(t.renglones[1].descuento), "72.5");
    EXPECT_EQ(T(t.renglones[1].impuesto), "0");
    EXPECT_EQ(T(t.subtotal), "1265.4");
    EXPECT_EQ(T(t.impuestos), "134.064");
    EXPECT_EQ(TextoImporteEntrada(t.total).toStdString(), "1,399.46");
    EXPECT_EQ(TextoImporteEntrada(t.descuento).toStdString(), "234.60");
    EXPECT_EQ(TextoImporteEntrada(t.totalEntrada).toStdString(), "1,631.46");
    ASSERT_TRUE(t.renglones[0].prorrateo && t.renglones[1].prorrateo);
    EXPECT_EQ(T(*t.renglones[0].prorrateo), "66.216");
    EXPECT_EQ(T(*t.renglones[1].prorrateo), "33.784");
}

TEST(TotalesEntrada, ElPrimerRenglonTomaElRestoDelProrrateo)
{
    const TotalesEntrada t =
        CalculaTotales({Renglon("100"), Renglon("100"), Renglon("100")}, Descuentos({}), Gastos("30"));
    EXPECT_EQ(T(*t.renglones[0].prorrateo), "33.334");
    EXPECT_EQ(T(*t.renglones[1].prorrateo), "33.333");
    EXPECT_EQ(T(*t.renglones[2].prorrateo), "33.333");

    // Row 0 without amount holds only the remainder; rows without amount count nowhere.
    const TotalesEntrada u =
        CalculaTotales({Renglon("0", "16", "0", "5", "5"), Renglon("100"), Renglon("100"), Renglon("100")},
                       Descuentos({}), Gastos("30"));
    EXPECT_EQ(T(*u.renglones[0].prorrateo), "0.001");
    EXPECT_EQ(T(u.cantidadRecibida), "3");
    EXPECT_EQ(T(u.renglones[0].impuesto), "0");
}

TEST(TotalesEntrada, CasosLimite)
{
    struct Caso {
        const char* nombre;
        std::vector<RenglonTotales> renglones;
        std::array<Moneda, 6> descuentos;
        std::array<Moneda, 10> gastos;
        const char* subtotal;
        const char* total;  // as the label shows it
        const char* recibido;
        std::vector<std::optional<const char*>> prorrateos;
    };
    const std::vector<Caso> casos = {
        // A 100 % supplier discount leaves nothing for the later ones; the row still counts its
        // quantities.
        {"descuento total",
         {Renglon("80", "16", "10", "4", "4")},
         Descuentos({"100", "50"}),
         Gastos(),
         "0",
         ".00",
         "4",
         {std::nullopt}},
        // No expense: no share is computed and the first row gets no remainder.
        {"sin gastos",
         {Renglon("60"), Renglon("40")},
         Descuentos({}),
         Gastos(),
         "100",
         "100.00",
         "2",
         {std::nullopt, std::nullopt}},
        // Discounts leave nothing to spread the expenses over: every share 0, no remainder.
        {"subtotal cero",
         {Renglon("60"), Renglon("40")},
         Descuentos({"100"}),
         Gastos("50", "8"),
         "0",
         ".00",
         "2",
         {"0", "0"}},
        // Below one peso the label has no leading zero.
        {"centavos", {Renglon("0.50")}, Descuentos({}), Gastos(), "0.5", ".50", "1", {std::nullopt}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TotalesEntrada t = CalculaTotales(c.renglones, c.descuentos, c.gastos);
        EXPECT_EQ(T(t.subtotal), c.subtotal);
        EXPECT_EQ(TextoImporteEntrada(t.total).toStdString(), c.total);
        EXPECT_EQ(T(t.cantidadRecibida), c.recibido);
        ASSERT_EQ(t.renglones.size(), c.prorrateos.size());
        for (size_t i = 0; i < c.prorrateos.size(); ++i) {
            ASSERT_EQ(t.renglones[i].prorrateo.has_value(), c.prorrateos[i].has_value()) << i;
            if (c.prorrateos[i]) { EXPECT_EQ(T(*t.renglones[i].prorrateo), *c.prorrateos[i]) << i; }
        }
    }
}

TEST(TotalesEntrada, UnTotalQueNoCabeQuedaEnBlancoNuncaMenor)
{
    // Each figure whose exact sum leaves the money type has no amount: its label is blank, not
    // the sum with a row or an expense left out; the figures that fit keep theirs.
    struct Caso {
        const char* nombre;
        std::vector<RenglonTotales> renglones;
        std::array<Moneda, 6> descuentos;
        std::array<Moneda, 10> gastos;
        const char* subTotal;  // the labels as EscribeTotales leaves them
        const char* impuestos;
        const char* total;
        const char* totalEntrada;
        const char* recibido;
    };
    const char* kMitad = "500,000,000,000,000";
    std::array<Moneda, 10> dosGastos{};
    dosGastos[0] = M(kMitad);
    dosGastos[2] = M(kMitad);
    const std::vector<Caso> casos = {
        {"subtotal", {Renglon(kMitad), Renglon(kMitad)}, Descuentos({}), Gastos(), "", ".00", "", "", "2"},
        {"total con impuestos",
         {Renglon("400,000,000,000,000", "100"), Renglon("400,000,000,000,000", "100")},
         Descuentos({}),
         Gastos(),
         "800,000,000,000,000.00",
         "800,000,000,000,000.00",
         "",
         "",
         "2"},
        {"gastos", {Renglon("10")}, Descuentos({}), dosGastos, "10.00", ".00", "10.00", "", "1"},
        {"cantidades", {Renglon("10", "0", "0", kMitad, "1"), Renglon("10", "0", "0", kMitad, "1")}, Descuentos({}),
         Gastos(), "20.00", ".00", "20.00", "20.00", ""},
        // A discount percentage that takes more than the type holds leaves the row unknown.
        {"descuento fuera del tipo", {Renglon("1,000,000,000,000", "0", "1000000"), Renglon("5")}, Descuentos({}),
         Gastos(), "", "", "", "", "2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TotalesEntrada t = CalculaTotales(c.renglones, c.descuentos, c.gastos);
        EXPECT_FALSE(t.Caben());
        EtiquetasEntrada et;
        EscribeTotales(t, et);
        EXPECT_EQ(et.subTotal.toStdString(), c.subTotal);
        EXPECT_EQ(et.impuestos.toStdString(), c.impuestos);
        EXPECT_EQ(et.total.toStdString(), c.total);
        EXPECT_EQ(et.label3[5].toStdString(), c.totalEntrada);
        EXPECT_EQ(et.tCant[0].toStdString(), c.recibido);
    }
    // The unknown row's cells are left blank.
    EXPECT_FALSE(CalculaTotales(casos[4].renglones, Descuentos({}), Gastos()).renglones[0].cabe);
    EXPECT_TRUE(CalculaTotales(casos[4].renglones, Descuentos({}), Gastos()).renglones[1].cabe);
    // With expenses, an unknown subtotal spreads no share.
    const TotalesEntrada t = CalculaTotales({Renglon(kMitad), Renglon(kMitad)}, Descuentos({}), Gastos("30"));
    EXPECT_FALSE(t.renglones[0].prorrateo || t.renglones[1].prorrateo);
}

TEST(TotalesEntrada, CampoDelEncabezadoQueNoCabeNoCuentaComoCero)
{
    // A discount or expense typed past what its column holds would read as 0: the figures it
    // counts in are left without an amount instead.
    std::array<QString, kCamposEntrada> campos;
    campos[campo::kFlete] = QStringLiteral("100000000000000000000");
    TotalesEntrada t = TotalesConCampos(campos);
    EXPECT_EQ(T(t.total), "100");
    EXPECT_EQ(T(t.gastos), "-");
    EXPECT_EQ(T(t.totalEntrada), "-");
    campos[campo::kFlete] = QStringLiteral("99,999,999,999,999.9999");
    campos[campo::kPrimerDescuento + 2] = QStringLiteral("100,000,000,000,000");
    t = TotalesConCampos(campos);
    EXPECT_EQ(T(t.gastos), "99999999999999.9999");
    EXPECT_EQ(T(t.subtotal), "-");
    EXPECT_EQ(T(t.total), "-");
    EXPECT_EQ(T(t.cantidadRecibida), "1");
}

TEST(TotalesEntrada, ElImpuestoTotalSumaLosImpuestosSinRedondear)
{
    // Each row's amount reads 0.063 and its tax 0.0101: the cells hold 0.01, the total 0.0303.
    const TotalesEntrada t = CalculaTotales({Renglon("0.0625", "16"), Renglon("0.0625", "16"), Renglon("0.0625", "16")},
                                            Descuentos({}), Gastos());
    EXPECT_EQ(T(t.renglones[0].impuesto), "0.01");
    EXPECT_EQ(T(t.impuestos), "0.0303");
    EXPECT_EQ(T(PorcentajeDe(M("0.063"), M("16"))), "0.0101");
}

TEST(TotalesEntrada, ImporteDeEtiquetaConTodasSusCifras)
{
    // The receipt's labels show every figure as stored (the number picture itself is tested
    // beside the money type).
    EXPECT_EQ(TextoImporteEntrada(Moneda::DeDiezmilesimos(999999999999999900)).toStdString(), "99,999,999,999,999.99");
}

}  // namespace
}  // namespace provexa::entradas
