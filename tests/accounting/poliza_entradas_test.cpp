// The daily receipts journal entry: the lines CON_SP_PolizaEntradas gives, the open orders the
// settlement finds, the full and partial payments of the orders behind the day's receipts with
// their ledger rows and committed budget, and a day as one unit.
#include <gtest/gtest.h>

#include "accountinglink/contexto_sesion.h"
#include "base_poliza_entradas.h"
#include "accounting/corrida_polizas_sesion.h"
#include "accounting/liquidacion_entradas.h"
#include "accounting/poliza_entradas.h"
#include "core/sesion.h"
#include "purchasing/acciones_orden_seguimiento.h"
#include "requests/contexto_abierto.h"
#include "requests/reglas_renglones.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {


TEST_P(PolizaEntradas, LineasDeLasEntradasDelDia)
{
    // Day 1: a receipt of two products in warehouse 1, another of warehouse 2 from another
    // supplier; a captured, a cancelled, an already posted receipt and one of day 2.
    Entrada(1, 1, 0);
    LineaEntrada(1, 0, "100.10", "116.12");
    LineaEntrada(1, 1, "50.00", "58.00", "P 02", 2);
    Entrada(2, 1, 0, 2);
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaCompra SET PRO_Clave = 8 WHERE CEC_Folio = 2"));
    LineaEntrada(2, 0, "10.00", "11.60");
    for (const auto& [folio, estatus] : {std::pair{3, ""}, std::pair{4, "B"}, std::pair{5, "A"}}) {
        Entrada(folio, 1, 0, 1, estatus);
        LineaEntrada(folio, 0, "900", "1044");
    }
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaCompra SET CEC_PolizaGenerada = 1 WHERE CEC_Folio = 5"));
    Entrada(6, 2, 0);
    LineaEntrada(6, 0, "7", "8.12");
    struct Caso {
        int separar, porAlmacen, primero, ultimo;
        QStringList lineas;
    };
    const std::vector<Caso> casos = {
        {0, 0, 1, 3200, {"127.72|1151 01|C", "58.00|1151 02|C", "174.12|2101 01 007|A", "11.60|2101 01 008|A"}},
        {1, 0, 1, 3200,
         {"110.10|1151 01|C", "50.00|1151 02|C", "25.62|1190 01|C", "174.12|2101 01 007|A", "11.60|2101 01 008|A"}},
        {0, 1, 1, 3200, {"174.12|1150 01|C", "11.60|1150 02|C", "174.12|2101 01 007|A", "11.60|2101 01 008|A"}},
        {1, 1, 2, 2, {"10.00|1150 02|C", "1.60|1190 01|C", "11.60|2101 01 008|A"}},
        {0, 0, 3, 3, {}},
    };
    for (const Caso& c : casos) {
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa_Parametros SET PAR_SepararIVA = ?, PAR_CuentaAlmacenDeProductos = ?"),
                {c.separar, c.porAlmacen});
        EXPECT_EQ(Lineas(1, c.primero, c.ultimo), c.lineas) << c.separar << c.porAlmacen << c.primero;
    }
    EXPECT_EQ(Lineas(2), (QStringList{"8.12|1151 01|C", "8.12|2101 01 007|A"}));
}

TEST_P(PolizaEntradas, OrdenesAbiertas)
{
    Orden(101, QStringLiteral("01 02 03"), "862.07", "137.93", "1000.00");
    // A second line, and two paid marks: a cancelled "T" and a live "P".
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Cuenta, "
                           "ORDC_Total) VALUES (101, 2, 'P 02', '5101 01 001', 0.01)"));
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Total) "
                           "VALUES (101, 1, 'T', 1000.01), (101, 2, 'C', 1000.01), (101, 3, 'P', 1000.01)"));
    Orden(102, QStringLiteral("01 02 03"), "10", "0", "10", true, "C");
    Orden(103, QStringLiteral("01 02 03"), "10", "0", "10");
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Total) "
                           "VALUES (103, 1, 'P', 10), (103, 2, 'T', 10)"));
    Orden(104, QStringLiteral("01 02 03"), "20", "0", "20");
    QHash<int32_t, OrdenAbierta> abiertas;
    ASSERT_TRUE(LeeOrdenesAbiertas(*con, {0, 101, 102, 103, 104, 104, 999}, abiertas));
    EXPECT_EQ(abiertas.size(), 2);
    ASSERT_TRUE(abiertas.contains(101));
    EXPECT_EQ(abiertas[101].total.Texto(), QStringLiteral("1000.0100"));
    EXPECT_EQ(abiertas[101].proveedor, QStringLiteral("PAPELERA DEL NORTE"));
    EXPECT_EQ(abiertas[104].total.Texto(), QStringLiteral("20.0000"));
    EXPECT_EQ(textos_polizas::Descomprometiendo(101), QStringLiteral("Descomprometiendo O.C.:101"));
}

// An order whose lines sum past the column a paid mark stores (two lines), or past the money type
// (ten, which the plain reading took for 0.00): the open orders are not read, the amount message
// is on the connection and the day's payment marks nothing.
TEST_P(PolizaEntradas, UnaOrdenCuyoTotalNoCabeNoSePagaConOtroImporte)
{
    Orden(101, QStringLiteral("01 02 03"), "10", "0", "10");
    PolizaDelDia poliza;
    poliza.dia = kDiaEntradas;
    poliza.numero = 12;
    poliza.tipo = QStringLiteral("D");
    for (const int lineas : {2, 10}) {
        Ejecuta(QStringLiteral("DELETE FROM COM_OrdenCOMPRAD WHERE SMSC_FolioORC = 101 AND ORDC_Renglon > 1"));
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET ORDC_Total = '99999999999999.9999' WHERE SMSC_FolioORC = 101"));
        for (int renglon = 2; renglon <= lineas; ++renglon)
            Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Cuenta, "
                                   "ORDC_Total) VALUES (101, ?, 'P 01', ?, '99999999999999.9999')"),
                    {renglon, kCuentaEntradas});
        QHash<int32_t, OrdenAbierta> abiertas;
        EXPECT_FALSE(LeeOrdenesAbiertas(*con, {101}, abiertas)) << lineas;
        ASSERT_FALSE(con->Errors().isEmpty()) << lineas;
        EXPECT_EQ(con->Errors().first().descripcion, solicitudes::textos::kImporteExcedido);
        EXPECT_FALSE(PagaOrdenesAbiertas(ContextoSesion(), *con, {101}, poliza)) << lineas;
        EXPECT_TRUE(Marcas(101).isEmpty()) << Marcas(101).join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(con->EnTransaccion());
    }
}

TEST_P(PolizaEntradas, LiquidaLasOrdenesDeLasEntradasDelDia)
{
    struct Caso {
        const char* nombre;
        int separar;  // PAR_SepararIVA; the order is committed before tax with it
        const char* cc;
        const char* importe;
        const char* impuesto;
        const char* total;
        std::vector<std::pair<const char*, const char*>> entradas;  // subtotal, total: one receipt a day
        bool marcasPrevias;  // a partial mark, then a cancelled one
        QStringList marcas;  // status|total after the run
        const char* comprometido;
        QStringList ejercido;
    };
    const std::vector<Caso> casos = {
        {"dentro de un peso", 0, "01 02 03", "862.07", "137.93", "1000.00", {{"861.21", "999.00"}}, false,
         {"T|1000.00"}, "0.00", {"1000.00"}},
        {"un centavo fuera", 0, "01 02 04", "862.07", "137.93", "1000.00", {{"861.20", "998.99"}}, false,
         {"P|1000.00"}, "1.01", {"998.99"}},
        {"sin impuesto", 1, "01 02 05", "862.07", "137.93", "1000.00", {{"861.21", "998.99"}}, false,
         {"P|1000.00"}, "0.86", {"861.21"}},
        // Each receipt is compared with the whole order: 900.00 received never pays it.
        {"dos parciales", 0, "01 02 06", "862.07", "137.93", "1000.00", {{"344.83", "400.00"}, {"431.03", "500.00"}},
         false, {"P|1000.00", "P|1000.00"}, "100.00", {"400.00", "500.00"}},
        // Several marks do not multiply the total; a partial mark leaves the order open.
        {"con marcas", 0, "01 02 07", "862.07", "137.93", "1000.00", {{"861.64", "999.50"}}, true,
         {"P|1000.00", "C|1000.00", "T|1000.00"}, "0.00", {"1000.00"}},
    };
    int dia = 1, folio = 200;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa_Parametros SET PAR_SepararIVA = ?"), {c.separar});
        ++folio;
        Orden(folio, QString::fromLatin1(c.cc), c.importe, c.impuesto, c.total, c.separar == 0);
        if (c.marcasPrevias)
            Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, "
                                   "PAG_Total) VALUES (?, 1, 'P', 1000), (?, 2, 'C', 1000)"),
                    {folio, folio});
        const int primero = dia;
        for (const auto& [subtotal, total] : c.entradas) {
            Entrada(folio * 10 + dia - primero, dia, folio);
            LineaEntrada(folio * 10 + dia - primero, 0, subtotal, total);
            ++dia;
        }
        const auto r = Corre(primero, dia - 1);
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(r.polizas, int(c.entradas.size()));
        QStringList marcas;
        for (const QString& m : Marcas(folio)) marcas << m.section(QLatin1Char('|'), 0, 1);
        EXPECT_EQ(marcas, c.marcas);
        EXPECT_EQ(Comprometido(QString::fromLatin1(c.cc)),
                  (QStringList{QString::fromLatin1(c.comprometido), QStringLiteral("202603|") + c.comprometido}));
        QStringList ejercido;
        for (const QString& e : Ejercido(folio)) ejercido << e.section(QLatin1Char('|'), 2, 2);
        EXPECT_EQ(ejercido, c.ejercido);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaCompra WHERE COC_Folio = ? AND "
                                       "CEC_PolizaGenerada = 1"),
                        {folio})
                      .toInt(),
                  int(c.entradas.size()));
        // The ledger rows of a payment: the line's cost centre and item, the day's entry (10 was
        // taken by an earlier case), the trimmed supplier and the day posted.
        if (folio == 202) {
            EXPECT_EQ(Ejercido(202), QStringList{"01 02 04|211|998.99|11|PAPELERA DEL NORTE|07/04/2026"});
        }
        ComprometidoComoRegeneracion(c.nombre);
    }
    // Each day's entry carries the receipts' lines.
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(DISTINCT PFEC) FROM [Polizas Diario]")).toInt(), dia - 1);
}

TEST_P(PolizaEntradas, UnaParcialYUnaTotalDelMismoDiaNoLiberanDosVecesLaParte)
{
    // 400.00 received in part, then the rest of the order within a peso, both on day 1: the
    // payment in full releases and exercises only the 600.00 still committed.
    Orden(401, QStringLiteral("01 02 08"), "862.07", "137.93", "1000.00");
    Entrada(4011, 1, 401);
    LineaEntrada(4011, 0, "344.83", "400.00");
    Entrada(4012, 1, 401);
    LineaEntrada(4012, 0, "861.64", "999.50");
    const auto r = Corre(1, 1);
    ASSERT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join(QLatin1Char('\n')).toStdString();
    QStringList marcas;
    for (const QString& m : Marcas(401)) marcas << m.section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(marcas, (QStringList{"P", "T"}));
    EXPECT_EQ(Comprometido(QStringLiteral("01 02 08")), (QStringList{"0.00", "202603|0.00"}));
    QStringList ejercido;
    for (const QString& e : Ejercido(401)) ejercido << e.section(QLatin1Char('|'), 2, 2);
    EXPECT_EQ(ejercido, (QStringList{"400.00", "600.00"}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_CuerpoEntradaCompra WHERE COC_Folio = 401 AND "
                                   "CEC_PolizaGenerada = 1"))
                  .toInt(),
              2);
    ComprometidoComoRegeneracion("mismo dia");
}

TEST_P(PolizaEntradas, DeshacerLasParcialesDeUnDiaNoComprometeDosVecesSusEntradas)
{
    // Two receipts of one order liquidated in part on one day leave two partial marks. Each
    // records its receipt, so undoing the newest commits its 200.00 back, then the other 300.00.
    // Marks that record none (written before receipts were recorded) keep sharing the day's
    // 500.00: it comes back once, with the last of them, never once per mark.
    struct Caso {
        int folio;
        const char* cc;
        bool conEntrada;
        std::vector<const char*> tras;
    };
    const std::vector<Caso> casos = {{402, "01 02 09", true, {"700.00", "1000.00"}},
                                     {403, "01 02 10", false, {"500.00", "1000.00"}}};
    int dia = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.folio);
        ++dia;
        OrdenConDosEntradas(c.folio, QString::fromLatin1(c.cc), dia, "258.62", "300.00", "172.41", "200.00");
        const auto r = Corre(dia, dia);
        ASSERT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(Marcas(c.folio).size(), 2);
        ASSERT_EQ(Comprometido(QString::fromLatin1(c.cc)), (QStringList{"500.00", "202603|500.00"}));
        EXPECT_EQ(Filas(QStringLiteral("SELECT PAG_ForClaveEntrada, PAG_FolioEntrada FROM COM_OrdenCompraPagada WHERE "
                                       "PAG_FolioOC = %1 ORDER BY PAG_Consecutivo")
                            .arg(c.folio)),
                  (QStringList{QStringLiteral("3|%1").arg(c.folio * 10 + 1), QStringLiteral("3|%1").arg(c.folio * 10 + 2)}));
        if (!c.conEntrada)
            Ejecuta(QStringLiteral("UPDATE COM_OrdenCompraPagada SET PAG_ForClaveEntrada = NULL, PAG_FolioEntrada = NULL "
                                   "WHERE PAG_FolioOC = ?"),
                    {c.folio});
        const compras::seguimiento::PolizaPago poliza = PolizaDePago(c.folio, QStringLiteral(" AND PAG_Estatus = 'P'"));
        // While the day's entry stands its marks stay; cancelled in the accounting product, they may go.
        EXPECT_EQ(compras::seguimiento::CancelaPagoOC(pruebas::ContextoAbierto(), *con, c.folio, Moneda::DeDiezmilesimos(10000000), poliza),
                  compras::seguimiento::FinAccionOC::EnPoliza);
        ASSERT_EQ(Marcas(c.folio).size(), 2);
        EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario]"));
        for (const char* tras : c.tras) {
            SCOPED_TRACE(tras);
            ASSERT_EQ(compras::seguimiento::CancelaPagoOC(pruebas::ContextoAbierto(), *con, c.folio, Moneda::DeDiezmilesimos(10000000), poliza),
                      compras::seguimiento::FinAccionOC::Hecha);
            EXPECT_EQ(Comprometido(QString::fromLatin1(c.cc)), (QStringList{tras, QStringLiteral("202603|") + tras}));
            ComprometidoComoRegeneracion(tras);
        }
        EXPECT_TRUE(Marcas(c.folio).isEmpty());
    }
}

TEST_P(PolizaEntradas, DeshacerUnaParcialYUnaTotalDelMismoDiaDevuelveLoQueCadaUnaTomo)
{
    // One run marks each order 'P' with a receipt of 400.00 and 'T' with one of 999.50. Undoing
    // either mark first commits back what that mark took: the payment in full 600.00, the part
    // 400.00.
    struct Caso {
        int folio;
        const char* cc;
        QChar primera;  // the mark undone first
        std::vector<const char*> tras;
    };
    const std::vector<Caso> casos = {{401, "01 02 08", QLatin1Char('T'), {"600.00", "1000.00"}},
                                     {404, "01 02 11", QLatin1Char('P'), {"400.00", "1000.00"}}};
    int dia = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.folio);
        ++dia;
        OrdenConDosEntradas(c.folio, QString::fromLatin1(c.cc), dia, "344.83", "400.00", "861.64", "999.50");
        const auto r = Corre(dia, dia);
        ASSERT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join(QLatin1Char('\n')).toStdString();
        QStringList marcas;
        for (const QString& m : Marcas(c.folio)) marcas << m.section(QLatin1Char('|'), 0, 0);
        ASSERT_EQ(marcas, (QStringList{"P", "T"}));
        ASSERT_EQ(Comprometido(QString::fromLatin1(c.cc)), (QStringList{"0.00", "202603|0.00"}));
        const compras::seguimiento::PolizaPago poliza = PolizaDePago(c.folio);
        // The day's entry cancelled in the accounting product: its marks may go.
        EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario]"));
        const QChar orden[] = {c.primera, c.primera == QLatin1Char('T') ? QLatin1Char('P') : QLatin1Char('T')};
        for (size_t i = 0; i < c.tras.size(); ++i) {
            SCOPED_TRACE(c.tras[i]);
            ASSERT_EQ(compras::seguimiento::CancelaPagoOC(pruebas::ContextoAbierto(), *con, c.folio, Moneda::DeDiezmilesimos(10000000), poliza,
                                                          std::nullopt, orden[i]),
                      compras::seguimiento::FinAccionOC::Hecha);
            EXPECT_EQ(Comprometido(QString::fromLatin1(c.cc)), (QStringList{c.tras[i], QStringLiteral("202603|") + c.tras[i]}));
            ComprometidoComoRegeneracion(c.tras[i]);
        }
        // No row of either mark is left: the order is open and can be cancelled again.
        EXPECT_TRUE(Marcas(c.folio).isEmpty());
    }
}

TEST_P(PolizaEntradas, DeshacerLasMarcasEnCualquierOrdenNoComprometeMasQueLaOrden)
{
    // An order of 1,000.00: day 1 liquidates a receipt of 300.00 in part under a mark written
    // before marks recorded their receipt; day 2 one of 200.00 in part and then pays the order in
    // full (the 500.00 still committed). Each undo commits back what its mark took, in any order:
    // never more than the order.
    using compras::seguimiento::CancelaPagoOC;
    using compras::seguimiento::FinAccionOC;
    struct Caso {
        QChar orden[3];  // '1' day 1's partial mark, '2' day 2's, 'T' the payment in full
        std::vector<const char*> tras;
    };
    const std::vector<Caso> casos = {
        {{QLatin1Char('1'), QLatin1Char('2'), QLatin1Char('T')}, {"300.00", "500.00", "1000.00"}},
        {{QLatin1Char('2'), QLatin1Char('1'), QLatin1Char('T')}, {"200.00", "500.00", "1000.00"}},
        {{QLatin1Char('1'), QLatin1Char('T'), QLatin1Char('2')}, {"300.00", "800.00", "1000.00"}},
        {{QLatin1Char('2'), QLatin1Char('T'), QLatin1Char('1')}, {"200.00", "700.00", "1000.00"}},
        {{QLatin1Char('T'), QLatin1Char('1'), QLatin1Char('2')}, {"500.00", "800.00", "1000.00"}},
        {{QLatin1Char('T'), QLatin1Char('2'), QLatin1Char('1')}, {"500.00", "700.00", "1000.00"}},
    };
    int dia = 0;
    for (size_t i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        const int folio = 414 + int(i) * 10;
        const QString cc = QStringLiteral("01 03 %1").arg(i + 1, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(QString(c.orden, 3).toStdString());
        Orden(folio, cc, "862.07", "137.93", "1000.00");
        Entrada(folio * 10 + 1, ++dia, folio);
        LineaEntrada(folio * 10 + 1, 0, "258.62", "300.00");
        ASSERT_EQ(Corre(dia, dia).fin, ResultadoCorridaPolizas::Fin::Terminada);
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCompraPagada SET PAG_ForClaveEntrada = NULL, PAG_FolioEntrada = NULL "
                               "WHERE PAG_FolioOC = ?"),
                {folio});
        Entrada(folio * 10 + 2, ++dia, folio);
        LineaEntrada(folio * 10 + 2, 0, "172.41", "200.00");
        Entrada(folio * 10 + 3, dia, folio);
        LineaEntrada(folio * 10 + 3, 0, "861.64", "999.50");
        ASSERT_EQ(Corre(dia, dia).fin, ResultadoCorridaPolizas::Fin::Terminada)
            << dialogos.Textos().join(QLatin1Char('\n')).toStdString();
        QStringList marcas;
        for (const QString& m : Marcas(folio)) marcas << m.section(QLatin1Char('|'), 0, 1);
        ASSERT_EQ(marcas, (QStringList{"P|1000.00", "P|1000.00", "T|1000.00"}));
        ASSERT_EQ(Comprometido(cc), (QStringList{"0.00", "202603|0.00"}));
        const compras::seguimiento::PolizaPago primerDia = PolizaDePago(folio, QStringLiteral(" AND PAG_FolioEntrada IS NULL "
                                                                                              "AND PAG_Estatus = 'P'"));
        const compras::seguimiento::PolizaPago segundoDia = PolizaDePago(folio, QStringLiteral(" AND PAG_Estatus = 'T'"));
        // Both days' entries cancelled in the accounting product: their marks may go.
        EjecutaContable(QStringLiteral("DELETE FROM [Polizas Diario]"));
        for (size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(c.tras[k]);
            const QChar m = c.orden[k];
            ASSERT_EQ(CancelaPagoOC(pruebas::ContextoAbierto(), *con, folio, Moneda::DeDiezmilesimos(10000000),
                                    m == QLatin1Char('1') ? primerDia : segundoDia, std::nullopt,
                                    m == QLatin1Char('T') ? QLatin1Char('T') : QLatin1Char('P')),
                      FinAccionOC::Hecha);
            EXPECT_EQ(Comprometido(cc), (QStringList{c.tras[k], QStringLiteral("202603|") + c.tras[k]}));
            ComprometidoComoRegeneracion(c.tras[k]);
        }
        // The order is open again, no mark of it left.
        EXPECT_TRUE(Marcas(folio).isEmpty());
    }
}

TEST_P(PolizaEntradas, SinOrdenAbiertaSoloSeMarcaLaEntrada)
{
    Orden(301, QStringLiteral("01 02 03"), "100", "0", "100", true, "C");
    Orden(302, QStringLiteral("01 02 04"), "100", "0", "100");
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraPagada (PAG_FolioOC, PAG_Consecutivo, PAG_Estatus, PAG_Total) "
                           "VALUES (302, 1, 'T', 100)"));
    Orden(303, QStringLiteral("01 02 05"), "100", "0", "100");
    Entrada(1, 1, 301);
    LineaEntrada(1, 0, "50", "50");
    Entrada(2, 1, 302);
    LineaEntrada(2, 0, "50", "50");
    Entrada(3, 1, 0);
    LineaEntrada(3, 0, "50", "50");
    // Of the other warehouse: neither settled nor marked when warehouse 1 is posted.
    Entrada(4, 1, 303, 2);
    LineaEntrada(4, 0, "50", "50");
    const QStringList comprometido = TodoComprometido();
    const QStringList libro = Filas(QStringLiteral("SELECT * FROM COM_VDReporteSolicPago ORDER BY 1, 2, 3, 4"));
    const auto r = Corre(1, 1, 1);
    EXPECT_EQ(r.polizas, 1);
    EXPECT_EQ(Posteadas(), (QStringList{"1|1|3", "2|1|3", "3|1|3", "4|0|1"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT PAG_FolioOC, PAG_Estatus FROM COM_OrdenCompraPagada ORDER BY 1, PAG_Consecutivo")),
              QStringList{"302|T"});
    EXPECT_EQ(TodoComprometido(), comprometido);
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM COM_VDReporteSolicPago ORDER BY 1, 2, 3, 4")), libro);

    // Warehouse 2 afterwards: its receipt only. A run over the day again posts nothing twice.
    EXPECT_EQ(Corre(1, 1, 2).polizas, 1);
    EXPECT_EQ(Marcas(303).size(), 1);
    EXPECT_EQ(Corre(1, 1).polizas, 0);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_polizas::kSinInformacion});
    EXPECT_EQ(Posteadas(), (QStringList{"1|1|3", "2|1|3", "3|1|3", "4|1|3"}));
}

// A partial payment handed no assigned budget reads it on the accounting connection of the
// context it is handed: the mark, the ledger row of what the receipt brought and the commitment
// lowered by it, as the run writes them.
TEST_P(PolizaEntradas, UnaParcialSinAsignadoLoLeeEnLaContabilidadDelContexto)
{
    Orden(401, QStringLiteral("01 02 09"), "862.07", "137.93", "1000.00");
    Entrada(4010, 1, 401);
    LineaEntrada(4010, 0, "344.83", "400.00");
    ContextoSesion ctx;
    ctx.AbreContable();
    ASSERT_TRUE(con->BeginTrans());
    const bool ok = PagarOCParcial(ctx, *con, 401, TextoAMoneda(QStringLiteral("1000.00")),
                                   {11, QStringLiteral("D"), kDiaEntradas}, QStringLiteral("PAPELERA DEL NORTE"), {3, 4010});
    if (ok) ASSERT_TRUE(con->CommitTrans());
    else con->RollbackTrans();
    ASSERT_TRUE(ok) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(Marcas(401).size(), 1);
    EXPECT_EQ(Marcas(401).first().section(QLatin1Char('|'), 0, 1), QStringLiteral("P|1000.00"));
    EXPECT_EQ(Ejercido(401), QStringList{"01 02 09|211|400.00|11|PAPELERA DEL NORTE|06/04/2026"});
    EXPECT_EQ(Comprometido(QStringLiteral("01 02 09")), (QStringList{"600.00", "202603|600.00"}));
}

TEST_P(PolizaEntradas, EmpresaQueValidaSoloPorCuenta)
{
    Parametros().EMP_PttosValidarSoloCuenta = true;
    Orden(401, QStringLiteral("01 02 03"), "1000", "0", "1000");
    Entrada(1, 1, 401);
    LineaEntrada(1, 0, "250.25", "250.25");
    EXPECT_EQ(Corre(1, 1).polizas, 1);
    EXPECT_EQ(Comprometido(QString()), (QStringList{"749.75", "202603|749.75"}));
    EXPECT_EQ(Ejercido(401), QStringList{"|211|250.25|10|PAPELERA DEL NORTE|06/04/2026"});
    // The assigned budget is still the one of the line's cost centre.
    ContextoSesion ctx;
    ctx.AbreContable();
    const Moneda asignado = PresupuestoAutorizado(ctx.contable, kCuentaEntradas, QStringLiteral("01 02 03"), 0);
    EXPECT_GT(asignado, Moneda());
    EXPECT_EQ(Valor(QStringLiteral("SELECT QPC_Asignado FROM COM_VDReporteSolicPago WHERE SPA_Folio = 401 AND "
                                   "QPC_Liquidado <> 0"))
                  .toDouble(),
              asignado.ADoble());
    ComprometidoComoRegeneracion("solo cuenta");
}

TEST_P(PolizaEntradas, UnDiaCuyasMarcasFallanQuedaReclamadoYSeCompletaUnaVez)
{
    // Days 1 and 2 a partial receipt each; day 3 a partial one, then one that pays its order in
    // full, whose release fails after the day's entry is committed.
    for (int dia = 1; dia <= 3; ++dia) {
        Orden(500 + dia, QStringLiteral("01 02 03"), "100", "0", "100");
        Entrada(dia * 10, dia, 500 + dia);
        LineaEntrada(dia * 10, 0, "40", "40");
    }
    Orden(504, QStringLiteral("01 02 03"), "100", "0", "100");
    Entrada(31, 3, 504);
    LineaEntrada(31, 0, "100", "100");
    sql::RegistraProcedimiento(QStringLiteral("COM_DesComprometePresupuesto"), [](sql::LlamadaProcedimiento& p) {
        return p.Falla(50000, QStringLiteral("Falla de prueba"));
    });
    const auto estado = [this] {
        return TodoComprometido() + Posteadas() +
               Filas(QStringLiteral("SELECT PAG_FolioOC, PAG_Consecutivo, PAG_Estatus FROM COM_OrdenCompraPagada ORDER BY 1, 2")) +
               Filas(QStringLiteral("SELECT SPA_Folio, QPC_Liquidado FROM COM_VDReporteSolicPago ORDER BY 1, 2"), {1}) +
               QStringList{QString::number(RenglonesPoliza())};
    };
    const QStringList antes = estado();
    auto r = Corre(1, 3);
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
    EXPECT_EQ(r.polizas, 2);
    ASSERT_FALSE(dialogos.mostrados.empty());
    EXPECT_TRUE(dialogos.mostrados.back().texto.contains(QStringLiteral("Falla de prueba")))
        << dialogos.mostrados.back().texto.toStdString();
    // Day 3's receipts stay closed under the pending mark; its entry is in accounting.
    EXPECT_EQ(Posteadas(), (QStringList{"10|1|3", "20|1|3", "30|2|2", "31|2|2"}));
    EXPECT_EQ(Marcas(501).size(), 1);
    EXPECT_EQ(Marcas(502).size(), 1);
    EXPECT_TRUE(Marcas(503).isEmpty());
    EXPECT_EQ(Comprometido(QStringLiteral("01 02 03")), (QStringList{"320.00", "202603|320.00"}));
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(DISTINCT PNPOL) FROM [Polizas Diario]")).toInt(), 3);
    EXPECT_FALSE(gConexion->EnTransaccion());

    // Days 1 and 2 again: nothing to post, nothing changes.
    RegistraProcedimientosPresupuesto();
    const QStringList despues = estado();
    EXPECT_NE(despues, antes);
    EXPECT_EQ(Corre(1, 2).polizas, 0);
    EXPECT_EQ(estado(), despues);
    // Day 3 once it can: its entry's marks, no second entry.
    const auto r3 = Corre(3, 3);
    EXPECT_EQ(r3.polizas, 0);
    EXPECT_EQ(r3.completadas, 1);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(DISTINCT PNPOL) FROM [Polizas Diario]")).toInt(), 3);
    EXPECT_EQ(Posteadas(), (QStringList{"10|1|3", "20|1|3", "30|1|3", "31|1|3"}));
    EXPECT_EQ(Comprometido(QStringLiteral("01 02 03")), (QStringList{"180.00", "202603|180.00"}));
    ComprometidoComoRegeneracion("tras el fallo");
}

TEST_P(PolizaEntradas, OrdenPagadaEnOtraEstacionMientrasSeLiquida)
{
    // On SQLite the day's transaction holds the database: the other workstation would wait.
    if (!EsPostgres()) GTEST_SKIP() << "la otra estación espera al día completo en SQLite";
    Orden(601, QStringLiteral("01 02 03"), "1000", "0", "1000");
    Entrada(1, 1, 601);
    LineaEntrada(1, 0, "400", "400");
    const QStringList antes = TodoComprometido();
    // While the progress line shows the order, another workstation marks it paid in full.
    bool pagada = false;
    const AvanceDescompromiso avance = [&](const QString& texto) {
        if (pagada || texto != textos_polizas::Descomprometiendo(601)) return;
        pagada = true;
        sql::Conexion otra(base->Datos());
        ASSERT_TRUE(otra.Abre());
        EXPECT_EQ(compras::seguimiento::PagarOC(pruebas::ContextoAbierto(), otra, 601, QLatin1Char('T'), TextoAMoneda(QStringLiteral("1000")),
                                                {3, QStringLiteral("E"), QDate(2026, 4, 6)}, QStringLiteral("X")),
                  compras::seguimiento::FinAccionOC::Hecha);
        otra.Cierra();
    };
    dialogos.Limpia();
    const auto r = CorrePolizasDiariasDeSesion(*ClasePolizaEntradas(0, avance), Datos(1, 1));
    EXPECT_TRUE(pagada);
    // The entry was committed before the settlement: it stays, its receipt under the pending mark.
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
    EXPECT_GT(RenglonesPoliza(), 0);
    const int renglones = RenglonesPoliza();
    EXPECT_EQ(Marcas(601).size(), 1);
    EXPECT_EQ(Posteadas(), QStringList{"1|2|2"});
    // Its payment released the order once; the settlement left nothing of its own.
    EXPECT_EQ(Comprometido(QStringLiteral("01 02 03")), (QStringList{"0.00", "202603|0.00"}));
    EXPECT_NE(TodoComprometido(), antes);
    // Run again: the receipt is posted with that entry, the order paid already is left as it is.
    const auto otra = Corre(1, 1);
    EXPECT_EQ(otra.polizas, 0);
    EXPECT_EQ(otra.completadas, 1);
    EXPECT_EQ(RenglonesPoliza(), renglones);
    EXPECT_EQ(Posteadas(), QStringList{"1|1|3"});
    EXPECT_EQ(Marcas(601).size(), 1);
    EXPECT_EQ(Comprometido(QStringLiteral("01 02 03")), (QStringList{"0.00", "202603|0.00"}));
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(PolizaEntradas);
