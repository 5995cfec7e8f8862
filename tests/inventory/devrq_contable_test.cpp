// The requisition return with the accounting link: the grid's level columns laid out from the
// masks, and a line of a three-level account stored with its account, cost centre and levels
// (the fourth level, which the mask lacks, as 0).

#include "../budget/base_contable.h"

#include "catalogs/siembra_catalogs.h"
#include "catalogs/siembra_productos.h"
#include "core/codigo_segmentado.h"
#include "core/moneda_bd.h"
#include "inventory/devoluciones/documento_devrq.h"
#include "inventory/siembra_inventory.h"

namespace provexa::pruebas {
namespace {

// Takes a stored requisition through its return, from the column layout to the saved line. The
// fixture seeds the catalogues and one requisition whose account and cost centre have three levels
// each. The test gets the layout from the session, builds the document on it, loads the
// requisition, types its product and saves. The levels are then checked in three forms: as
// headings, as grid cells and as stored columns.
class ContableDevRq : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A skip or a failed ASSERT in the base SetUp returns only from that function; without
        // this check the seeding would go on over an unprepared database.
        if (IsSkipped() || HasFatalFailure()) return;
        CargaAnchosDePrueba();
        // A global shared with other tests: a value of 2 makes a count of warehouse 1 be refused,
        // so it is cleared here and again in TearDown.
        gAlmacenUsuario = 0;
        Parametros().EMP_SegmentoProducto = QStringLiteral("XX");
        int segmentos = 0;
        // Splits the product mask into the global segments, so the mask must be assigned first.
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, segmentos);
        ASSERT_TRUE(SiembraDatosCatalogos(*con));
        ASSERT_TRUE(SiembraDatosProductos(*con));
        ASSERT_TRUE(SiembraDatosInventario(*con));
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_Unidad (UNI_Clave, UNI_Descripcion) VALUES (1, 'PIEZA');"
            "INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Descripcion) VALUES (1, 'IVA 16');"
            "INSERT INTO GEN_TipoMoneda (TIM_Clave, TIM_Descripcion) VALUES (1, 'PESOS');"
            "INSERT INTO GEN_SubLinea (LIN_Clave, SLI_Clave, SLI_Descripcion) VALUES (1, 2101, 'MATERIALES');"
            "INSERT INTO GEN_SubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave) VALUES (1, 2101, 0);"
            "INSERT INTO GEN_SubSubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave) VALUES (1, 2101, 0, 0);"
            "INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, PRD_UnidadCompra, "
            "PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('A1', 'CLAVOS', 1, 2101, 1, 1, 1, 1);"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD, DYD_CuentaMayor) "
            "VALUES (12, 0, 'OBRAS', 5101);"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (12, 3, 'ALUMBRADO');"
            "INSERT INTO INV_CuerpoRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, TES_Tipo, TES_Clave, "
            "TOD_Clave, CRQ_Estatus, ALM_Clave, DYD_ClaveDire, DYD_ClaveDepa, CRQ_CuentaMayor) VALUES "
            "(1, '2026-03-02', 1, 5, 'S', 1, 1, 'A', 1, 12, 3, 5101)"));
        // The line repeats its header's key (company 1, 2 March, form 1, folio 5). Its account and
        // cost centre are single texts with spaces between levels, and 4 x 2 gives the amount of
        // 8.
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, CRQ_Fecha, "
                                                    "FOR_Clave, CRQ_Folio, PRD_Codigo, DRQ_Consecutivo, DRQ_Cantidad, "
                                                    "DRQ_Costo, DRQ_Importe, DRQ_Cuenta, DRQ_CCosto, ALM_Clave) "
                                                    "VALUES (1, ?, 1, 5, 'A1', 0, 4, 2, 8, '5101 01 001', '01 02 03', 1)"),
                                     {QDate(2026, 3, 2)}),
                  1);
    }
    void TearDown() override
    {
        gAlmacenUsuario = 0;
        PruebaContable::TearDown();
    }
};

TEST_P(ContableDevRq, CuentaDeTresNivelesGuardaElCuartoEnCero)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    const std::optional<devrq::DisenoDevRq> diseno = devrq::DocumentoDevRq::DisenoDeSesion(ctx);
    // The layout is dereferenced from here on, so the test must stop if the session yields none.
    ASSERT_TRUE(diseno);
    EXPECT_EQ(diseno->NivelesCuenta(), 3);
    EXPECT_EQ(diseno->NivelesCCosto(), 3);
    // One past the last column. Six level columns, three for the account and three for the cost
    // centre, end at 8, so the first of them is column 2.
    EXPECT_EQ(diseno->colCantidad, 8);
    const auto encabezados = diseno->Encabezados(12000);
    QStringList titulos;
    for (int c = diseno->colCuenta; c < diseno->colCantidad; ++c) titulos << encabezados[size_t(c)].titulo;
    EXPECT_EQ(titulos, (QStringList{"Niv 1", "N2", "Niv 3", "N1", "N2", "N3"}));

    devrq::DocumentoDevRq d(ctx, *diseno);
    // Fixes the day before the document is prepared, later than the requisition's 2 March.
    d.hoy = QDate(2026, 3, 15);
    ASSERT_TRUE(d.Prepara());
    ASSERT_TRUE(d.Activa(ctx));
    d.Alta();
    ASSERT_TRUE(d.ValidaCampo(devrq::CampoDevRq::Tipo, 1));
    d.Modificado(devrq::CampoDevRq::Tipo, 1);
    ASSERT_TRUE(d.ValidaCampo(devrq::CampoDevRq::Requisicion, 5));
    // Loading the requisition splits its cost centre "01 02 03" into one box per level.
    EXPECT_EQ(d.encabezado.cajasCCosto, (QStringList{"01", "02", "03"}));
    ASSERT_FALSE(d.EntraRejilla());
    // The next call takes only a text, so the cursor has to be on the product cell of the first
    // line beforehand.
    d.datos.PonCursor(0, devrq::col::kProducto);
    ASSERT_TRUE(d.datos.EscribeEnCelda(QStringLiteral("A1")));
    QStringList niveles;
    for (int c = diseno->colCuenta; c < diseno->colCantidad; ++c) niveles << d.datos.Celda(0, c);
    // Typing the product alone fills the levels from the requisition's line. They stay text, with
    // their leading zeros.
    EXPECT_EQ(niveles, (QStringList{"5101", "01", "001", "01", "02", "03"}));
    ASSERT_TRUE(d.datos.MueveA(1, devrq::col::kProducto));
    ASSERT_TRUE(d.Guardar(ctx));
    const auto rs = con->Ejecuta(QStringLiteral("SELECT DRQ_SubCta, DRQ_SSubCta, DRQ_SSSubCta, DRQ_Cuenta, DRQ_CCosto "
                                                "FROM INV_DetalleDEVRequisicion"));
    ASSERT_TRUE(rs && !rs->EOF_());
    // Ten thousand ten-thousandths are 1: level "01" is stored as a number, and so is "001" in the
    // next column.
    EXPECT_EQ(LeeMoneda(rs->Campo(0)), Moneda::DeDiezmilesimos(10000));
    EXPECT_EQ(LeeMoneda(rs->Campo(1)), Moneda::DeDiezmilesimos(10000));
    // A default Moneda is zero, the value stored for the level that the mask does not have.
    EXPECT_EQ(LeeMoneda(rs->Campo(2)), Moneda());
    // Beside the numeric levels, the account is also kept as one text with its spaces and leading
    // zeros.
    EXPECT_EQ(NuloATexto(rs->Campo(3)), QStringLiteral("5101 01 001"));
    EXPECT_EQ(NuloATexto(rs->Campo(4)), QStringLiteral("01 02 03"));
}

PROVEXA_INSTANCIA_MOTORES(ContableDevRq);

}  // namespace
}  // namespace provexa::pruebas
