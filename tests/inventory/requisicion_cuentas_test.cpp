// The account of a requisition line: the first level of a budget item, the account derived
// from the product and the destination by each kind of company and window, the line written
// into the document with and without the accounting link, and the budget look-ups (exempt
// major account, the silent mode, an account matched as a prefix only).

#include "../budget/base_contable.h"

#include "inventory/requisitions/cuentas_requisicion.h"
#include "inventory/requisitions/documento_requisicion.h"
#include "inventory/requisitions/lineas_requisicion.h"

namespace provexa::pruebas {
namespace {

using namespace requisiciones;

// Base configuration with the accounting link on. Levels count from 1: the line goes to the second
// cell of the account and the sub-line to the third. Tests change single fields of the returned
// copy.
ConfiguracionRequisicion ConfigCuentasRq(bool extendida, const char* empresa)
{
    ConfiguracionRequisicion c;
    c.variante = extendida ? VarianteRequisicion::Extendida : VarianteRequisicion::Estandar;
    c.enlaceContable = true;
    c.nombreEmpresa = QString::fromLatin1(empresa);
    c.nivelLinea = 2;
    c.nivelSubLinea = 3;
    c.nivelPartida = 2;
    return c;
}

// The first two digits of the item follow a prefix: 2111 gives 51 + 21 = 5121, while 4411 takes 52
// and gives 5244. A short item adds what it has, so 7 gives 517 and an empty one leaves 51.
TEST(CuentasRq, PrimerNivelDePartida)
{
    for (auto [p, nivel] : {std::pair{"2111", "5121"}, {"4411", "5244"}, {"", "51"}, {"7", "517"}})
        EXPECT_EQ(PrimerNivelDePartida(QString::fromLatin1(p)).toStdString(), nivel) << p;
}

TEST(CuentasRq, DerivacionPorEmpresaYVariante)
{
    const std::vector<int> anchos{4, 3, 4, 2};
    const ClavesProductoRq producto{QStringLiteral("1"), QStringLiteral("2101"), QString(), QString()};
    // Level 2 is left empty and the others filled, with values no derivation produces, so that a
    // kept, a filled and an overwritten cell can be told apart.
    const QStringList tecleadas{QStringLiteral("9999"), QString(), QStringLiteral("0005"), QStringLiteral("07")};
    struct Caso {
        bool extendida;
        const char* empresa;
        const char* alterna;
        QStringList esperadas;
    } casos[] = {
        // The destination's alternate item fills levels 1 to 3; level 4 stays.
        {false, "MUNICIPIO DE ARCOS", "2111", {"5121", "211", "2111", "07"}},
        {true, "Nelvaro DE Torvale", "2111", {"5121", "211", "2111", "07"}},
        // The product's line and sub-line, the item (sub-line) into level 1, all written.
        {false, "MUNICIPIO DE ARCOS", "", {"5121", "001", "2101", "07"}},
        {true, "MUNICIPIO DE Quendara", "", {"5121", "001", "2101", "07"}},
        // Typed cells kept: only the empty level 2 takes the line.
        {false, "Nelvaro DE Torvale", "", {"9999", "001", "0005", "07"}},
        {true, "Nelvaro DE Torvale", "", {"", "", "0005", "07"}},
        {false, "Brastemo", "2111", {"9999", "", "0005", "07"}},
    };
    for (const Caso& c : casos) {
        // Names the company, the window and the alternate item in a failure, since the comparison
        // below shows nothing but the two lists.
        SCOPED_TRACE(std::string(c.empresa) + (c.extendida ? " ext " : " std ") + c.alterna);
        EXPECT_EQ(DerivaCuentaRq(ConfigCuentasRq(c.extendida, c.empresa), anchos, tecleadas, producto, QString(),
                                 QString::fromLatin1(c.alterna)),
                  c.esperadas);
    }
    // No budget-item level configured: 5 and 1.
    ConfiguracionRequisicion sinPartida = ConfigCuentasRq(false, "MUNICIPIO DE ARCOS");
    sinPartida.nivelPartida = 0;
    EXPECT_EQ(DerivaCuentaRq(sinPartida, anchos, {QString(), QString(), QString(), QString()}, producto, QString(),
                             QString())
                  .first()
                  .toStdString(),
              "51");
    // The first argument wins when it has text, and the second is the fallback; either one comes
    // back trimmed.
    EXPECT_EQ(PartidaDeProductoRq(QStringLiteral(" 2111 "), QStringLiteral("2101")).toStdString(), "2111");
    EXPECT_EQ(PartidaDeProductoRq(QString(), QStringLiteral("2101 ")).toStdString(), "2101");
}

class PresupuestoRqPrueba : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A skip or a fatal failure in the base returns from the base's SetUp alone, so it has to
        // be checked here before loading data that needs its connection.
        if (IsSkipped() || HasFatalFailure()) return;
        CargaAnchosDePrueba();
    }
};

TEST_P(PresupuestoRqPrueba, RevisionesDePresupuesto)
{
    ConfiguracionRequisicion c = ConfigCuentasRq(true, "MUNICIPIO DE Quendara");
    c.soloCuenta = true;
    const QString conPresupuesto = QStringLiteral("5101 01 001");
    EXPECT_EQ(RevisaPresupuestoExtendida(contable, c, conPresupuesto, QString(), false), PresupuestoRq::Acepta);
    // An account merely containing the digits of a budgeted one has no budget.
    EXPECT_EQ(RevisaPresupuestoExtendida(contable, c, QStringLiteral("01 001"), QString(), false),
              PresupuestoRq::SinPresupuestoCuenta);
    EXPECT_EQ(MensajePresupuesto(PresupuestoRq::SinPresupuestoCuenta, true, QStringLiteral("01 001"), QString())
                  .toStdString(),
              "NO EXISTE PRESUPUESTO para la cuenta 01 001");
    c.sinPresupuesto = true;  // accepted without a word
    EXPECT_EQ(RevisaPresupuestoExtendida(contable, c, QStringLiteral("5101 01 002"), QString(), false), PresupuestoRq::Acepta);
    c.sinPresupuesto = false;
    c.soloCuenta = false;
    c.cuentaYCCosto = true;
    EXPECT_EQ(RevisaPresupuestoExtendida(contable, c, conPresupuesto, QStringLiteral("01 02 03"), true), PresupuestoRq::Acepta);
    // The cost centre is not matched by its beginning: 01 02 is refused although 01 02 03 has a
    // budget. An empty cost centre, next, is accepted.
    EXPECT_EQ(RevisaPresupuestoExtendida(contable, c, conPresupuesto, QStringLiteral("01 02"), true),
              PresupuestoRq::SinPresupuestoCCosto);
    EXPECT_EQ(RevisaPresupuestoExtendida(contable, c, conPresupuesto, QString(), true), PresupuestoRq::Acepta);

    // The standard window: no budget row of the cost centre disables saving, unless the
    // header's major account is exempt.
    ConfiguracionRequisicion e = ConfigCuentasRq(false, "MUNICIPIO DE ARCOS");
    e.cuentaYCCosto = true;
    const QString sinPresupuesto = QStringLiteral("5101 01 002");
    EXPECT_EQ(RevisaCCostoEstandar(contable, e, con, sinPresupuesto, QStringLiteral("01 02 03"), QStringLiteral("5101")),
              PresupuestoRq::SinPresupuestoCCosto);
    EXPECT_EQ(MensajePresupuesto(PresupuestoRq::SinPresupuestoCCosto, false, sinPresupuesto, QString()).toStdString(),
              "No existe el CENTRO DE COSTO para la cuenta 5101 01 002, Verifique...");
    EXPECT_EQ(TituloPresupuesto(PresupuestoRq::SinPresupuestoCCosto).toStdString(), "CENTRO DE COSTO");
    // Same cost centre and major account as the refused call, with the budgeted account. This pins
    // the refusal on 5101 01 002 and shows acceptance before any exemption exists.
    EXPECT_EQ(RevisaCCostoEstandar(contable, e, con, conPresupuesto, QStringLiteral("01 02 03"), QStringLiteral("5101")),
              PresupuestoRq::Acepta);
    Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_CuentaNoValidar (EMP_Cuenta) VALUES ('5101')"));
    // False means exempt. Comparing with a filled optional makes an empty result fail both checks
    // instead of passing for either answer.
    EXPECT_EQ(CuentaMayorSeValida(con, QStringLiteral("5101")), std::optional<bool>(false));
    EXPECT_EQ(CuentaMayorSeValida(con, QStringLiteral("2101")), std::optional<bool>(true));
    // Repeats the call refused above with the same arguments; the inserted exemption is the only
    // thing that changed.
    EXPECT_EQ(RevisaCCostoEstandar(contable, e, con, sinPresupuesto, QStringLiteral("01 02 03"), QStringLiteral("5101")),
              PresupuestoRq::Acepta);
}

TEST_P(PresupuestoRqPrueba, ArmaCuentaYRenglonEnDocumento)
{
    QStringList celdas{QStringLiteral("5101"), QStringLiteral("1"), QStringLiteral("1"), QString()};
    // Each typed cell is padded with zeros to its width and joined by spaces: 5101, 1, 1 with
    // widths 4, 2, 3 gives 5101 01 001. The padded values are written back into the cells, and the
    // fourth, which has no width, stays empty.
    EXPECT_EQ(ArmaCuenta(contable, celdas, {4, 2, 3}).toStdString(), "5101 01 001");
    EXPECT_EQ(celdas, (QStringList{QStringLiteral("5101"), QStringLiteral("01"), QStringLiteral("001"), QString()}));

    cCuerpoDetalle doc;
    ASSERT_TRUE(PreparaDocumento(doc, con));
    doc.EstableceDocumentoNuevo(true);
    // The header is filled before any line is passed, because the lines take their folio and
    // warehouse from it; the line structure carries neither.
    doc.Campo(QStringLiteral("CRQ_Folio"))->ValorActual = 7;
    doc.Campo(QStringLiteral("ALM_Clave"))->ValorActual = 2;
    RenglonRq r{QStringLiteral("A1"), TextoAMoneda(QStringLiteral("2")), TextoAMoneda(QStringLiteral("1.5")),
                TextoAMoneda(QStringLiteral("3")), QStringLiteral("5101 01 001"), QStringLiteral("01 02 03")};
    // The same line goes in twice and only the accounting flag differs. Without the link, row 1
    // stores SC for account and cost centre and 0 for the sub-account, even though the line
    // carries real ones.
    PasaRenglonADocumento(doc, 0, r, true);
    PasaRenglonADocumento(doc, 1, r, false);
    // Finds the row by the key built from its position and trims the text, so that padding from a
    // fixed-width column does not matter.
    auto campo = [&](int fila, const char* nombre) {
        return doc.GetCampoDetalle(ClaveRenglonRq(fila), QString::fromLatin1(nombre))->ValorActual.toString().trimmed();
    };
    EXPECT_EQ(campo(0, "DRQ_Cuenta"), QStringLiteral("5101 01 001"));
    EXPECT_EQ(campo(0, "DRQ_CCosto"), QStringLiteral("01 02 03"));
    // The lower levels of 5101 01 001 are stored as plain numbers: 01 becomes 1, 001 becomes 1,
    // and the missing fourth level becomes 0.
    EXPECT_EQ(campo(0, "DRQ_SubCta"), QStringLiteral("1"));
    EXPECT_EQ(campo(0, "DRQ_SSubCta"), QStringLiteral("1"));
    EXPECT_EQ(campo(0, "DRQ_SSSubCta"), QStringLiteral("0"));
    EXPECT_EQ(campo(0, "CRQ_Folio"), QStringLiteral("7"));
    EXPECT_EQ(campo(0, "ALM_Clave"), QStringLiteral("2"));
    EXPECT_EQ(campo(1, "DRQ_Cuenta"), QStringLiteral("SC"));
    EXPECT_EQ(campo(1, "DRQ_CCosto"), QStringLiteral("SC"));
    EXPECT_EQ(campo(1, "DRQ_SubCta"), QStringLiteral("0"));
    EXPECT_EQ(campo(1, "DRQ_Consecutivo"), QStringLiteral("1"));
    // Compared as money, since the stored text may carry a different number of decimals.
    EXPECT_EQ(TextoAMoneda(campo(1, "DRQ_Costo")), TextoAMoneda(QStringLiteral("1.5")));
    // A line written again updates its row; inserting at 0 moves the others down.
    r.cantidad = TextoAMoneda(QStringLiteral("5"));
    PasaRenglonADocumento(doc, 1, r, false);
    EXPECT_EQ(doc.CountDetalle(), 2);
    EXPECT_EQ(TextoAMoneda(campo(1, "DRQ_Cantidad")), TextoAMoneda(QStringLiteral("5")));
    r.codigo = QStringLiteral("B2");
    // The last argument asks for an insertion; without it row 0 would be overwritten, as row 1 was
    // above. The lines are renumbered as they move, so the one that was at 1 ends with consecutive
    // 2.
    PasaRenglonADocumento(doc, 0, r, false, true);
    EXPECT_EQ(doc.CountDetalle(), 3);
    EXPECT_EQ(campo(0, "PRD_Codigo"), QStringLiteral("B2"));
    EXPECT_EQ(campo(1, "PRD_Codigo"), QStringLiteral("A1"));
    EXPECT_EQ(campo(2, "DRQ_Consecutivo"), QStringLiteral("2"));
}

// Applies to the budget fixture alone. The CuentasRq tests above are plain ones that use no
// connection, so they run once and not per engine.
PROVEXA_INSTANCIA_MOTORES(PresupuestoRqPrueba);

}  // namespace
}  // namespace provexa::pruebas
