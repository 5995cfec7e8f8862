// The movements summary read back from its PDF: the balance before the range and at its end,
// the range's entries and exits, count adjustments with the entries, decimals, level headings
// and the general total.

#include "base_reportes_stock.h"
#include "inventory/reports/resumen_inventario.h"

using namespace provexa;
using namespace provexa::inventario;
using namespace provexa::pruebas;

namespace {

class ResumenInventarioPrueba : public PruebaReportesStock {
protected:
    void SetUp() override
    {
        PruebaReportesStock::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // 35 units at 10 before March; 20 in and 5 out in March; one more out in April.
        Mov("001 001", 1, QDate(2024, 2, 10), 1, 1, "35", "350", "35", "10");
        Mov("001 001", 1, QDate(2024, 3, 5), 2, 1, "20", "200", "55", "10");
        Mov("001 001", 1, QDate(2024, 3, 20), 3, 12, "5", "50", "50", "10");
        Mov("001 001", 1, QDate(2024, 4, 2), 4, 12, "1", "10", "49", "10");
        // A count that takes two units away at the end of March.
        Mov("002 001", 1, QDate(2024, 2, 1), 1, 2, "10", "1000", "10", "100");
        Mov("002 001", 1, QDate(2024, 3, 31), 2, 99, "-2", "-200", "8", "100");
        // A fractional quantity in another warehouse.
        Mov("001 002", 3, QDate(2024, 3, 1), 1, 2, "2.5", "25", "2.5", "10");
    }
    void Mov(const char* producto, int almacen, const QDate& fecha, int consecutivo, int tipo, const char* cantidad,
             const char* importe, const char* existencia, const char* costo)
    {
        ASSERT_EQ(con->EjecutaCambio(
                      QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, KAR_Consecutivo, "
                                     "KAR_Tipo, KAR_Cantidad, KAR_Importe, KAR_Existencia, KAR_Costo) "
                                     "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {QString::fromLatin1(producto), almacen, fecha, consecutivo, tipo, QString::fromLatin1(cantidad),
                       QString::fromLatin1(importe), QString::fromLatin1(existencia), QString::fromLatin1(costo)}),
                  1);
    }
    QStringList Imprime(FiltroStock& f, const QDate& hasta = QDate(2024, 3, 31))
    {
        EXPECT_EQ(ImprimeResumenInventario(ContextoSesion(), f, QDate(2024, 3, 1), hasta), ResultadoReporteStock::Impreso);
        return LineasPdf();
    }
    static int Linea(const QStringList& l, const QString& texto, int desde = 0)
    {
        for (int i = desde; i < l.size(); ++i)
            if (l[i].startsWith(texto)) return i;
        return -1;
    }
};

TEST_P(ResumenInventarioPrueba, SaldosYMovimientosDelRango)
{
    // The reserved product every new company has is no article.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Clave, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                           "SSL_Clave, SSS_Clave, PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave) SELECT '0', 0, "
                           "'', LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave, PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, "
                           "TIM_Clave FROM GEN_Producto WHERE PRD_Codigo = '001 001'"));
    FiltroStock f = Filtro(FormaStock::ResumenInventario, "");
    QStringList l = Imprime(f);
    EXPECT_TRUE(l.contains(QStringLiteral("Resumen de Movimientos de 1 al 31 de Marzo de 2024"))) << LineasTexto(l);
    EXPECT_EQ(Linea(l, QStringLiteral("0 ")), -1) << LineasTexto(l);
    EXPECT_GE(Linea(l, QStringLiteral("001 001 BOND CARTA 35 350.00 20 200.00 5 50.00 50 500.00 10.00")), 0) << LineasTexto(l);
    // The count adjustment adds its signed quantity to the entries.
    EXPECT_GE(Linea(l, QStringLiteral("002 001 ESCRITORIO EJECUTIVO 10 1,000.00 -2 -200.00 0 0.00 8 800.00 100.00")), 0)
        << LineasTexto(l);
    EXPECT_GE(Linea(l, QStringLiteral("001 002 TONER NEGRO 0.000 0.00 2.500 25.00 0.000 0.00 2.500 25.00 10.00")), 0)
        << LineasTexto(l);
    EXPECT_GE(Linea(l, QStringLiteral("003 001 DETERGENTE 0 0.00 0 0.00 0 0.00 0 0.00")), 0) << LineasTexto(l);
    EXPECT_GE(Linea(l, QStringLiteral("Total General 45.000 1,350.00 20.500 25.00 5.000 50.00 60.500 1,325.00")), 0) << LineasTexto(l);
    EXPECT_GE(Linea(l, QStringLiteral("Articulos : 4")), 0) << LineasTexto(l);

    // A range ending mid-month: the exit after it is not in the range nor in the final balance.
    f = Filtro(FormaStock::ResumenInventario, "1");
    l = Imprime(f, QDate(2024, 3, 15));
    EXPECT_GE(Linea(l, QStringLiteral("001 001 BOND CARTA 35 350.00 20 200.00 0 0.00 55 550.00 10.00")), 0) << LineasTexto(l);
    // The other warehouse stays out.
    EXPECT_GE(Linea(l, QStringLiteral("001 002 TONER NEGRO 0 0.00 0 0.00 0 0.00 0 0.00")), 0) << LineasTexto(l);
    EXPECT_EQ(f.almacen, QStringLiteral("1"));
}

TEST_P(ResumenInventarioPrueba, TotalesYEncabezados)
{
    // Final units adding to 0: the rule but no general total.
    FiltroStock f = Filtro(FormaStock::ResumenInventario, "");
    f.listas[inventario::Producto] = QStringLiteral("3 1");
    QStringList l = Imprime(f);
    EXPECT_GE(Linea(l, QStringLiteral("003 001 DETERGENTE")), 0) << LineasTexto(l);
    EXPECT_EQ(Linea(l, QStringLiteral("Total General")), -1) << LineasTexto(l);
    EXPECT_GE(Linea(l, QStringLiteral("Articulos : 1")), 0) << LineasTexto(l);

    // Filtered by a supplier: its products, each once.
    f = Filtro(FormaStock::ResumenInventario, "");
    f.listas[Proveedor] = QStringLiteral("2,1");
    l = Imprime(f);
    EXPECT_EQ(l.filter(QStringLiteral("BOND CARTA")).size(), 1) << LineasTexto(l);
    EXPECT_GE(Linea(l, QStringLiteral("Articulos : 3")), 0) << LineasTexto(l);

    // By line: the level headings before the products of each line.
    f = Filtro(FormaStock::ResumenInventario, "");
    f.marcas = {};
    f.marcas[PorNivel1] = true;
    l = Imprime(f);
    const int materiales = Linea(l, QStringLiteral("MATERIALES Y SUMINISTROS"));
    const int oficina = Linea(l, QStringLiteral("MATERIALES DE OFICINA"), materiales);
    const int bond = Linea(l, QStringLiteral("001 001 BOND CARTA"));
    const int mobiliario = Linea(l, QStringLiteral("MOBILIARIO Y EQUIPO"));
    const int escritorio = Linea(l, QStringLiteral("002 001 ESCRITORIO"));
    EXPECT_TRUE(materiales >= 0 && materiales < oficina && oficina < bond && bond < mobiliario && mobiliario < escritorio)
        << LineasTexto(l);

    // By product: no headings.
    f = Filtro(FormaStock::ResumenInventario, "");
    l = Imprime(f);
    EXPECT_EQ(Linea(l, QStringLiteral("MATERIALES Y SUMINISTROS")), -1) << LineasTexto(l);
}

// An exit of a fractional quantity at a four-decimal cost: 3.5 × 51.1157 = 178.90495, 178.9050
// to the ten-thousandth and 178.91 printed, so that the line balances (511.16 − 178.91 = 332.25)
// alike on both engines, whatever binary noise SQLite's floating-point product carries.
TEST_P(ResumenInventarioPrueba, UnaSalidaFraccionariaCuadraAlCentavo)
{
    Mov("003 001", 1, QDate(2024, 2, 1), 1, 1, "10", "511.157", "10", "51.1157");
    Mov("003 001", 1, QDate(2024, 3, 10), 2, 12, "3.5", "178.905", "6.5", "51.1157");
    FiltroStock f = Filtro(FormaStock::ResumenInventario, "");
    f.listas[inventario::Producto] = QStringLiteral("3 1");
    const QStringList l = Imprime(f);
    EXPECT_GE(Linea(l, QStringLiteral("003 001 DETERGENTE 10.000 511.16 0.000 0.00 3.500 178.91 6.500 332.25 51.12")), 0)
        << LineasTexto(l);
}

// Balances whose values add up past the money type: the general total leaves those amounts
// blank (never short of a product) and tells the user once; the other columns stay whole.
TEST_P(ResumenInventarioPrueba, TotalQueNoCabeEnBlanco)
{
    Mov("003 001", 1, QDate(2024, 2, 1), 1, 1, "9.2", "0", "9.2", "99999999999999");
    Mov("002 001", 3, QDate(2024, 2, 1), 1, 1, "1", "0", "1", "99999999999999");
    FiltroStock f = Filtro(FormaStock::ResumenInventario, "");
    const QStringList l = Imprime(f);
    EXPECT_GE(Linea(l, QStringLiteral("Total General 55.200 20.500 25.00 5.000 50.00 70.700")), 0) << LineasTexto(l);
    EXPECT_EQ(dialogos.Cuenta(textos_importes::kTotalExcedido), 1);
}

PROVEXA_INSTANCIA_MOTORES(ResumenInventarioPrueba);

}  // namespace
