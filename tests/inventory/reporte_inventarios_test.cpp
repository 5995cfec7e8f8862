// The existence report read back from its PDF: the balance at the date, warehouse headings and
// totals, groupings and their subtotals, with and without cost.

#include <QRegularExpression>

#include "base_reportes_stock.h"
#include "inventory/kardex/regenera_kardex.h"
#include "inventory/reports/reporte_inventarios.h"
#include "platform/sql/capacidades.h"
#include "platform/sql/plan_sentencia.h"

using namespace provexa;
using namespace provexa::inventario;
using namespace provexa::pruebas;

namespace {

class ReporteInventariosPrueba : public PruebaReportesStock {
protected:
    void SetUp() override
    {
        PruebaReportesStock::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Kardex("001 001", 1, QDate(2024, 3, 10), 7, "5", "2.5");
        Kardex("001 001", 1, QDate(2024, 3, 20), 8, "9", "3");
        Kardex("002 001", 1, QDate(2024, 3, 1), 1, "2", "100");
        Kardex("001 002", 3, QDate(2024, 3, 1), 1, "1.5", "10.1234");
    }
    QStringList Imprime(FiltroStock& f, Valuacion v = Valuacion::CostoPromedio)
    {
        EXPECT_EQ(ImprimeReporteInventarios(ContextoSesion(), f, QDate(2024, 3, 15), v), ResultadoReporteStock::Impreso);
        return LineasPdf();
    }
    // The position of the first line that starts with the text at or after `desde` (-1: none).
    static int Linea(const QStringList& l, const QString& texto, int desde = 0)
    {
        for (int i = desde; i < l.size(); ++i)
            if (l[i].startsWith(texto)) return i;
        return -1;
    }
};

TEST_P(ReporteInventariosPrueba, AlmacenesTotalesYSaldoALaFecha)
{
    FiltroStock f = Filtro(FormaStock::Existencias, "1,3");
    const QStringList l = Imprime(f);
    EXPECT_TRUE(l.contains(QStringLiteral("RANGO DE ALMACENES: 1,3"))) << LineasTexto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Relación de Existencias al 15 de Marzo de 2024"))) << LineasTexto(l);
    // At 15/03 the row of 10/03 counts, not the later one.
    EXPECT_TRUE(l.contains(QStringLiteral("001 001 BOND CARTA PIEZA 2110 5 2.50 12.50"))) << LineasTexto(l);
    const int a1 = Linea(l, QStringLiteral("ALMACEN: 1 --- CENTRAL"));
    const int escritorio = Linea(l, QStringLiteral("002 001 ESCRITORIO EJECUTIVO PIEZA 5110 2 100.00 200.00"));
    const int sublinea = Linea(l, QStringLiteral("Total SubLinea 7 212.50"));
    const int linea = Linea(l, QStringLiteral("Total Linea 7 212.50"));
    const int total = Linea(l, QStringLiteral("TOTAL ALMACEN 7 212.50"));
    const int a3 = Linea(l, QStringLiteral("ALMACEN: 3 --- SUR"));
    EXPECT_TRUE(a1 >= 0 && a1 < escritorio && escritorio < sublinea && sublinea < linea && linea < total && total < a3)
        << LineasTexto(l);
    // Quantities with decimals keep them in every total; two decimals of cost.
    EXPECT_GT(Linea(l, QStringLiteral("001 002 TONER NEGRO PIEZA 2110 1.500 10.12 15.19"), a3), a3) << LineasTexto(l);
    EXPECT_GT(Linea(l, QStringLiteral("TOTAL ALMACEN 1.500 15.19"), a3), a3) << LineasTexto(l);
    EXPECT_GE(Linea(l, QStringLiteral("Total General 8.500 227.69")), 0) << LineasTexto(l);
    EXPECT_GE(Linea(l, QStringLiteral("Productos : 3")), 0) << LineasTexto(l);
    EXPECT_EQ(f.almacen, QStringLiteral("1,3"));
}

TEST_P(ReporteInventariosPrueba, SinExistenciaSinCostoYCuatroDecimales)
{
    // A product never moved goes under warehouse 0, before any heading and without a total.
    FiltroStock f = Filtro(FormaStock::Existencias, "");
    f.existencia = {true, true, false};
    QStringList l = Imprime(f);
    const int detergente = Linea(l, QStringLiteral("003 001 DETERGENTE PIEZA 2120 0 0.00"));
    const int a1 = Linea(l, QStringLiteral("ALMACEN: 1 --- CENTRAL"));
    EXPECT_TRUE(detergente >= 0 && detergente < a1) << LineasTexto(l);
    EXPECT_EQ(Linea(l, QStringLiteral("TOTAL ALMACEN")), Linea(l, QStringLiteral("TOTAL ALMACEN 7 212.50"))) << LineasTexto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("RANGO DE ALMACENES:"))) << LineasTexto(l);

    // Without cost: no cost or amount, totals with the quantity only.
    f = Filtro(FormaStock::Existencias, "3");
    l = Imprime(f, Valuacion::SinCosto);
    EXPECT_TRUE(l.contains(QStringLiteral("001 002 TONER NEGRO PIEZA 2110 1.500"))) << LineasTexto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Total General 1.500"))) << LineasTexto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("ALMACEN:3, OBRA:SUR"))) << LineasTexto(l);
    EXPECT_EQ(Linea(l, QStringLiteral("Código D e s c r i p c i ó n Unidad Partida Existencia")),
              Linea(l, QStringLiteral("Código D e s c r i p c i ó n Unidad Partida Existencia")));
    for (const QString& x : l) EXPECT_FALSE(x.contains(QStringLiteral("Promedio")) || x.contains(QStringLiteral("10.12"))) << x.toStdString();

    // Four decimals of unit cost.
    Parametros().PAR_DecimalesRedondeo = 4;
    f = Filtro(FormaStock::Existencias, "3");
    l = Imprime(f);
    EXPECT_TRUE(l.contains(QStringLiteral("001 002 TONER NEGRO PIEZA 2110 1.500 10.1234 15.19"))) << LineasTexto(l);
}

TEST_P(ReporteInventariosPrueba, ProveedoresYGrupos)
{
    // Filtered by its two suppliers, a product still prints once.
    FiltroStock f = Filtro(FormaStock::Existencias, "1");
    f.listas[Proveedor] = QStringLiteral("1,2");
    QStringList l = Imprime(f);
    EXPECT_EQ(l.filter(QStringLiteral("BOND CARTA")).size(), 1) << LineasTexto(l);

    // Grouped by supplier it prints under each of them.
    f = Filtro(FormaStock::Existencias, "1");
    f.marcas = {};
    f.marcas[PorProveedor] = true;
    l = Imprime(f);
    const int norte = Linea(l, QStringLiteral("PAPELERIA DEL NORTE"));
    const int office = Linea(l, QStringLiteral("OFFICE 100% MAYOREO"));
    EXPECT_TRUE(norte >= 0 && office > norte) << LineasTexto(l);
    EXPECT_EQ(l.filter(QStringLiteral("BOND CARTA")).size(), 2) << LineasTexto(l);
    EXPECT_GE(Linea(l, QStringLiteral("Total Proveedor 7 212.50")), 0) << LineasTexto(l);

    // A group whose quantities add up to 0 prints its heading and no subtotal.
    Kardex("002 001", 1, QDate(2024, 3, 2), 2, "-5", "100");
    f = Filtro(FormaStock::Existencias, "1");
    f.existencia = {true, false, true};
    f.marcas = {};
    f.marcas[PorGenero] = true;
    l = Imprime(f);
    EXPECT_GE(Linea(l, QStringLiteral("CONSUMO")), 0) << LineasTexto(l);
    EXPECT_EQ(Linea(l, QStringLiteral("Total Género")), -1) << LineasTexto(l);
    EXPECT_GE(Linea(l, QStringLiteral("Productos : 2")), 0) << LineasTexto(l);
}

// A list of products shows them whatever the sign of their existence, but only those with a
// movement up to the date; the list is written back in the stored form of the codes.
TEST_P(ReporteInventariosPrueba, ListaDeProductos)
{
    Kardex("002 001", 1, QDate(2024, 3, 2), 2, "-5", "100");
    FiltroStock f = Filtro(FormaStock::Existencias, "1");
    f.listas[inventario::Producto] = QStringLiteral("1 1,2 1,3 1");
    const QStringList l = Imprime(f);
    EXPECT_GE(Linea(l, QStringLiteral("001 001 BOND CARTA")), 0) << LineasTexto(l);
    EXPECT_GE(Linea(l, QStringLiteral("002 001 ESCRITORIO EJECUTIVO PIEZA 5110 -5")), 0) << LineasTexto(l);
    EXPECT_EQ(Linea(l, QStringLiteral("003 001")), -1) << LineasTexto(l);
    EXPECT_EQ(f.listas[inventario::Producto], QStringLiteral("001 001,002 001,003 001"));
    EXPECT_EQ(f.existencia, (std::array<bool, 3>{true, false, true}));
}

TEST_P(ReporteInventariosPrueba, SinRegistrosYAlmacenAjeno)
{
    FiltroStock f = Filtro(FormaStock::Existencias, "6");
    EXPECT_EQ(ImprimeReporteInventarios(ContextoSesion(), f, QDate(2024, 3, 15), Valuacion::CostoPromedio),
              ResultadoReporteStock::SinRegistros);
    EXPECT_EQ(dialogos.Cuenta(kSinRegistrosStock), 1);
    EXPECT_FALSE(HayDocumento());
    gAlmacenUsuario = 3;
    f = Filtro(FormaStock::Existencias, "1");
    EXPECT_EQ(ImprimeReporteInventarios(ContextoSesion(), f, QDate(2024, 3, 15), Valuacion::CostoPromedio),
              ResultadoReporteStock::Rechazado);
    EXPECT_FALSE(HayDocumento());
}

// A line amount or a total past the money type prints blank, never as 0.00 or short of a product,
// and the user is told once.
TEST_P(ReporteInventariosPrueba, ImportesQueNoCabenEnBlanco)
{
    Kardex("002 001", 3, QDate(2024, 3, 2), 1, "99999999999", "5000");
    Kardex("003 001", 3, QDate(2024, 3, 2), 1, "99999999999", "5000");
    Kardex("001 001", 3, QDate(2024, 3, 2), 1, "99999999999", "99999");
    FiltroStock f = Filtro(FormaStock::Existencias, "3");
    const QStringList l = Imprime(f);
    for (const char* linea : {"002 001 ESCRITORIO EJECUTIVO PIEZA 5110 99,999,999,999 5,000.00 499,999,999,995,000.00",
                              "003 001 DETERGENTE PIEZA 2120 99,999,999,999 5,000.00 499,999,999,995,000.00",
                              "001 001 BOND CARTA PIEZA 2110 99,999,999,999 99,999.00", "TOTAL ALMACEN 299,999,999,998.500",
                              "Total General 299,999,999,998.500"})
        EXPECT_TRUE(l.contains(QString::fromLatin1(linea))) << linea << "\n" << LineasTexto(l);
    EXPECT_EQ(dialogos.Cuenta(textos_importes::kTotalExcedido), 1);
}

// The balances at a date found product by product are the rows of the whole kardex's reading:
// the last row up to the date of each warehouse above 0 (several of a day, later ones, warehouse 0,
// another company's, a product never moved), with and without a warehouse list.
TEST_P(ReporteInventariosPrueba, LosSaldosPorProductoSonLosDelKardexEntero)
{
    Kardex("001 001", 1, QDate(2024, 3, 20), 9, "6", "2.6");
    Kardex("001 001", 3, QDate(2024, 3, 15), 1, "4", "1");
    Kardex("001 001", 3, QDate(2024, 3, 15), 2, "3", "1");
    Kardex("001 001", 6, QDate(2024, 3, 16), 1, "11", "1");
    Kardex("001 001", 0, QDate(2024, 3, 1), 1, "50", "1");
    Kardex("002 001", 6, QDate(2024, 2, 1), 1, "12", "4", 2);
    Kardex("002 001", 3, QDate(2024, 2, 1), 1, "13", "4");
    const auto filas = [&](const CondicionSQL& c) {
        QStringList l;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT EMP_Clave, PRD_Codigo, ALM_Clave, Existencia, Costo FROM (") +
                                         c.texto + QStringLiteral(") X ORDER BY 1, 2, 3"),
                                     c.valores);
        EXPECT_TRUE(rs);
        for (; rs && !rs->EOF_(); rs->MoveNext())
            l << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(rs->Campo(0).toInt())
                     .arg(rs->Campo(1).toString().trimmed())
                     .arg(rs->Campo(2).toInt())
                     .arg(LeeMoneda(rs->Campo(3)).Texto(), LeeMoneda(rs->Campo(4)).Texto());
        return l;
    };
    for (const QDate& d : {QDate(2024, 1, 1), QDate(2024, 3, 1), QDate(2024, 3, 10), QDate(2024, 3, 15), QDate(2024, 12, 31)})
        for (const char* almacenes : {"", "1,6"}) {
            SCOPED_TRACE(d.toString(Qt::ISODate).toStdString() + " " + almacenes);
            CondicionSQL c(QStringLiteral("EMP_Clave = ?"), {1});
            if (*almacenes) c.Y(CondicionSQL(QStringLiteral("ALM_Clave IN (1, 6)")));
            const QStringList todo = filas(ExistenciaAFecha(d, c));
            EXPECT_EQ(filas(ExistenciaAFechaPorProducto(d, 1, sql::AdmiteLateral(con->motor()), c)), todo);
            if (d == QDate(2024, 3, 15) && !*almacenes) {
                EXPECT_EQ(todo, (QStringList{"1|001 001|1|5.0000|2.5000", "1|001 001|3|3.0000|1.0000",
                                             "1|001 002|3|1.5000|10.1234", "1|002 001|1|2.0000|100.0000",
                                             "1|002 001|3|13.0000|4.0000"}));
            }
        }
}

// Over a kardex never analysed, each product's warehouses and each warehouse's last row up to the
// date are seeks of an index, with no sort of a warehouse's rows: never a reading of the
// movements up to the date, nor of those after it (the last row is sought by its date, not
// reached by walking down from the warehouse's latest movement).
TEST_P(ReporteInventariosPrueba, LosSaldosALaFechaNoRecorrenElKardex)
{
    if (EsPostgres()) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("ALTER TABLE INV_Kardex SET (autovacuum_enabled = false)")));
    }
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < 19999) "
                                            "INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, "
                                            "KAR_Consecutivo, KAR_Tipo, KAR_Existencia, KAR_Costo) SELECT 1, CASE i % 3 "
                                            "WHEN 0 THEN '001 001' WHEN 1 THEN '001 002' ELSE '002 001' END, 1 + i % 2, ?, "
                                            "100 + i, 2, 1, 1 FROM s"),
                             {QDate(2023, 1, 1)}));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < 19999) "
                                            "INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, "
                                            "KAR_Consecutivo, KAR_Tipo, KAR_Existencia, KAR_Costo) SELECT 1, CASE i % 3 "
                                            "WHEN 0 THEN '001 001' WHEN 1 THEN '001 002' ELSE '002 001' END, 1 + i % 2, ?, "
                                            "100000 + i, 2, 1, 1 FROM s"),
                             {QDate(2024, 6, 1)}));
    const CondicionSQL c = ExistenciaAFechaPorProducto(QDate(2024, 3, 15), 1, sql::AdmiteLateral(con->motor()),
                                                         CondicionSQL(QStringLiteral("EMP_Clave = ?"), {1}));
    QString error;
    const auto plan = sql::PlanSentencia(*con, c.texto, c.valores, &error);
    ASSERT_TRUE(plan) << error.toStdString();
    static const QRegularExpression recorre(QStringLiteral("Seq Scan on inv_kardex|^\\W*SCAN K\\b|TEMP B-TREE|Sort"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Every look-up of the kardex names its product: SQLite's SEARCH of K, the server's index conditions.
    static const QRegularExpression busca(QStringLiteral("^\\W*SEARCH K |Index Cond:"));
    // The date bounds a seek, never a filter of the rows a seek passes.
    static const QRegularExpression filtraFecha(QStringLiteral("Filter:.*kar_fecha"), QRegularExpression::CaseInsensitiveOption);
    const std::string texto = plan->join(QLatin1Char('\n')).toStdString();
    int busquedas = 0;
    int porFecha = 0;
    for (const QString& l : *plan) {
        EXPECT_FALSE(recorre.match(l).hasMatch()) << texto;
        EXPECT_FALSE(filtraFecha.match(l).hasMatch()) << texto;
        if (!busca.match(l).hasMatch()) continue;
        ++busquedas;
        EXPECT_TRUE(l.contains(QLatin1String("prd_codigo"), Qt::CaseInsensitive)) << l.toStdString() << "\n" << texto;
        if (l.contains(QLatin1String("kar_fecha"), Qt::CaseInsensitive)) ++porFecha;
    }
    EXPECT_GE(busquedas, 2) << texto;
    // The lateral look-up reads the row once; elsewhere each of its three columns is a seek.
    EXPECT_EQ(porFecha, sql::AdmiteLateral(con->motor()) ? 1 : 3) << texto;
}

PROVEXA_INSTANCIA_MOTORES(ReporteInventariosPrueba);

}  // namespace
