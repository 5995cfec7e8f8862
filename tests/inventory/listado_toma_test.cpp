// The physical count sheet: existence classes, group totals with or without decimals, and the
// grouping by location without headings.

#include "base_reportes_stock.h"
#include "inventory/physical/listado_toma.h"

using namespace provexa;
using namespace provexa::inventario;
using namespace provexa::pruebas;

namespace {

class ListadoTomaPrueba : public PruebaReportesStock {
protected:
    void SetUp() override
    {
        PruebaReportesStock::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Parametros().EMP_SSlinea = Parametros().EMP_SSSlinea = false;
        Kardex("001 001", 1, QDate(2024, 3, 10), 1, "5.25");
        Kardex("001 002", 1, QDate(2024, 3, 10), 1, "5");
        Kardex("002 001", 1, QDate(2024, 3, 10), 1, "12");
    }
    QStringList Imprime(FiltroStock& f)
    {
        EXPECT_EQ(ImprimeListadoTomaInvFisico(ContextoSesion(), f, QDate(2024, 3, 15)), ResultadoReporteStock::Impreso);
        const QStringList l = LineasPdf();
        const int inicio = int(l.indexOf(QRegularExpression(QStringLiteral("^-+$"))));
        return l.mid(inicio + 1);
    }
};

TEST_P(ListadoTomaPrueba, ClasesGruposYTotales)
{
    // Default: with stock, grouped by level 2 (levels 1 and 2 in use).
    FiltroStock f = Filtro(FormaStock::TomaFisica, "1");
    EXPECT_EQ(Imprime(f), QStringList({"CAPITULO: 1 MATERIALES Y SUMINISTROS",
                                       "SubLINEA: 2110 MATERIALES DE OFICINA",
                                       "001 001 BOND CARTA 5.250 __________",
                                       "001 002 TONER NEGRO 5 __________",
                                       "Total SubLinea 10.250",
                                       "Total CAPITULO 10.250",
                                       "CAPITULO: 2 MOBILIARIO Y EQUIPO",
                                       "SubLINEA: 5110 MUEBLES DE OFICINA",
                                       "002 001 ESCRITORIO EJECUTIVO 12 __________",
                                       "Total SubLinea 12",
                                       "Total CAPITULO 12",
                                       "Total General 22.250"}));

    // Without stock alone: the product never moved, at 0, and no general total.
    f = Filtro(FormaStock::TomaFisica, "1");
    f.existencia = {false, true, false};
    f.marcas = {};
    EXPECT_EQ(Imprime(f), QStringList({"003 001 DETERGENTE 0 __________"}));

    // All three classes, by location: no headings and no group totals; the product never moved
    // (warehouse 0) first.
    f = Filtro(FormaStock::TomaFisica, "");
    f.existencia = {true, true, true};
    f.marcas = {};
    f.marcas[PorUbicacion] = true;
    EXPECT_EQ(Imprime(f), QStringList({"003 001 DETERGENTE 0 __________", "001 002 TONER NEGRO 5 __________",
                                       "001 001 BOND CARTA 5.250 __________", "002 001 ESCRITORIO EJECUTIVO 12 __________",
                                       "Total General 22.250"}));
}

// Existences whose sum leaves the money type: the totals they belong to print blank, never
// short of a product, and the user is told once; the other group's totals stay whole.
TEST_P(ListadoTomaPrueba, TotalQueNoCabeEnBlanco)
{
    for (int i = 1; i <= 10; ++i) {
        const QString codigo = QStringLiteral("009 %1").arg(i, 3, 10, QLatin1Char('0'));
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, "
                                                    "SLI_Clave, SSL_Clave, SSS_Clave, AGP_Clave, TIP_Clave, PRD_Ubicacion, "
                                                    "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave, PRD_FechaAlta, "
                                                    "PRD_CodigoProveedor, PRD_Factor, PRD_Minimo, PRD_Maximo) "
                                                    "SELECT ?, ?, LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave, AGP_Clave, "
                                                    "TIP_Clave, PRD_Ubicacion, PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, "
                                                    "TIM_Clave, PRD_FechaAlta, ?, PRD_Factor, PRD_Minimo, PRD_Maximo "
                                                    "FROM GEN_Producto WHERE PRD_Codigo = '001 002'"),
                                     {codigo, QStringLiteral("HOJAS ") + codigo, QStringLiteral("PROV-") + codigo}),
                  1);
        Kardex(codigo.toLatin1().constData(), 1, QDate(2024, 3, 10), 1, "99999999999999");
    }
    FiltroStock f = Filtro(FormaStock::TomaFisica, "1");
    const QStringList l = Imprime(f);
    for (const char* t : {"Total SubLinea", "Total CAPITULO", "Total SubLinea 12", "Total CAPITULO 12", "Total General"})
        EXPECT_TRUE(l.contains(QString::fromLatin1(t))) << t << "\n" << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dialogos.Cuenta(textos_importes::kTotalExcedido), 1);
}

PROVEXA_INSTANCIA_MOTORES(ListadoTomaPrueba);

}  // namespace
