// The reorder-point report: the comparisons on the existence at the date (no stock counts as
// 0), the row selection and the figures' decimals.

#include "base_reportes_stock.h"
#include "inventory/physical/listado_toma.h"
#include "inventory/reports/reporte_punto_reorden.h"

using namespace provexa;
using namespace provexa::inventario;
using namespace provexa::pruebas;

namespace {

class PuntoReordenPrueba : public PruebaReportesStock {
protected:
    void SetUp() override
    {
        PruebaReportesStock::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CambiaProducto("001 001", "PRD_Maximo = 4, PRD_Minimo = 10, PRD_Reorden = 20");
        CambiaProducto("001 002", "PRD_Maximo = 250, PRD_Minimo = 10, PRD_Reorden = 3");
        CambiaProducto("002 001", "PRD_Maximo = 10, PRD_Minimo = 10, PRD_Reorden = 0");
        CambiaProducto("003 001", "PRD_Maximo = 250, PRD_Minimo = 10, PRD_Reorden = 5");
        Kardex("001 001", 1, QDate(2024, 3, 10), 1, "5");
        Kardex("001 002", 1, QDate(2024, 3, 10), 1, "0.0005");
        Kardex("001 002", 3, QDate(2024, 3, 10), 1, "2.5");
        Kardex("002 001", 1, QDate(2024, 3, 10), 1, "50");
    }
    // The product lines of the printout.
    QStringList Lineas(int comparacion)
    {
        FiltroStock f = Filtro(FormaStock::PuntoReorden, "");
        EXPECT_EQ(ImprimeReportePuntoReorden(ContextoSesion(), f, QDate(2024, 3, 15), comparacion, QDate(2024, 4, 2)),
                  ResultadoReporteStock::Impreso);
        const QStringList l = LineasPdf();
        EXPECT_TRUE(l.filter(QStringLiteral(" al 2 de Abril de 2024")).size() == 1) << LineasTexto(l);
        return Filtra(l, {QStringLiteral("00")});
    }
};

TEST_P(PuntoReordenPrueba, ComparacionesYSeleccion)
{
    // Below the reorder point: no stock is 0; 0.0005 is left out; 2.5 prints every figure with
    // three decimals.
    EXPECT_EQ(Lineas(kMenorReorden), QStringList({"003 001 DETERGENTE 250 10 5 0", "001 001 BOND CARTA 4 10 20 5",
                                                  "001 002 TONER NEGRO 250.000 10.000 3.000 2.500"}));
    // Above the maximum: no stock is not above it, and a product without a reorder point is
    // never listed (002 001 holds 50 over a maximum of 10).
    EXPECT_EQ(Lineas(0), QStringList({"001 001 BOND CARTA 4 10 20 5"}));
}

TEST_P(PuntoReordenPrueba, SinRegistros)
{
    FiltroStock f = Filtro(FormaStock::PuntoReorden, "1");
    f.listas[inventario::Producto] = QStringLiteral("2 1");
    EXPECT_EQ(ImprimeReportePuntoReorden(ContextoSesion(), f, QDate(2024, 3, 15), 1), ResultadoReporteStock::SinRegistros);
    EXPECT_EQ(dialogos.Cuenta(kSinRegistrosStock), 1);
    EXPECT_EQ(f.listas[inventario::Producto], QStringLiteral("002 001"));
    EXPECT_FALSE(HayDocumento());
}

// A failing statement goes to the error handler and leaves no document behind, in both
// reports that had no error path of their own.
TEST_P(PuntoReordenPrueba, FallaDeLaSentencia)
{
    Ejecuta(QStringLiteral("ALTER TABLE INV_Kardex RENAME TO INV_KardexAparte"));
    FiltroStock f = Filtro(FormaStock::PuntoReorden, "1");
    EXPECT_EQ(ImprimeReportePuntoReorden(ContextoSesion(), f, QDate(2024, 3, 15), kMenorReorden), ResultadoReporteStock::Fallo);
    FiltroStock toma = Filtro(FormaStock::TomaFisica, "1");
    EXPECT_EQ(ImprimeListadoTomaInvFisico(ContextoSesion(), toma, QDate(2024, 3, 15)), ResultadoReporteStock::Fallo);
    EXPECT_EQ(dialogos.Cuenta(kSinRegistrosStock), 0);
    EXPECT_GE(dialogos.mostrados.size(), 2u);
    EXPECT_FALSE(gImpresora.EnDocumento());
    EXPECT_FALSE(HayDocumento());
}

PROVEXA_INSTANCIA_MOTORES(PuntoReordenPrueba);

}  // namespace
