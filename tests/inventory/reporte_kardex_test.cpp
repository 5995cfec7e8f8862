// The kardex report read back from its PDF: stored existence and cost, signs and totals by
// kind, templates by decimals, one line per movement whatever the product's suppliers, and
// the group headings.

#include "base_reportes_stock.h"
#include "inventory/forms/forma_rango_stock.h"
#include "inventory/reports/reporte_kardex.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::inventario;
using namespace provexa::pruebas;

namespace {

class ReporteKardexPrueba : public PruebaReportesStock {
protected:
    void SetUp() override
    {
        PruebaReportesStock::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Ejecuta(QStringLiteral("INSERT INTO INV_TipoOrigenDestino (TOD_Clave, TOD_Descripcion) VALUES (4, 'TALLER MECANICO')"));
        // 001 001 (two suppliers): one row before March, the March movements, one after.
        Mov("001 001", 1, QDate(2024, 2, 20), 1, 1, "3", "30", "3", "10", 0, 90);
        Mov("001 001", 1, QDate(2024, 3, 5), 2, 1, "10", "100", "13", "10", 0, 91, "PAPELERIA DEL NORTE", "Entrada por Compra");
        Mov("001 001", 1, QDate(2024, 3, 6), 3, 12, "5", "50", "8", "10", 4, 92, "", "Salida a Taller");
        Mov("001 001", 1, QDate(2024, 3, 7), 4, 12, "1", "10", "7", "10", 9, 93, "", "Salida Destino Perdido");
        Mov("001 001", 1, QDate(2024, 3, 8), 5, 2, "0", "3", "7", "10.4286", 4, 94, "", "Ajuste de Costo");
        Mov("001 001", 1, QDate(2024, 3, 31), 6, 99, "2", "20", "9", "10.3333", 0, 95, "", "Ajuste Inventario");
        Mov("001 001", 1, QDate(2024, 4, 1), 7, 12, "1", "10", "8", "10.3333", 4, 96);
        // 002 001: a fractional existence in warehouse 3.
        Mov("002 001", 3, QDate(2024, 3, 10), 1, 2, "10.5", "105", "10.5", "10", 4, 97, "", "Entrada Varias");
    }
    void Mov(const char* producto, int almacen, const QDate& fecha, int consecutivo, int tipo, const char* cantidad,
             const char* importe, const char* existencia, const char* costo, int destino, int folio,
             const char* compradoA = "", const char* observacion = "")
    {
        ASSERT_EQ(con->EjecutaCambio(
                      QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, KAR_Consecutivo, "
                                     "KAR_Folio, KAR_Tipo, TOD_Clave, KAR_Observacion, KAR_Cantidad, KAR_Importe, "
                                     "KAR_Existencia, KAR_Costo, KAR_VendidoOCompradoA) "
                                     "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {QString::fromLatin1(producto), almacen, fecha, consecutivo, folio, tipo, destino,
                       QString::fromLatin1(observacion), QString::fromLatin1(cantidad), QString::fromLatin1(importe),
                       QString::fromLatin1(existencia), QString::fromLatin1(costo), QString::fromLatin1(compradoA)}),
                  1);
    }
    QStringList Imprime(FiltroStock& f)
    {
        EXPECT_EQ(ImprimeKardex(ContextoSesion(), f, QDate(2024, 3, 1), QDate(2024, 3, 31)), ResultadoReporteStock::Impreso);
        return LineasPdf();
    }
    static int Linea(const QStringList& l, const QString& texto, int desde = 0)
    {
        for (int i = desde; i < l.size(); ++i)
            if (l[i].startsWith(texto)) return i;
        return -1;
    }
};

TEST_P(ReporteKardexPrueba, MovimientosDelRangoYTotales)
{
    FiltroStock f = Filtro(FormaStock::Kardex, "1");
    const QStringList l = Imprime(f);
    EXPECT_TRUE(l.contains(QStringLiteral("MOVIMIENTOS DEL 01/03/2024 AL 31/03/2024"))) << LineasTexto(l);
    const int almacen = Linea(l, QStringLiteral("ALMACEN 1"));
    const int producto = Linea(l, QStringLiteral("Producto : 001 001 BOND CARTA"));
    const int compra = Linea(l, QStringLiteral("91 05/Mar/2024 PAPELERIA DEL NORTE Entrada por Compra 10 10.00 100.00 13 10.00"));
    EXPECT_TRUE(almacen >= 0 && almacen < producto && producto + 1 == compra) << LineasTexto(l);
    // An exit prints negative; a destination missing from its catalogue prints its key.
    EXPECT_GE(Linea(l, QStringLiteral("92 06/Mar/2024 TALLER MECANICO Salida a Taller -5 10.00 50.00 8 10.00")), 0)
        << LineasTexto(l);
    EXPECT_GE(Linea(l, QStringLiteral("93 07/Mar/2024 ** No Existe Destino ** 9 Salida Destino Perdid -1")), 0)
        << LineasTexto(l);
    // A count adjustment is an entry with no counterpart; a quantity 0 prints nothing.
    EXPECT_GE(Linea(l, QStringLiteral("95 31/Mar/2024 Ajuste Inventario 2 10.00 20.00 9 10.33")), 0) << LineasTexto(l);
    EXPECT_EQ(Linea(l, QStringLiteral("94 ")), -1) << LineasTexto(l);
    // Outside the range: nothing, and no opening line.
    EXPECT_EQ(Linea(l, QStringLiteral("90 ")), -1) << LineasTexto(l);
    EXPECT_EQ(Linea(l, QStringLiteral("96 ")), -1) << LineasTexto(l);
    // Each movement once although the product has two suppliers; the quantity 0 adds its amount.
    EXPECT_EQ(l.filter(QStringLiteral("Entrada por Compra")).size(), 1) << LineasTexto(l);
    EXPECT_GE(Linea(l, QStringLiteral("Total Producto 12 Entradas 6 Salidas")), 0) << LineasTexto(l);
    EXPECT_GE(Linea(l, QStringLiteral("123.00 60.00")), 0) << LineasTexto(l);
    EXPECT_EQ(Linea(l, QStringLiteral("ALMACEN 3")), -1) << LineasTexto(l);
    EXPECT_EQ(f.almacen, QStringLiteral("1"));
}

TEST_P(ReporteKardexPrueba, DecimalesYAlmacenes)
{
    // "0" stands for every warehouse, each under its heading; a fractional existence takes
    // three decimals. A product moved in two warehouses gets its heading and totals in each.
    Mov("001 001", 3, QDate(2024, 3, 9), 1, 2, "4", "40", "4", "10", 4, 99, "", "Entrada Varias");
    FiltroStock f = Filtro(FormaStock::Kardex, "0");
    QStringList l = Imprime(f);
    const int a1 = Linea(l, QStringLiteral("ALMACEN 1"));
    const int a3 = Linea(l, QStringLiteral("ALMACEN 3"));
    // Each warehouse's product closes before the next warehouse's heading.
    const int total1 = Linea(l, QStringLiteral("Total Producto 12 Entradas 6 Salidas"));
    EXPECT_TRUE(a1 >= 0 && total1 > a1 && a3 > total1) << LineasTexto(l);
    EXPECT_GT(Linea(l, QStringLiteral("97 10/Mar/2024 TALLER MECANICO Entrada Varias 10.500 10.00 105.00 10.500 10.00"), a3), a3)
        << LineasTexto(l);
    EXPECT_GE(Linea(l, QStringLiteral("Total Producto 10.500 Entradas .000 Salidas")), 0) << LineasTexto(l);
    EXPECT_GT(Linea(l, QStringLiteral("Producto : 001 001 BOND CARTA"), a3), a3) << LineasTexto(l);
    EXPECT_GT(Linea(l, QStringLiteral("Total Producto 4 Entradas 0 Salidas"), a3), a3) << LineasTexto(l);

    Parametros().PAR_DecimalesRedondeo = 4;
    f = Filtro(FormaStock::Kardex, "1");
    l = Imprime(f);
    EXPECT_GE(Linea(l, QStringLiteral("95 31/Mar/2024 Ajuste Inventario 2 10.0000 20.00 9 10.3333")), 0) << LineasTexto(l);
}

TEST_P(ReporteKardexPrueba, Agrupaciones)
{
    Mov("002 001", 1, QDate(2024, 3, 10), 1, 1, "1", "100", "1", "100", 0, 98, "PAPELERIA DEL NORTE", "Entrada por Compra");
    // By supplier: the product under each of its suppliers, its movement once under each.
    FiltroStock f = Filtro(FormaStock::Kardex, "1");
    f.marcas = {};
    f.marcas[PorProveedor] = true;
    QStringList l = Imprime(f);
    const int norte = Linea(l, QStringLiteral("PAPELERIA DEL NORTE"));
    const int office = Linea(l, QStringLiteral("OFFICE 100% MAYOREO"));
    EXPECT_TRUE(norte >= 0 && office > norte) << LineasTexto(l);
    EXPECT_EQ(l.filter(QStringLiteral("Producto : 001 001 BOND CARTA")).size(), 2) << LineasTexto(l);
    EXPECT_EQ(l.filter(QStringLiteral("Entrada por Compra 10 ")).size(), 2) << LineasTexto(l);
    EXPECT_GT(Linea(l, QStringLiteral("Producto : 002 001"), norte), norte) << LineasTexto(l);

    // Filtering by a supplier keeps its products, each movement once.
    f = Filtro(FormaStock::Kardex, "1");
    f.listas[Proveedor] = QStringLiteral("2,1");
    l = Imprime(f);
    EXPECT_EQ(l.filter(QStringLiteral("Entrada por Compra 10 ")).size(), 1) << LineasTexto(l);
    EXPECT_EQ(f.listas[Proveedor], QStringLiteral("2,1"));

    // By line: the level headings from the line down, then the product.
    f = Filtro(FormaStock::Kardex, "1");
    f.marcas = {};
    f.marcas[PorNivel1] = true;
    l = Imprime(f);
    const int linea = Linea(l, QStringLiteral("MATERIALES Y SUMINISTROS"));
    const int sub = Linea(l, QStringLiteral("MATERIALES DE OFICINA"));
    const int subsub = Linea(l, QStringLiteral("PAPELERIA"), sub);
    const int bond = Linea(l, QStringLiteral("Producto : 001 001"));
    const int mobiliario = Linea(l, QStringLiteral("MOBILIARIO Y EQUIPO"));
    EXPECT_TRUE(linea >= 0 && linea < sub && sub < subsub && subsub < bond && bond < mobiliario) << LineasTexto(l);
}

TEST_P(ReporteKardexPrueba, SinRegistrosYAlmacenAjeno)
{
    FiltroStock f = Filtro(FormaStock::Kardex, "6");
    EXPECT_EQ(ImprimeKardex(ContextoSesion(), f, QDate(2024, 3, 1), QDate(2024, 3, 31)), ResultadoReporteStock::SinRegistros);
    EXPECT_EQ(dialogos.Cuenta(kSinRegistrosStock), 1);
    EXPECT_FALSE(HayDocumento());
    gAlmacenUsuario = 3;
    f = Filtro(FormaStock::Kardex, "1");
    EXPECT_EQ(ImprimeKardex(ContextoSesion(), f, QDate(2024, 3, 1), QDate(2024, 3, 31)), ResultadoReporteStock::Rechazado);
    EXPECT_FALSE(HayDocumento());
}

// The window prints the range typed and writes the lists back normalised.
TEST_P(ReporteKardexPrueba, Ventana)
{
    inventario::Kardex forma;
    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(forma.FechaDel->Text().toDate(), QDate(hoy.year(), hoy.month(), 1));
    EXPECT_EQ(forma.FechaAl->Text().toDate(), hoy);
    EXPECT_FALSE(forma.Filtro->stextFECHA->isVisibleTo(&forma));
    forma.FechaDel->setText(QDate(2024, 3, 1));
    forma.FechaAl->setText(QDate(2024, 3, 31));
    forma.Filtro->sText1[3]->setText(QStringLiteral("1 1"));
    forma.IMPRIMIR->click();
    const QStringList l = LineasPdf();
    EXPECT_GE(Linea(l, QStringLiteral("Producto : 001 001 BOND CARTA")), 0) << LineasTexto(l);
    EXPECT_EQ(Linea(l, QStringLiteral("Producto : 002 001")), -1) << LineasTexto(l);
    EXPECT_EQ(forma.Filtro->sText1[3]->TextoSinFormato(), QStringLiteral("001 001"));
}

// Entries whose amounts add up past the money type: the product's entries amount prints blank,
// never short of a movement, its quantities whole, and the user is told once.
TEST_P(ReporteKardexPrueba, TotalQueNoCabeEnBlanco)
{
    for (int i = 0; i < 10; ++i)
        Mov("002 001", 3, QDate(2024, 3, 11), 2 + i, 2, "1", "99999999999999", "1", "10", 4, 100 + i);
    FiltroStock f = Filtro(FormaStock::Kardex, "3");
    const QStringList l = Imprime(f);
    const int total = Linea(l, QStringLiteral("Total Producto 20.500 Entradas .000 Salidas"));
    ASSERT_GE(total, 0) << LineasTexto(l);
    ASSERT_LT(total + 1, l.size());
    EXPECT_EQ(l[total + 1], QStringLiteral(".00")) << LineasTexto(l);
    EXPECT_EQ(dialogos.Cuenta(textos_importes::kTotalExcedido), 1);
}

PROVEXA_INSTANCIA_MOTORES(ReporteKardexPrueba);

}  // namespace
