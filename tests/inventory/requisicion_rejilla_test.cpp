// The requisition grid's layout: columns, titles, keys, widths, what is hidden or read-only and
// which account level shows the budget item, for both variants and the company's values.

#include <gtest/gtest.h>

#include "inventory/requisitions/rejilla_requisicion.h"

namespace provexa::requisiciones {
namespace {

// Calls DisenaRejilla with a configuration, the digits of each account and cost-centre level and
// the width available, and compares the columns it returns, with no window or database. TitulosRq
// and ClavesRq turn the columns into lists that are joined with bars, so one comparison covers
// their number, order and text. Expected widths are written as the sums behind them, what is left
// after the fixed and level columns divided among the number columns, in integer arithmetic.
// Column positions such as colCantidad are indexes into the same list, and -1 stands for a column
// that is absent.
QStringList TitulosRq(const DisenoRejilla& d)
{
    QStringList r;
    for (const auto& c : d.columnas) r << c.titulo;
    return r;
}

// The first three columns have an empty key, which is why the joined text starts with three bars.
QStringList ClavesRq(const DisenoRejilla& d)
{
    QStringList r;
    for (const auto& c : d.columnas) r << c.clave;
    return r;
}

// Sets the variant and the accounting link and leaves the other fields at the struct's own
// defaults; tests that need levels or a company name set them afterwards.
ConfiguracionRequisicion ConfigRq(VarianteRequisicion v, bool enlace = true)
{
    ConfiguracionRequisicion c;
    c.variante = v;
    c.enlaceContable = enlace;
    return c;
}

constexpr auto kEstandar = VarianteRequisicion::Estandar;
constexpr auto kExtendida = VarianteRequisicion::Extendida;

TEST(RejillaRequisicion, SinEnlaceContable)
{
    // Without the link the account mask {4, 3} produces no column at all. The standard grid still
    // keeps one cost-centre column, hidden and read-only.
    const DisenoRejilla e = DisenaRejilla(ConfigRq(kEstandar, false), {4, 3}, {2}, 11800);
    EXPECT_EQ(TitulosRq(e).join(QLatin1Char('|')).toStdString(),
              "Producto|D e s c r i p c i ó n|Unidad|N 1|Cantidad|Costo|Importe");
    // The number in proddata4 is the column's index, while CCto1 sits in column 3 and does not
    // follow its index here.
    EXPECT_EQ(ClavesRq(e).join(QLatin1Char('|')).toStdString(), "|||CCto1|proddata4|proddata5|proddata6");
    EXPECT_EQ(e.columnas[1].ancho, 6100);
    EXPECT_TRUE(e.columnas[3].oculta);
    EXPECT_TRUE(e.columnas[3].soloLectura);
    // 3200 / 3 gives 1066; the remainder is dropped.
    EXPECT_EQ(e.columnas[4].ancho, (11800 - 8600) / 3);
    EXPECT_EQ(e.colCantidad, 4);
    EXPECT_EQ(e.colPrimeraCuenta, -1);
    EXPECT_EQ(e.colPartida, -1);
    EXPECT_TRUE(e.columnas[5].soloLectura && e.columnas[6].soloLectura);
    EXPECT_FALSE(e.columnas[4].soloLectura);

    // The extended grid has no cost-centre column here, so the quantity moves from column 4 to
    // column 3 and its key becomes ppto3.
    const DisenoRejilla x = DisenaRejilla(ConfigRq(kExtendida, false), {4, 3}, {2}, 11800);
    EXPECT_EQ(TitulosRq(x).join(QLatin1Char('|')).toStdString(),
              "Producto|Descripción|Unidad|Cantidad|Costo|Importe");
    EXPECT_EQ(ClavesRq(x).join(QLatin1Char('|')).toStdString(), "|||ppto3|ppto4|ppto5");
    // 5250 / 3 = 1750.
    EXPECT_EQ(x.columnas[3].ancho, (11800 - 6550) / 3);
    EXPECT_EQ(x.colPrimeraCCosto, -1);
}

TEST(RejillaRequisicion, NivelesDeLasMascaras)
{
    // Account mask 4-3-4-2, cost centres 2-2-2.
    const DisenoRejilla e = DisenaRejilla(ConfigRq(kEstandar), {4, 3, 4, 2}, {2, 2, 2}, 20000);
    EXPECT_EQ(TitulosRq(e).join(QLatin1Char('|')).toStdString(),
              "Producto|D e s c r i p c i ó n|Unidad|Niv 1|Niv 2|Niv 3|N4|N1|N2|N3|Cantidad|Costo|Importe");
    // With the link, the level keys carry the column's index as well: Cta4 is the second account
    // level, in column 4.
    EXPECT_EQ(ClavesRq(e).join(QLatin1Char('|')).toStdString(),
              "|||Cta4|Cta5|Cta6|Cta7|CCto7|CCto8|CCto9|proddata10|proddata11|proddata12");
    // Four digits at 180 each.
    EXPECT_EQ(e.columnas[3].ancho, 720);
    EXPECT_EQ(e.columnas[3].maxLargo, 4);
    EXPECT_EQ(e.columnas[6].maxLargo, 2);
    // W: the account levels (13 digits) and the visible cost-centre levels (6 digits).
    EXPECT_EQ(e.columnas[10].ancho, (20000 - 300 - 19 * 180 - 6200) / 3);
    // Three fixed columns come first, so the accounts start at 3 and the cost centres after four
    // account levels, at 7.
    EXPECT_EQ(e.colPrimeraCuenta, 3);
    EXPECT_EQ(e.colPrimeraCCosto, 7);
    // Four account levels and three cost-centre levels.
    EXPECT_EQ(e.ColumnasNiveles().size(), 7u);

    const DisenoRejilla x = DisenaRejilla(ConfigRq(kExtendida), {4, 3, 4, 2}, {2, 2, 2}, 30000);
    EXPECT_EQ(TitulosRq(x).join(QLatin1Char('|')).toStdString(),
              "Producto|Descripción|Unidad|Niv 1|Niv 2|Niv 3|N4|N1|N2|N3|Cantidad|Costo|Importe");
    EXPECT_EQ(x.columnas[10].clave.toStdString(), "ppto10");
    // 13000 / 4 = 3250. The extended grid divides by four, although three number columns follow
    // the levels.
    EXPECT_EQ(x.columnas[10].ancho, (30000 - 1505 - 19 * 180 - 12075) / 4);
    // The extended grid leaves the length at 0 where the standard one puts the level's 4 digits.
    EXPECT_EQ(x.columnas[3].maxLargo, 0);

    // One cost-centre level: the standard grid calls it "CC".
    EXPECT_EQ(DisenaRejilla(ConfigRq(kEstandar), {4}, {2}, 20000).columnas[4].titulo.toStdString(), "CC");
    EXPECT_EQ(DisenaRejilla(ConfigRq(kExtendida), {4}, {2}, 20000).columnas[4].titulo.toStdString(), "N1");
}

TEST(RejillaRequisicion, VisibilidadYEdicionDeLosNiveles)
{
    struct Caso {
        VarianteRequisicion variante;
        bool soloCuenta, cuentaYCCosto;
        const char* empresa;
        // Expected for the account and the cost-centre levels alike; both are checked against this
        // one value.
        bool ccOculto, nivelesSoloLectura;
    };
    // soloCuenta hides the cost centre in both variants. The company name can hide it too, and
    // cuentaYCCosto does not bring it back in the last row. In the standard grid the name also
    // decides whether the levels can be edited, down to the case of its first word; the extended
    // rows are editable throughout.
    const Caso casos[] = {
        {kEstandar, false, false, "Municipio de Prueba", false, true},
        {kEstandar, true, false, "Municipio de Prueba", true, true},
        {kEstandar, false, true, "Municipio de Prueba", false, true},
        {kEstandar, false, false, "Municipio DE Torvale", true, true},
        {kEstandar, false, false, "MUNICIPIO DE Torvale", true, false},
        {kEstandar, false, false, "Nelvaro DE Torvale", true, false},
        {kEstandar, false, false, "Brastemo", false, false},
        // Names are told by case.
        {kEstandar, false, false, "brastemo", false, true},
        {kExtendida, false, false, "DE Quendara", false, false},
        {kExtendida, true, false, "DE Quendara", true, false},
        {kExtendida, false, true, "DE Torvale", true, false},
    };
    for (const Caso& c : casos) {
        ConfiguracionRequisicion cfg = ConfigRq(c.variante);
        cfg.soloCuenta = c.soloCuenta;
        cfg.cuentaYCCosto = c.cuentaYCCosto;
        cfg.nombreEmpresa = QString::fromLatin1(c.empresa);
        const DisenoRejilla d = DisenaRejilla(cfg, {4, 2}, {2, 2}, 20000);
        // Several rows share a company name, so the label adds the variant and the flags to
        // identify the one that failed.
        const std::string caso = std::string(c.empresa) + (c.variante == kExtendida ? " ext" : " std") +
                                 (c.soloCuenta ? " soloCuenta" : "") + (c.cuentaYCCosto ? " cuentaYCCosto" : "");
        EXPECT_EQ(d.columnas[size_t(d.colPrimeraCCosto)].oculta, c.ccOculto) << caso;
        // No combination in the table hides the account.
        EXPECT_FALSE(d.columnas[size_t(d.colPrimeraCuenta)].oculta) << caso;
        EXPECT_EQ(d.columnas[size_t(d.colPrimeraCuenta)].soloLectura, c.nivelesSoloLectura) << caso;
        EXPECT_EQ(d.columnas[size_t(d.colPrimeraCCosto)].soloLectura, c.nivelesSoloLectura) << caso;
        // A hidden cost centre leaves its width to the number columns.
        const int w = 6 * 180 + (c.ccOculto ? 0 : 4 * 180);
        // Standard: 11700 / 3 = 3900 with the cost centre visible, 12420 / 3 = 4140 with it
        // hidden. Extended: 4620 / 4 = 1155 and 5340 / 4 = 1335.
        const int esperado = c.variante == kExtendida ? (20000 - 1505 - w - 12075) / 4 : (20000 - 300 - w - 6200) / 3;
        EXPECT_EQ(d.columnas[size_t(d.colCantidad)].ancho, esperado) << caso;
    }
}

TEST(RejillaRequisicion, ColumnaDePartidaPorVariante)
{
    // Line, sub-line, sub-sub-line and sub-sub-sub-line in account levels 2, 3, 4 and 5 of six.
    struct Caso {
        int nivelPartida;
        int estandar, extendida;  // the budget item's level; 0 none
    };
    // The standard grid stays on level 2, the line's, whatever nivelPartida says. In the extended
    // one, 1 to 4 pick the line and its three sub-levels in turn, and 0 or 7 pick none.
    const Caso casos[] = {{0, 2, 0}, {1, 2, 2}, {2, 2, 3}, {3, 2, 4}, {4, 2, 5}, {7, 2, 0}};
    for (const Caso& c : casos) {
        for (auto v : {kEstandar, kExtendida}) {
            ConfiguracionRequisicion cfg = ConfigRq(v);
            cfg.nivelLinea = 2;
            cfg.nivelSubLinea = 3;
            cfg.nivelSubSubLinea = 4;
            cfg.nivelSubSubSubLinea = 5;
            cfg.nivelPartida = c.nivelPartida;
            const DisenoRejilla d = DisenaRejilla(cfg, {4, 2, 2, 2, 2, 2}, {2}, 20000);
            const int nivel = v == kEstandar ? c.estandar : c.extendida;
            // Three columns precede the first level, so level 4 is found in column 3 + 4 - 1 = 6.
            EXPECT_EQ(d.colPartida, nivel == 0 ? -1 : 3 + nivel - 1)
                << "partida " << c.nivelPartida << (v == kEstandar ? " std" : " ext");
        }
    }
    // A level of 0, or deeper than the mask, shows no budget item.
    ConfiguracionRequisicion cfg = ConfigRq(kEstandar);
    EXPECT_EQ(DisenaRejilla(cfg, {4, 2}, {2}, 20000).colPartida, -1);
    // The mask {4, 2} has two levels, so level 3 falls outside it.
    cfg.nivelLinea = 3;
    EXPECT_EQ(DisenaRejilla(cfg, {4, 2}, {2}, 20000).colPartida, -1);
}

TEST(RejillaRequisicion, VariantePorNombreDeEmpresa)
{
    // The comparison respects case: this name with a lower-case "de", two lines below, gets the
    // standard grid.
    EXPECT_EQ(VariantePorEmpresa(QStringLiteral("Municipio DE Quendara")), kExtendida);
    EXPECT_EQ(VariantePorEmpresa(QStringLiteral("Ayuntamiento Calvessa")), kExtendida);
    EXPECT_EQ(VariantePorEmpresa(QStringLiteral("Municipio de Quendara")), kEstandar);
    // These are the names the windows are opened under.
    EXPECT_EQ(NombreForma(kExtendida).toStdString(), "frmRequisicionesNueva");
    EXPECT_EQ(NombreForma(kEstandar).toStdString(), "frmREQUISICIONES");
}

}  // namespace
}  // namespace provexa::requisiciones
