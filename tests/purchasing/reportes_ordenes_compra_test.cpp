// The purchase-order reports of the criteria windows: the group-break engine on its own, then
// one set of orders printed by each report on both engines and read back from the PDF (orders
// made, by type, by direction and type, totals by direction, by department), the filter's rows
// by types, status, date bounds and keys, and the ways a run ends without a document.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "budget/base_reportes.h"
#include "budget/presupuesto_cuenta.h"
#include "core/operaciones_moneda.h"
#include "core/sesion.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/corte_control.h"
#include "purchasing/reportes_ordenes_compra.h"
#include "requests/base_compras.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;

namespace {

// --- The group-break engine ---

struct FilaCorte {
    QString nombre;
};

struct CasoCorte {
    const char* caso;
    std::vector<bool> saltos;            // per level: a page break before each group but the first
    std::vector<QVariantList> claves;    // per row
    std::vector<long> folios;
    QStringList eventos;                 // headings "+n:key", closes "-n:key ordenes importe", breaks "/"
    int ordenesTotales;
};

TEST(CorteControlCompras, NivelesClaveCeroSaltosYConteoDeFolios)
{
    const CasoCorte casos[] = {
        {"two levels, key 0 a group of its own, folio counted once per group",
         {false, false},
         {{0, 11}, {0, 11}, {1, 12}, {1, 13}, {1, 13}},
         {11, 11, 12, 13, 13},
         {"+0:0", "+1:11", "-1:11 1 2", "-0:0 1 2", "+0:1", "+1:12", "-1:12 1 1", "+1:13", "-1:13 1 2", "-0:1 2 3"},
         3},
        {"three levels: a change of the outer key closes every inner group, innermost first",
         {false, false, false},
         {{1, 1, 5}, {1, 2, 6}, {2, 2, 7}},
         {5, 6, 7},
         {"+0:1", "+1:1", "+2:5", "-2:5 1 1", "-1:1 1 1", "+1:2", "+2:6", "-2:6 1 1", "-1:2 1 1", "-0:1 2 2", "+0:2", "+1:2",
          "+2:7", "-2:7 1 1", "-1:2 1 1", "-0:2 1 1"},
         3},
        {"breaks asked by two levels opening at one row give one page break; none before the first",
         {true, true, false},
         {{1, 1, 5}, {1, 2, 6}, {2, 1, 7}},
         {5, 6, 7},
         {"+0:1", "+1:1", "+2:5", "-2:5 1 1", "-1:1 1 1", "/", "+1:2", "+2:6", "-2:6 1 1", "-1:2 1 1", "-0:1 2 2", "/", "+0:2",
          "+1:1", "+2:7", "-2:7 1 1", "-1:1 1 1", "-0:2 1 1"},
         3},
        {"the same key again after another group is a new group",
         {false},
         {{1}, {2}, {1}},
         {5, 6, 7},
         {"+0:1", "-0:1 1 1", "+0:2", "-0:2 1 1", "+0:1", "-0:1 1 1"},
         3},
    };
    for (const auto& c : casos) {
        QStringList eventos;
        using Corte = CorteControl<FilaCorte>;
        std::vector<Corte::Nivel> niveles;
        for (size_t n = 0; n < c.saltos.size(); ++n) {
            Corte::Nivel nivel;
            nivel.saltoPagina = c.saltos[n];
            nivel.encabezado = [&eventos, n](const Corte::Grupo& g) {
                eventos << QStringLiteral("+%1:%2").arg(n).arg(g.clave.toString());
            };
            nivel.cierre = [&eventos, n](const Corte::Grupo& g) {
                eventos << QStringLiteral("-%1:%2 %3 %4").arg(n).arg(g.clave.toString()).arg(g.ordenes).arg(g.Importe()->ADoble());
            };
            niveles.push_back(nivel);
        }
        Corte corte(niveles, [&eventos] { eventos << QStringLiteral("/"); });
        for (size_t i = 0; i < c.claves.size(); ++i)
            corte.Renglon(c.claves[i], {}, c.folios[i], Moneda::DeDiezmilesimos(10000));
        corte.Termina();
        EXPECT_EQ(eventos, c.eventos) << c.caso << "\n" << eventos.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(corte.Total().ordenes, c.ordenesTotales) << c.caso;
        EXPECT_EQ(corte.Total().Importe(), Moneda::DeDiezmilesimos(10000 * int64_t(c.claves.size()))) << c.caso;
    }
}

// A group whose amounts sum past the money type has no amount, and keeps none: never a sum
// wrapped round or short of a row. The groups it does not reach keep theirs.
TEST(CorteControlCompras, UnaSumaQueNoCabeQuedaSinImporte)
{
    const Moneda maximo = Moneda::MaximoColumna();
    using Corte = CorteControl<FilaCorte>;
    std::vector<std::optional<Moneda>> cerrados;
    Corte::Nivel nivel;
    nivel.cierre = [&cerrados](const Corte::Grupo& g) { cerrados.push_back(g.Importe()); };
    Corte corte({nivel}, nullptr);
    for (int i = 0; i < 10; ++i) corte.Renglon({1}, {}, 100 + i, maximo);
    corte.Renglon({1}, {}, 200, Moneda::DeDiezmilesimos(-5000000000000000000));
    corte.Renglon({2}, {}, 300, maximo);
    corte.Renglon({3}, {}, 400, std::nullopt);
    corte.Termina();
    ASSERT_EQ(cerrados.size(), 3u);
    EXPECT_FALSE(cerrados[0].has_value());
    EXPECT_EQ(cerrados[1], maximo);
    EXPECT_FALSE(cerrados[2].has_value());
    EXPECT_FALSE(corte.Total().Importe().has_value());
    EXPECT_EQ(corte.Total().ordenes, 13);
}

// --- With a database ---

const QDate kDiaReporte(2026, 3, 10);

class ReportesOrdenesCompraBD : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gAlmacenUsuario = 0;
        Inserta(QStringLiteral(
            "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (2, 'GENERAL');"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (1, 0, 'Obras Publicas');"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (1, 3, 'Bacheo');"
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (2, 0, 'SERVICIOS')"));
        // Three lines of 100.00 make one order of 300.00.
        Orden(101, kDiaReporte, 1, 1, 3, 7, "", {"100.00", "100.00", "100.00"});
        Orden(102, kDiaReporte, 2, 1, 3, 8, "C", {"50.00"});
        Orden(103, kDiaReporte, 1, 2, 0, 8, "P", {"120.50"});
        Orden(104, kDiaReporte, 2, 0, 0, 7, nullptr, {"79.50"});  // no direction, Null status
        Orden(105, kDiaReporte, 1, 7, 0, 7, "T", {"25.25"});       // a direction without its row
        Orden(107, kDiaReporte.addDays(1), 2, 1, 3, 7, "", {"10.00"});
        Orden(108, kDiaReporte.addDays(2), 3, 1, 9, 8, "", {"5.00"});  // a department without its row
        Orden(109, QDate(1998, 5, 5), 1, 1, 3, 7, "", {"1.00"});        // before 2000
        Orden(110, QDate(2000, 1, 1), 1, 1, 3, 7, "", {"2.00"});
        Orden(0, kDiaReporte, 1, 1, 3, 7, "", {"888.00"});              // folio 0: no order
    }
    void TearDown() override
    {
        gAlmacenUsuario = 0;
        PruebaReportes::TearDown();
    }

    void Orden(int folio, const QDate& fecha, int tipo, int direccion, int departamento, int proveedor, const char* estatus,
               const std::vector<const char*>& totales)
    {
        ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRA"),
                                        {{QStringLiteral("SMSC_FolioORC"), folio},
                                         {QStringLiteral("ORDC_FechaELAB"), QDateTime(fecha, QTime(10, 30))},
                                         {QStringLiteral("SMSC_Tipo1SolMA"), tipo},
                                         {QStringLiteral("DYD_ClaveDire"), direccion},
                                         {QStringLiteral("DYD_ClaveDepa"), departamento},
                                         {QStringLiteral("PRO_Clave"), proveedor},
                                         {QStringLiteral("ORDC_EstatusC"), estatus ? QVariant(QString::fromLatin1(estatus))
                                                                                   : QVariant(QMetaType(QMetaType::QString))}},
                                        relleno_));
        for (size_t i = 0; i < totales.size(); ++i) {
            const Moneda total = TextoAMoneda(QString::fromLatin1(totales[i]));
            ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_OrdenCOMPRAD"),
                                            {{QStringLiteral("SMSC_FolioORC"), folio},
                                             {QStringLiteral("ORDC_Renglon"), int(i) + 1},
                                             {QStringLiteral("PRD_Codigo"), QStringLiteral("P1")},
                                             {QStringLiteral("SMSD_Descripcion"), QStringLiteral("PAPEL BOND")},
                                             {QStringLiteral("ORDC_Cantidad"), QStringLiteral("2.5")},
                                             {QStringLiteral("ORDC_Importe"), Menos(total, TextoAMoneda(QStringLiteral("0.25"))).Texto()},
                                             {QStringLiteral("ORDC_Impuesto"), QStringLiteral("0.25")},
                                             {QStringLiteral("ORDC_Total"), total.Texto()}},
                                            relleno_));
        }
    }

    // The criteria of March 2026 with every type checked.
    static CriteriosReporteCompras Marzo()
    {
        CriteriosReporteCompras c;
        c.tipos = {false, true, true, true, true, true};
        c.fechas = {QDate(2026, 3, 1), QDate(2026, 3, 31)};
        return c;
    }


    int relleno_ = 3000;
};

TEST_P(ReportesOrdenesCompraBD, FiltroPorTiposEstatusLimitesDeFechaYLlaves)
{
    // The folios each filter selects, read through the orders-made statement (no status
    // condition) and the by-direction statement (non-cancelled, optionally one direction).
    const struct {
        const char* caso;
        std::array<bool, 6> tipos;
        QDate inicial, final_;
        int almacen, direccion;
        bool sinCanceladas;
        QList<int> folios;
    } casos[] = {
        {"all types, cancelled listed", {false, true, true, true, true, true}, QDate(2026, 3, 1), QDate(2026, 3, 31), 0, 0, false,
         {101, 102, 103, 104, 105, 107, 108}},
        {"urgent only, cancelled left out", {false, false, true}, QDate(2026, 3, 1), QDate(2026, 3, 31), 0, 0, true, {104, 107}},
        {"31/12/1999 is no start", {false, true}, QDate(1999, 12, 31), QDate(2026, 3, 10), 0, 0, true, {101, 103, 105, 109, 110}},
        {"01/01/2000 is a start", {false, true}, QDate(2000, 1, 1), QDate(2026, 3, 10), 0, 0, true, {101, 103, 105, 110}},
        {"an end before 2000 is no end", {false, true}, QDate(2000, 1, 2), QDate(1999, 12, 31), 0, 0, true, {101, 103, 105}},
        {"one warehouse: orders of requests for use there", {false, true, true, true, true, true}, QDate(2026, 3, 1),
         QDate(2026, 3, 31), 2, 0, false, {101}},
        {"one direction", {false, true, true, true, true, true}, QDate(2026, 3, 1), QDate(2026, 3, 31), 0, 1, true, {101, 107, 108}},
        {"reversed dates select nothing", {false, true, true, true, true, true}, QDate(2026, 3, 31), QDate(2026, 3, 1), 0, 0,
         false, {}},
    };
    // Order 101 drew on two requests for use in warehouse 2: it is still one order.
    for (int solicitud : {501, 502})
        ASSERT_TRUE(InsertaFilaDePrueba(*con, QStringLiteral("COM_SolicMaterialC"),
                                        {{QStringLiteral("SMSC_Consecutivo"), solicitud},
                                         {QStringLiteral("SMSC_FolioORC"), 101},
                                         {QStringLiteral("SMSC_ParaUsoEn"), 2}},
                                        relleno_));
    for (const auto& c : casos) {
        CriteriosReporteCompras k;
        k.tipos = c.tipos;
        k.fechas = {c.inicial, c.final_};
        k.almacen = c.almacen;
        k.direccion = c.direccion;
        const CondicionSQL s = c.sinCanceladas ? ConsultaOrdenesPorTipo(k, true) : ConsultaOrdenesRealizadas(k);
        const auto rs = con->Ejecuta(s.texto, s.valores);
        ASSERT_TRUE(rs) << c.caso;
        QList<int> folios;
        for (; !rs->EOF_(); rs->MoveNext()) {
            const int f = rs->Campo(QStringLiteral("SMSC_FolioORC")).toInt();
            if (folios.isEmpty() || folios.last() != f) folios << f;
        }
        std::sort(folios.begin(), folios.end());
        EXPECT_EQ(folios, c.folios) << c.caso;
    }
}

TEST_P(ReportesOrdenesCompraBD, OrdenesRealizadasCanceladasRecibidasYResumenPorTipo)
{
    ASSERT_EQ(ImprimeOrdenesRealizadas(con, Marzo()), FinReporteCompras::Impreso);
    const QStringList l = Cuerpo();
    const QString todo = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("101 10/Mar/2026 0007 PAPELERA DEL NORTE 300.00 Ord.\n"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("102 10/Mar/2026 0008 FERRETERIA SUR 50.00 Urg. Canc."))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("103 10/Mar/2026 0008 FERRETERIA SUR 120.50 Ord. P"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("108 12/Mar/2026 0008 FERRETERIA SUR 5.00 Cont."))) << Texto(l);
    EXPECT_FALSE(todo.contains(QStringLiteral("888.00")));
    EXPECT_TRUE(todo.contains(QStringLiteral("TOTAL GENERAL: 590.25 7"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("ACTIVAS : 540.25 6"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("CANCELADAS: 50.00 1"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("ORDINARIAS 3 445.75 0 .00 3 445.75"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("URGENTES 2 89.50 1 50.00 3 139.50"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("* TOTAL 6 540.25 1 50.00 7 590.25"))) << Texto(l);
    EXPECT_TRUE(todo.endsWith(QStringLiteral("* Sit. Nada = Activa\nCanc.= Cancelada"))) << Texto(l);

    // One type without cancelled orders: no active and cancelled lines, no "* TOTAL".
    CriteriosReporteCompras ordinarias = Marzo();
    ordinarias.tipos = {false, true};
    ASSERT_EQ(ImprimeOrdenesRealizadas(con, ordinarias), FinReporteCompras::Impreso);
    const QString una = Cuerpo().join(QLatin1Char('\n'));
    EXPECT_TRUE(una.contains(QStringLiteral("TOTAL GENERAL: 445.75 3"))) << una.toStdString();
    EXPECT_FALSE(una.contains(QStringLiteral("ACTIVAS :")));
    EXPECT_FALSE(una.contains(QStringLiteral("* TOTAL")));
    EXPECT_TRUE(una.contains(QStringLiteral("ORDINARIAS 3 445.75 0 .00 3 445.75"))) << una.toStdString();

    // A warehouse the user may not touch: its message, nothing printed.
    gAlmacenUsuario = 3;
    dialogos.Limpia();
    CriteriosReporteCompras almacen = Marzo();
    almacen.almacen = 2;
    EXPECT_EQ(ImprimeOrdenesRealizadas(con, almacen), FinReporteCompras::Rehusado);
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral(
                                     "El usuario no esta autorizado para modificar, consultar o procesar documentos en este almacén")});
    EXPECT_FALSE(HayDocumento());
}

// A month of a municipality: amounts and totals wider than the report's pictures print whole.
TEST_P(ReportesOrdenesCompraBD, LasCifrasGrandesSeImprimenEnteras)
{
    const struct {
        const char* importe;
        std::vector<const char*> lineas;
    } casos[] = {
        {"68432500.00",
         {"111 10/Mar/2026 0007 PAPELERA DEL NORTE 68,432,500.00 Ord.", "TOTAL GENERAL: 68,433,090.25 8",
          "ACTIVAS : 68,433,040.25 7", "ORDINARIAS 4 68,432,945.75 0 .00 4 68,432,945.75",
          "* TOTAL 7 68,433,040.25 1 50.00 8 68,433,090.25"}},
        {"1234567890.12",
         {"111 10/Mar/2026 0007 PAPELERA DEL NORTE 1,234,567,890.12 Ord.", "TOTAL GENERAL: 1,234,568,480.37 8",
          "ACTIVAS : 1,234,568,430.37 7"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.importe);
        Inserta(QStringLiteral("DELETE FROM COM_OrdenCOMPRAD WHERE SMSC_FolioORC = 111;"
                               "DELETE FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = 111"));
        Orden(111, kDiaReporte, 1, 1, 3, 7, "", {c.importe});
        ASSERT_EQ(ImprimeOrdenesRealizadas(con, Marzo()), FinReporteCompras::Impreso);
        const QStringList l = Cuerpo();
        const QString todo = l.join(QLatin1Char('\n'));
        for (const char* linea : c.lineas)
            EXPECT_TRUE(todo.contains(QString::fromLatin1(linea))) << linea << "\n" << Texto(l);
        EXPECT_FALSE(todo.contains(QLatin1Char('%'))) << Texto(l);
    }
}

// Ten lines at the column's largest amount: the order's amount and every total and share it
// enters do not fit the money type. They print blank (never wrapped round or short of the
// order), the user is told once, and the orders and groups it does not enter print as ever.
TEST_P(ReportesOrdenesCompraBD, UnaSumaQueNoCabeSeDejaEnBlancoYSeAvisaUnaVez)
{
    Orden(111, kDiaReporte, 1, 1, 3, 7, "", std::vector<const char*>(10, "99999999999999.9999"));
    const struct {
        const char* reporte;
        std::function<FinReporteCompras()> imprime;
        std::vector<const char*> presentes;
    } casos[] = {
        {"orders made",
         [this] { return ImprimeOrdenesRealizadas(con, Marzo()); },
         {"101 10/Mar/2026 0007 PAPELERA DEL NORTE 300.00 Ord.", "111 10/Mar/2026 0007 PAPELERA DEL NORTE Ord.\n",
          "TOTAL GENERAL: 8\n", "ACTIVAS : 7\n", "CANCELADAS: 50.00 1", "URGENTES 2 89.50 1 50.00 3 139.50",
          "ORDINARIAS 4 0 .00 4\n", "* TOTAL 7 1 50.00 8\n"}},
        {"by type",
         [this] {
             CriteriosReporteCompras c = Marzo();
             c.tipos = {false, true};
             return ImprimeOrdenesPorTipo(con, c);
         },
         {"101 10/Mar/2026 0007 PAPELERA DEL NORTE Obras Publicas 300.00\n",
          "111 10/Mar/2026 0007 PAPELERA DEL NORTE Obras Publicas\n", "ORDINARIAS 4\n", "TOTAL GENERAL: 4\n"}},
        {"by department, without the product detail",
         [this] {
             CriteriosReporteCompras c = Marzo();
             c.conDireccion = true;
             c.direccion = 1;
             c.deptoInicial = 0;
             c.deptoFinal = 99;
             return SinDetalleProducto(con, c);
         },
         {"101 10/Mar/2026 PAPELERA DEL NORTE 300.00\n", "111 10/Mar/2026 PAPELERA DEL NORTE\n", "Total GENERAL 4\n"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.reporte);
        dialogos.Limpia();
        ASSERT_EQ(c.imprime(), FinReporteCompras::Impreso);
        const QStringList l = Cuerpo();
        const QString todo = l.join(QLatin1Char('\n')) + QLatin1Char('\n');
        for (const char* linea : c.presentes)
            EXPECT_TRUE(todo.contains(QString::fromLatin1(linea))) << linea << "\n" << Texto(l);
        EXPECT_EQ(dialogos.Textos(), QStringList{textos_importes::kTotalExcedido});
    }
}

TEST_P(ReportesOrdenesCompraBD, PorTipoLasPartesSonDelTotalDelPeriodo)
{
    // Only ordinary orders: their share is of all non-cancelled orders of the period (540.25).
    CriteriosReporteCompras c = Marzo();
    c.tipos = {false, true};
    c.saltoHoja = true;
    ASSERT_EQ(ImprimeOrdenesPorTipo(con, c), FinReporteCompras::Impreso);
    const QStringList l = Cuerpo();
    const QString todo = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("101 10/Mar/2026 0007 PAPELERA DEL NORTE Obras Publicas 300.00"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("103 10/Mar/2026 0008 FERRETERIA SUR SERVICIOS 120.50"))) << Texto(l);
    // A direction without its row leaves the column blank.
    EXPECT_TRUE(todo.contains(QStringLiteral("105 10/Mar/2026 0007 PAPELERA DEL NORTE 25.25"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("ORDINARIAS 3 445.75 82.51"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("TOTAL GENERAL: 3 445.75 82.51"))) << Texto(l);

    // Every type, a page per type with the box ticked.
    c.tipos = {false, true, true, true, true, true};
    ASSERT_EQ(ImprimeOrdenesPorTipo(con, c), FinReporteCompras::Impreso);
    const QStringList paginas = Paginas();
    ASSERT_EQ(paginas.size(), 3) << Texto(paginas);
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("URGENTES 2 89.50 16.57"))) << Texto(paginas);
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("TOTAL GENERAL: 6 540.25 100.00"))) << Texto(paginas);
}

TEST_P(ReportesOrdenesCompraBD, PorDireccionYTipoUnaPaginaPorDireccion)
{
    CriteriosReporteCompras c = Marzo();
    ASSERT_EQ(ImprimeOrdenesPorDireccionYTipo(con, c), FinReporteCompras::Impreso);
    QStringList paginas = Paginas();
    // Directions 0, 1, 2 and 7: a page each, key 0 first.
    ASSERT_EQ(paginas.size(), 4) << Texto(paginas);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("DIRECCION :0 * NO EXISTE DIRECCION :0\nURGENTES\n104 10/Mar/2026 0007 "
                                                   "PAPELERA DEL NORTE 79.50")))
        << Texto(paginas);
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("DIRECCION :1 OBRAS PUBLICAS\nORDINARIAS"))) << Texto(paginas);
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("ORDINARIAS 1 300.00 55.53"))) << Texto(paginas);
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Obras Publicas 3 315.00 58.31"))) << Texto(paginas);
    EXPECT_TRUE(paginas[3].contains(QStringLiteral("DIRECCION :7 * NO EXISTE DIRECCION :7"))) << Texto(paginas);
    EXPECT_TRUE(paginas[3].contains(QStringLiteral("TOTAL GENERAL: 6 540.25 100.00"))) << Texto(paginas);

    // With the box ticked each type starts a page, a new direction's first type on one page
    // only: five pages and none empty.
    c.saltoHoja = true;
    ASSERT_EQ(ImprimeOrdenesPorDireccionYTipo(con, c), FinReporteCompras::Impreso);
    paginas = Paginas();
    ASSERT_EQ(paginas.size(), 6) << Texto(paginas);
    for (const QString& p : paginas) EXPECT_TRUE(p.contains(QStringLiteral("DIRECCION :"))) << p.toStdString();

    // One direction: no direction subtotal, shares still of the whole period.
    c.saltoHoja = false;
    c.direccion = 1;
    ASSERT_EQ(ImprimeOrdenesPorDireccionYTipo(con, c), FinReporteCompras::Impreso);
    const QString una = Cuerpo().join(QLatin1Char('\n'));
    EXPECT_FALSE(una.contains(QStringLiteral("Obras Publicas 3"))) << una.toStdString();
    EXPECT_TRUE(una.contains(QStringLiteral("TOTAL GENERAL: 3 315.00 58.31"))) << una.toStdString();
}

TEST_P(ReportesOrdenesCompraBD, GlobalUnaLineaPorDireccionYTipo)
{
    ASSERT_EQ(ImprimeGlobalPorDireccion(con, Marzo()), FinReporteCompras::Impreso);
    const QStringList l = Cuerpo();
    const QString todo = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("ORDINARIAS\n1 Obras Publicas 1 300.00\n2 SERVICIOS 1 120.50\n"
                                             "7 NO EXISTE 7 1 25.25\n------ ------------\nORDINARIAS 3 445.75 82.51")))
        << Texto(l);
    // Orders without direction have their own line, first in their type.
    EXPECT_TRUE(todo.contains(QStringLiteral("URGENTES\nNO EXISTE 0 1 79.50\n1 Obras Publicas 1 10.00"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("TOTAL GENERAL: 6 540.25 100.00"))) << Texto(l);
}

TEST_P(ReportesOrdenesCompraBD, PorDepartamentoConYSinDetalle)
{
    CriteriosReporteCompras c = Marzo();
    c.tipos = {};
    c.conDireccion = true;
    c.direccion = 1;
    c.nombreDireccion = QStringLiteral("Obras Publicas");
    ASSERT_EQ(ImprimeOrdenesPorDepartamento(con, c), FinReporteCompras::Impreso);
    QStringList l = LineasPdf();
    QString todo = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral("DIRECCION : 1 - Obras Publicas"))) << Texto(l);
    EXPECT_TRUE(todo.contains(QStringLiteral("DEPARTAMENTO :3 BACHEO\n"
                                             "101 10/Mar/2026 PAPELERA DEL NORTE PAPEL BOND 2.500 99.75 .25 100.00\n"
                                             "101 10/Mar/2026 PAPELERA DEL NORTE PAPEL BOND 2.500 99.75 .25 100.00\n"
                                             "101 10/Mar/2026 PAPELERA DEL NORTE PAPEL BOND 2.500 99.75 .25 100.00\n"
                                             "107 11/Mar/2026 PAPELERA DEL NORTE PAPEL BOND 2.500 9.75 .25 10.00\n"
                                             "---------- --------- ------------\n"
                                             "Total DEPARTAMENTO 2 309.00 1.00 310.00\n"
                                             "DEPARTAMENTO :9 * NO EXISTE C.C :9")))
        << Texto(l);
    EXPECT_TRUE(todo.endsWith(QStringLiteral("Total GENERAL 3 313.75 1.25 315.00"))) << Texto(l);

    // Without products, a page per department: the general total on a page of its own.
    c.saltoHoja = true;
    ASSERT_EQ(SinDetalleProducto(con, c), FinReporteCompras::Impreso);
    const QStringList paginas = Paginas();
    ASSERT_EQ(paginas.size(), 3) << Texto(paginas);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("101 10/Mar/2026 PAPELERA DEL NORTE 300.00\n"
                                                   "107 11/Mar/2026 PAPELERA DEL NORTE 10.00\n------------\n"
                                                   "Total DEPARTAMENTO 2 310.00")))
        << Texto(paginas);
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("Total GENERAL 3 315.00"))) << Texto(paginas);

    // A department range of 5 to 20 leaves department 3 out.
    c.sinDetalle = true;
    c.deptoInicial = 5;
    c.deptoFinal = 20;
    c.saltoHoja = false;
    ASSERT_EQ(ImprimeOrdenesPorDepartamento(con, c), FinReporteCompras::Impreso);
    todo = LineasPdf().join(QLatin1Char('\n'));
    EXPECT_FALSE(todo.contains(QStringLiteral("DEPARTAMENTO :3"))) << todo.toStdString();
    EXPECT_TRUE(todo.contains(QStringLiteral("Total GENERAL 1 5.00"))) << todo.toStdString();

    // No direction: the field's message before any statement.
    dialogos.Limpia();
    c.conDireccion = false;
    EXPECT_EQ(ImprimeOrdenesPorDepartamento(con, c), FinReporteCompras::Rehusado);
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::textos::kDireccionRequerida});
    EXPECT_FALSE(HayDocumento());
}

TEST_P(ReportesOrdenesCompraBD, SinOrdenesOFallaNoDejanDocumento)
{
    bool marca = false;
    CriteriosReporteCompras c = Marzo();
    c.marcaMensaje = &marca;
    c.fechas = {QDate(2026, 3, 31), QDate(2026, 3, 1)};
    using Imprime = FinReporteCompras (*)(const ConexionRef&, const CriteriosReporteCompras&);
    for (Imprime imprime : {Imprime(ImprimeOrdenesRealizadas), Imprime(ImprimeOrdenesPorTipo),
                            Imprime(ImprimeOrdenesPorDireccionYTipo), Imprime(ImprimeGlobalPorDireccion)}) {
        dialogos.Limpia();
        marca = false;
        EXPECT_EQ(imprime(con, c), FinReporteCompras::SinDatos);
        EXPECT_EQ(dialogos.Textos(), QStringList{compras::textos::kSinOrdenes});
        EXPECT_TRUE(marca);
        EXPECT_FALSE(HayDocumento());
    }
    // A failing statement: the error handler speaks, no job is left open.
    Inserta(QStringLiteral("ALTER TABLE COM_OrdenCOMPRAD RENAME TO COM_OrdenCOMPRADAparte"));
    dialogos.Limpia();
    EXPECT_EQ(ImprimeOrdenesRealizadas(con, Marzo()), FinReporteCompras::Falla);
    EXPECT_FALSE(dialogos.mostrados.empty());
    EXPECT_EQ(dialogos.Cuenta(compras::textos::kSinOrdenes), 0);
    EXPECT_FALSE(gImpresora.EnDocumento());
    EXPECT_FALSE(HayDocumento());
    Inserta(QStringLiteral("ALTER TABLE COM_OrdenCOMPRADAparte RENAME TO COM_OrdenCOMPRAD"));
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(ReportesOrdenesCompraBD);
