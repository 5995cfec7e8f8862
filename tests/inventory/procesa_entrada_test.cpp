// Posting a purchase receipt to stock: the values of a received line, the balance, kardex,
// purchase, supplier and price rows it writes, a kardex rebuild that gives the same rows, and
// the postings that write nothing.

#include <atomic>
#include <thread>

#include "core/moneda_bd.h"
#include "inventory/base_proceso_entrada.h"
#include "inventory/kardex/regenera_kardex.h"
#include "inventory/receipts/entrada_compra.h"
#include "inventory/receipts/guarda_entrada.h"
#include "inventory/receipts/linea_recibida.h"

namespace provexa::pruebas {
namespace {

using namespace entradas;

Moneda M(const char* t) { return QuitaComasMoneda(QString::fromLatin1(t)); }

TEST(LineaRecibida, ValoresDeLaLinea)
{
    struct Caso {
        const char *q, *c, *D, *s, *E;
        const char *e, *d, *u, *L, *Eq;
    };
    const Caso casos[] = {
        {"10", "120", "50", "25", "500", "12.5", "5", "127.5", "1275", "125"},
        {"10", "120", "50", "25", "0", "0", "5", "115", "1150", "0"},         // no expenses: no division
        {"10", "120", "0", "25", "500", "12.5", "0", "132.5", "1325", "125"},  // no discount: no division
        {"0", "120", "50", "25", "500", "0", "0", "120", "0", "0"},           // no quantity: nothing divided
        {"3", "10", "1", "33.333", "100", "11.111", "0.3333", "20.778", "62.334", "33.33"},
        {"16", "1", "0", "100", "1", "0.063", "0", "1.063", "17.008", "1.01"},  // a half goes up
    };
    for (const Caso& c : casos) {
        const ValoresLinea v = CalculaValoresLinea(M(c.q), M(c.c), M(c.D), M(c.s), M(c.E));
        const QString caso = QStringLiteral("q=%1 D=%2 E=%3").arg(c.q, c.D, c.E);
        EXPECT_EQ(v.e, M(c.e)) << caso.toStdString() << " e " << v.e.Texto().toStdString();
        EXPECT_EQ(v.d, M(c.d)) << caso.toStdString() << " d " << v.d.Texto().toStdString();
        EXPECT_EQ(v.u, M(c.u)) << caso.toStdString() << " u " << v.u.Texto().toStdString();
        EXPECT_EQ(v.L, M(c.L)) << caso.toStdString() << " L " << v.L.Texto().toStdString();
        EXPECT_EQ(v.Eq, M(c.Eq)) << caso.toStdString() << " Eq " << v.Eq.Texto().toStdString();
    }
}

TEST(LineaRecibida, ValoresFueraDelTipoNoSeTomanPorCero)
{
    // A share of large expenses over a tiny quantity, or a unit cost times a large quantity,
    // leaves the money type: the line's values are no amounts (it is not posted), never 0.
    struct Caso {
        const char *q, *c, *D, *s, *E;
    };
    const Caso casos[] = {
        {"0.0001", "1", "0", "100", "99,999,999,999,999"},                 // e
        {"0.0001", "1", "99,999,999,999,999", "0", "0"},                   // d
        {"99,999,999,999,999", "99,999,999,999", "0", "0", "0"},           // L
        {"10", "90,000,000,000,000", "0", "100", "90,000,000,000,000"},    // u = c + e
    };
    for (const Caso& c : casos) {
        const ValoresLinea v = CalculaValoresLinea(M(c.q), M(c.c), M(c.D), M(c.s), M(c.E));
        EXPECT_FALSE(v.cabe) << c.q << " " << c.c << " " << c.D << " " << c.E;
    }
    EXPECT_TRUE(CalculaValoresLinea(M("10"), M("120"), M("50"), M("25"), M("500")).cabe);
}

class ProcesaEntradaPrueba : public PruebaProcesoEntrada {
protected:
    // Received quantities and amounts, and the three last purchases (supplier, folio,
    // quantity) of a product's balance rows.
    QStringList Compras(const char* producto)
    {
        return Tabla(QStringLiteral("SELECT EXI_AAAAMMProceso, ALM_Clave, EXI_CantidadRecibida, EXI_ImporteOriginal, "
                                    "EXI_Descuentos, EXI_FletesyGastos, PRO_Clave1, EXI_Folio1, FOR_Clave1, "
                                    "EXI_FechaCompra1, EXI_CantidadCompra1, EXI_ImporteOriginal1, EXI_Descuentos1, "
                                    "EXI_FletesyGastos1, EXI_ImporteNeto1, PRO_Clave2, EXI_Folio2, EXI_CantidadCompra2, "
                                    "PRO_Clave3, EXI_Folio3, EXI_CantidadCompra3 FROM INV_Existencias WHERE "
                                    "EMP_Clave = 1 AND PRD_Codigo = ? ORDER BY EXI_AAAAMMProceso, ALM_Clave"),
                     {QString::fromLatin1(producto)});
    }
    QStringList Proveedores(const char* producto)
    {
        return Tabla(QStringLiteral("SELECT PRO_Clave, ACP_AnoMesProceso, ACP_CantidadComprada, ACP_ImporteOriginal, "
                                    "ACP_Descuentos, ACP_FletesyGastos, ACP_FORClave, ACP_FolioCOmpra, "
                                    "ACP_CantidadUltimaCompra, ACP_ImporteUltimaCompra, ACP_DescuentosUltimaCompra, "
                                    "ACP_FletesyGastosUltimaCompra, ACP_FechaUltimaCompra FROM INV_AcumComprasProveedor "
                                    "WHERE EMP_Clave = 1 AND PRD_Codigo = ? ORDER BY PRO_Clave, ACP_AnoMesProceso"),
                     {QString::fromLatin1(producto)});
    }
    QStringList Precios()
    {
        return Tabla(QStringLiteral("SELECT PRD_Clave, TPC_Clave, TAP_Precio, PRD_Codigo, TAP_FechaUltimoCambio, "
                                    "TAP_StatusCambio FROM FAC_TablaPrecio ORDER BY PRD_Codigo")) +
               Tabla(QStringLiteral("SELECT TPC_Clave, TPC_Descripcion, TPC_Limite, TPC_EsUnico FROM "
                                    "FAC_TablaPrecioCriterio")) +
               Tabla(QStringLiteral("SELECT PRD_Codigo FROM FAC_DetalleListaPrecio ORDER BY PRD_Codigo"));
    }
    // Two workstations, each on a connection of its own, start together and post `porEstacion`
    // receipts each from their first folio on; how many were posted.
    int PosteanALaVez(int primeroA, int primeroB, int porEstacion)
    {
        std::atomic<int> listas{0}, procesadas{0};
        const auto estacion = [&](int primero) {
            auto propia = base->Abre();
            if (!propia) return;
            ++listas;
            while (listas.load() < 2) std::this_thread::yield();
            for (int folio = primero; folio < primero + porEstacion; ++folio)
                if (ProcesaEntrada(propia, gEmpClave, gUsuarioID, folio, Momento(folio)) == FinProceso::Procesada) ++procesadas;
            propia->Cierra();
        };
        std::thread a(estacion, primeroA), b(estacion, primeroB);
        a.join();
        b.join();
        return procesadas.load();
    }
    // Three receipts of A1 in warehouse 3 (two suppliers, March and April) and two lines of B2.
    void TresRecepciones()
    {
        Graba({1, QDate(2026, 3, 15), 101, {{"A1", 3, "10", "120", "1000", "5", "200.1234"}}, "0", "500"});
        Graba({2, QDate(2026, 4, 2), 102, {{"A1", 3, "5", "100", "500", "0", "250"}}});
        Graba({3, QDate(2026, 4, 20), 101,
               {{"A1", 3, "2", "110", "220"}, {"B2", 1, "1", "10", "10"}, {"B2", 1, "4", "12", "48"}}, "10"});
    }
};

TEST_P(ProcesaEntradaPrueba, PrimeraCompraYRecepcionesQueRecorrenLasUltimasCompras)
{
    TresRecepciones();
    // Freight 500 over one line of 10 with 5 % discount: u = 120 - 5 + 50.
    ASSERT_EQ(Procesa(1), FinProceso::Procesada);
    const QString primera = QStringLiteral("10|1000|50|500|101|1|1|2026-03-15|10|1000|50|500|1650|-|-|0|-|-|0");
    EXPECT_EQ(Compras("A1"), (QStringList{"202600|0|" + primera, "202603|3|" + primera, "999999|0|" + primera,
                                          "999999|3|" + primera}));
    EXPECT_EQ(Kardex(QStringLiteral("A1")), QStringList{"3|1|1|10|1650|165|10"});
    EXPECT_EQ(Tabla(QStringLiteral("SELECT KAR_Fecha, KAR_ForClave, KAR_Folio, TES_Clave, TOD_Clave, KAR_Observacion, "
                                   "KAR_VendidoOCompradoA, KAR_FechaProcesada FROM INV_Kardex")),
              QStringList{"2026-03-15|1|1|0|101|Entrada por Compra|ACEROS DEL NORTE|2026-12-01 09:00"});
    EXPECT_TRUE(Cabecera(1).startsWith(QStringLiteral("A|2026-12-01 09:00|"))) << Cabecera(1).toStdString();
    EXPECT_EQ(Tabla(QStringLiteral("SELECT DEC_CostoKardex, DEC_ImporteKardex FROM INV_DetalleEntradaCompra "
                                   "WHERE CEC_Folio = 1")),
              QStringList{"165|1650"});
    EXPECT_EQ(Procesos(), 1);
    EXPECT_TRUE(Valor(QStringLiteral("SELECT BIT_Descripcion FROM GEN_Bitacora WHERE BIT_Modulo = 6"))
                    .toString()
                    .startsWith(QStringLiteral("Entrada - Procesar - Folio: 1 con Renglones = 1 Cantidad de Prods: 10")));

    ASSERT_EQ(Procesa(2, 1), FinProceso::Procesada);
    ASSERT_EQ(Procesa(3, 2), FinProceso::Procesada);
    // The latest first; a new month starts its own accumulations and slots.
    const QString todas = QStringLiteral("17|1720|72|500|101|3|1|2026-04-20|2|220|22|0|198|102|2|5|101|1|10");
    EXPECT_EQ(Compras("A1"),
              (QStringList{"202600|0|" + todas, "202603|3|" + primera,
                           "202604|3|7|720|22|0|101|3|1|2026-04-20|2|220|22|0|198|102|2|5|-|-|0", "999999|0|" + todas,
                           "999999|3|" + todas}));
    // Two lines of one product in one receipt: each pushes the slots.
    const QString b2 = QStringLiteral("5|58|5.8|0|101|3|1|2026-04-20|4|48|4.8|0|43.2|101|3|1|-|-|0");
    EXPECT_EQ(Compras("B2"), (QStringList{"202600|0|" + b2, "202604|1|" + b2, "999999|0|" + b2, "999999|1|" + b2}));
    EXPECT_EQ(Kardex(QStringLiteral("B2")), (QStringList{"1|1|1|1|9|9|1", "1|2|1|4|43.2|10.44|5"}));

    // Months apart, suppliers apart; the last purchase is the product's last line.
    EXPECT_EQ(Proveedores("A1"), (QStringList{"101|202603|10|1000|50|500|1|1|10|1000|50|500|2026-03-15",
                                              "101|202604|2|220|22|0|1|3|2|220|22|0|2026-04-20",
                                              "101|999999|12|1220|72|500|1|3|2|220|22|0|2026-04-20",
                                              "102|202604|5|500|0|0|1|2|5|500|0|0|2026-04-02",
                                              "102|999999|5|500|0|0|1|2|5|500|0|0|2026-04-02"}));
    EXPECT_EQ(Proveedores("B2"), (QStringList{"101|202604|5|58|5.8|0|1|3|4|48|4.8|0|2026-04-20",
                                              "101|999999|5|58|5.8|0|1|3|4|48|4.8|0|2026-04-20"}));
    // The price of the first receipt stays, as typed.
    EXPECT_EQ(Precios(), (QStringList{"0|1|200.1234|A1|2026-03-15|0", "1|Precio Unico|999999|1", "A1"}));
    EXPECT_EQ(Procesos(), 3);
}

TEST_P(ProcesaEntradaPrueba, LaRegeneracionDejaLasMismasFilas)
{
    TresRecepciones();
    // Receipt 1 names an order that is gone by the rebuild.
    Orden(701, {{1, "A1", "10"}});
    ASSERT_EQ(Procesa(1), FinProceso::Procesada);
    ASSERT_EQ(Procesa(2, 1), FinProceso::Procesada);
    // An exit between the receipts, then receipt 3, then a receipt dated back in March with
    // expenses and discounts in two warehouses.
    Documento(9, QDate(2026, 4, 10), "S", 1, 3, {{QStringLiteral("A1"), QStringLiteral("4"), QStringLiteral("0"),
                                                   QStringLiteral("0")}});
    ASSERT_EQ(PruebaKardex::Procesa(9, "S", Momento(2)), ResultadoStock::Procesado);
    ASSERT_EQ(Procesa(3, 3), FinProceso::Procesada);
    Graba({4, QDate(2026, 3, 20), 102,
           {{"A1", 3, "3", "99.5", "298.5", "2"}, {"B2", 2, "7", "13", "91"}, {"C3", 2, "1", "40", "40", "0", "55"}},
           "3", "120", "35.5"});
    ASSERT_EQ(Procesa(4, 4), FinProceso::Procesada);
    const QStringList posteado = Foto();
    const QString kardex = QStringLiteral("SELECT * FROM INV_Kardex ORDER BY PRD_Codigo, ALM_Clave, KAR_Consecutivo");
    const QStringList kardexPosteado = Filas(kardex);
    ASSERT_EQ(Kardex(QStringLiteral("A1")).size(), 5);

    Ejecuta(QStringLiteral("DELETE FROM COM_OrdenCOMPRAD WHERE SMSC_FolioORC = 701;"
                           "DELETE FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = 701"));
    // From scratch and from a start, the purchase columns and slots included.
    for (const QDate& desde : {QDate(), QDate(2026, 4, 1)}) {
        ASSERT_TRUE(RegeneraKardex(*con, 1, QStringList{QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3")},
                                   desde)
                        .ok);
        EXPECT_EQ(Diferencia(Foto(), posteado), "") << desde.toString().toStdString();
    }
    // The rebuild takes each line's cost and amount as posted: expenses changed on a header
    // since then change no kardex row.
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaCompra SET CEC_FleteFacturado = 9999"));
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Diferencia(Filas(kardex), kardexPosteado), "");
}

TEST_P(ProcesaEntradaPrueba, UnValorDeArranqueMasAllaDelTipoRechazaLaReconstruccionNombrandoSuProducto)
{
    // The last kardex row before the start holds an existence and a cost that each fit their
    // column but whose value passes the money type: taken as 0, the receipt after it would take
    // the line's own cost and the rebuild would store a wrong value without a word.
    Graba({1, QDate(2025, 12, 10), 101, {{"A1", 1, "2", "10", "20"}}});
    Graba({2, QDate(2026, 3, 20), 101, {{"A1", 1, "1", "10", "10"}}});
    ASSERT_EQ(Procesa(1), FinProceso::Procesada);
    ASSERT_EQ(Procesa(2, 1), FinProceso::Procesada);
    Ejecuta(QStringLiteral("UPDATE INV_Kardex SET KAR_Existencia = 10000000, KAR_Costo = 100000000 "
                           "WHERE KAR_Fecha < '2026-01-01'"));
    const QStringList antes = Foto();
    con->LimpiaErrores();
    EXPECT_FALSE(RegeneraKardex(*con, 1, QStringList{QStringLiteral("A1")}, QDate(2026, 3, 1)).ok);
    QStringList errores;
    for (const sql::ErrorBD& e : con->Errors()) errores << e.descripcion;
    EXPECT_TRUE(errores.contains(QStringLiteral("Un saldo del producto A1 no cabe en su columna.")))
        << errores.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(Diferencia(Foto(), antes), "");
}

TEST_P(ProcesaEntradaPrueba, LasComprasVanConLasFilasQueMueveLaEntrada)
{
    // The purchase columns are written with the balance rows the posting moves. Forward
    // postings, a product on two and on five lines of one receipt (beyond three lines the slots
    // come from the lines alone) and receipts dated back, behind later ones and into the year
    // before, leave what the rebuild writes with its own update of those columns.
    Graba({1, QDate(2026, 2, 10), 101, {{"A1", 1, "3", "10.0001", "30.0003", "2.5"}, {"B2", 3, "3", "0.01", "0.03"}},
           "1.25", "0.07"});
    Graba({2, QDate(2026, 5, 4), 102,
           {{"A1", 1, "2", "11", "22"}, {"A1", 1, "1", "12.3456", "12.3456"}, {"B2", 1, "5", "7.77", "38.85"}}});
    Graba({3, QDate(2026, 5, 20), 101,
           {{"A1", 1, "1", "1", "1"}, {"A1", 1, "2", "2", "4"}, {"A1", 3, "3", "3", "9"}, {"A1", 1, "4", "4", "16"},
            {"A1", 1, "5", "5", "25"}},
           "0", "33.33"});
    Graba({4, QDate(2026, 3, 1), 102, {{"A1", 1, "7", "9.99", "69.93"}, {"C3", 2, "1", "12345678.91", "12345678.91"}}});
    Graba({5, QDate(2025, 12, 31), 101, {{"A1", 1, "1", "0.3333", "0.3333"}, {"B2", 3, "2", "5", "10"}}, "3"});
    for (int folio = 1; folio <= 5; ++folio) ASSERT_EQ(Procesa(folio, folio), FinProceso::Procesada) << folio;
    // Period, warehouse, quantity received, then quantity and folio of slots 1 to 3: slot 1 is
    // the line posted last, whatever its date.
    EXPECT_EQ(Tabla(QStringLiteral("SELECT EXI_AAAAMMProceso, ALM_Clave, EXI_CantidadRecibida, EXI_CantidadCompra1, "
                                   "EXI_Folio1, EXI_CantidadCompra2, EXI_Folio2, EXI_CantidadCompra3, EXI_Folio3 FROM "
                                   "INV_Existencias WHERE PRD_Codigo = 'A1' ORDER BY EXI_AAAAMMProceso, ALM_Clave")),
              (QStringList{"202500|0|1|1|5|0|-|0|-", "202512|1|1|1|5|0|-|0|-", "202600|0|28|7|4|5|3|4|3",
                           "202602|1|3|3|1|0|-|0|-", "202603|1|7|7|4|0|-|0|-", "202605|1|15|5|3|4|3|2|3",
                           "202605|3|3|3|3|0|-|0|-", "999999|0|29|1|5|7|4|5|3", "999999|1|26|1|5|7|4|5|3",
                           "999999|3|3|3|3|0|-|0|-"}));
    // Amounts to the cent.
    EXPECT_EQ(Tabla(QStringLiteral("SELECT EXI_ImporteOriginal, EXI_ImporteOriginal1, EXI_ImporteNeto1 FROM "
                                   "INV_Existencias WHERE PRD_Codigo = 'C3' AND EXI_AAAAMMProceso = 999999 AND ALM_Clave = 0")),
              QStringList{"12345678.91|12345678.91|12345678.91"});
    const QStringList posteado = Foto();
    for (const QDate& desde : {QDate(), QDate(2026, 4, 1)}) {
        ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, desde).ok);
        EXPECT_EQ(Diferencia(Foto(), posteado), "") << desde.toString().toStdString();
    }
}

// A cancelled receipt is no purchase any more: receipts 2 and 3 posted, receipt 1 (back-dated,
// with discount and freight) posted after them and cancelled leaves every balance row, purchase
// columns and last purchases included, as it was before receipt 1 was posted.
TEST_P(ProcesaEntradaPrueba, UnaRecepcionCanceladaDejaDeSerCompra)
{
    TresRecepciones();
    ASSERT_EQ(Procesa(2), FinProceso::Procesada);
    ASSERT_EQ(Procesa(3, 1), FinProceso::Procesada);
    const QStringList antes = Foto();
    ASSERT_EQ(Procesa(1, 2), FinProceso::Procesada);
    ASSERT_EQ(Compras("A1").last(), QStringLiteral("999999|3|17|1720|72|500|101|1|1|2026-03-15|10|1000|50|500|1650|"
                                                   "101|3|2|102|2|5"));
    const auto e = entradas::LeeEntrada(con, gEmpClave, 1).entrada;
    ASSERT_TRUE(e);
    ASSERT_EQ(entradas::CancelaEntrada(*con, ContableDeBajaEntrada().ctx.contable, gEmpClave, gUsuarioID, *e), entradas::FinGuardado::Hecho);
    EXPECT_EQ(Compras("A1").last(), QStringLiteral("999999|3|7|720|22|0|101|3|1|2026-04-20|2|220|22|0|198|102|2|5|-|-|0"));
    EXPECT_EQ(Diferencia(Foto(), antes), "");
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Diferencia(Foto(), antes), "");
}

TEST_P(ProcesaEntradaPrueba, LaLecturaDelPosteoDaLasMismasLineasQueLaVentana)
{
    // A posting reads the stored receipt as values, not the cells the window fills from it: the
    // same lines and audit text as the window's cells give, with discounts of the header and of a
    // line, freight, cents beyond two places and lines without an amount among the others.
    TresRecepciones();
    Graba({4, QDate(2026, 5, 4), 101,
           {{"A1", 1, "3", "10.3333", "31.0001", "2.5"}, {"B2", 1, "2", "0", "0", "0", "80"}, {"C3", 2, "7", "1.2575", "8.8025"}},
           "3",
           "12.34"});
    // Figures of more decimals than the window shows: a line amount and expenses that round to
    // cents, and a line whose amount rounds to nothing.
    Graba({5, QDate(2026, 5, 5), 101, {{"A1", 1, "4", "10.00125", "40.005"}, {"B2", 1, "1", "0.004", "0.004"}}, "0", "12.345",
           "0.005"});
    for (int folio = 1; folio <= 5; ++folio) {
        const LecturaEntrada celdas = LeeEntrada(con, gEmpClave, folio);
        const LecturaEntradaGuardada valores = LeeDocumentoEntrada(con, gEmpClave, folio);
        ASSERT_TRUE(celdas.entrada && valores.documento) << folio;
        const DocumentoEntrada deCeldas = DocumentoDe(*celdas.entrada);
        const EntradaRecibida a = EntradaParaProceso(deCeldas);
        const EntradaRecibida b = EntradaGuardadaParaProceso(*valores.documento);
        ASSERT_EQ(a.lineas.size(), b.lineas.size()) << folio;
        EXPECT_EQ(a.E, b.E) << folio;
        for (size_t i = 0; i < a.lineas.size(); ++i) {
            const LineaRecibida &x = a.lineas[i], &y = b.lineas[i];
            const std::string caso = std::to_string(folio) + "/" + std::to_string(i);
            EXPECT_EQ(x.producto, y.producto) << caso;
            for (const auto& [u, v] : {std::pair{x.q, y.q}, {x.c, y.c}, {x.G, y.G}, {x.D, y.D}, {x.s, y.s}, {x.v.e, y.v.e},
                                       {x.v.d, y.v.d}, {x.v.u, y.v.u}, {x.v.L, y.v.L}, {x.v.Eq, y.v.Eq}})
                EXPECT_EQ(u, v) << caso << " " << u.Texto().toStdString() << " " << v.Texto().toStdString();
        }
        DocumentoEntrada leido = *valores.documento;
        leido.impuestos = TotalesDocumento(leido).impuestos;
        EXPECT_EQ(DatosBITdeEXC(deCeldas), DatosBITdeEXC(leido)) << folio;
    }
}

TEST_P(ProcesaEntradaPrueba, UnaFallaNoDejaNada)
{
    // Each step failing in turn, after the stock rows of the lines were written.
    for (const char* tabla : {"INV_Kardex", "INV_AcumComprasProveedor", "FAC_TablaPrecio"}) {
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleEntradaCompra; DELETE FROM INV_CuerpoEntradaCompra"));
        Graba({1, QDate(2026, 5, 4), 101,
               {{"A1", 1, "2", "10", "20"}, {"B2", 1, "3", "20", "60"}, {"C3", 2, "4", "30", "120", "0", "45"}}, "0",
               "10"});
        const QStringList antes = TodoLoEscrito();
        const QString t = QString::fromLatin1(tabla);
        Ejecuta(QStringLiteral("ALTER TABLE %1 RENAME TO %1_fuera").arg(t));
        EXPECT_EQ(Procesa(1), FinProceso::Falla) << tabla;
        Ejecuta(QStringLiteral("ALTER TABLE %1_fuera RENAME TO %1").arg(t));
        EXPECT_EQ(Diferencia(TodoLoEscrito(), antes), "") << tabla;
    }
    // Put right, it posts.
    EXPECT_EQ(Procesa(1), FinProceso::Procesada);
    EXPECT_EQ(Kardex(QStringLiteral("C3")), QStringList{"2|1|1|4|126|31.5|4"});
}

TEST_P(ProcesaEntradaPrueba, UnTotalQueNoCabeEnSuColumnaRechazaLaEntrada)
{
    // A1 bought in March; a second March receipt adds 20 units, 200 gross, 10 of discount and
    // 100 of freight to its rows, and a product before it, B2, would be written first.
    Graba({1, QDate(2026, 3, 10), 101, {{"A1", 1, "2", "10", "20"}}});
    ASSERT_EQ(Procesa(1), FinProceso::Procesada);
    Graba({2, QDate(2026, 3, 20), 101, {{"B2", 1, "1", "10", "10"}, {"A1", 1, "20", "10", "200", "5"}}, "0", "100"});
    struct Caso {
        const char* tabla;
        const char* columna;
        int periodo;
        // Ten short of the column's limit, which any of the receipt's sums passes; or beyond
        // it, which only SQLite stores.
        const char* valor = "99999999999990";
    };
    const Caso casos[] = {
        {"INV_AcumComprasProveedor", "ACP_CantidadComprada", 999999},
        {"INV_AcumComprasProveedor", "ACP_ImporteOriginal", 202603},
        {"INV_AcumComprasProveedor", "ACP_Descuentos", 999999},
        {"INV_AcumComprasProveedor", "ACP_FletesyGastos", 202603},
        {"INV_AcumComprasProveedor", "ACP_ImporteOriginal", 999999, "1000000000000000"},
        {"INV_Existencias", "EXI_CantidadRecibida", 999999},
        {"INV_Existencias", "EXI_FletesyGastos", 202603},
        {"INV_Existencias", "EXI_ImporteOriginal", 202600, "-1000000000000000"},
    };
    for (const Caso& c : casos) {
        if (EsPostgres() && QByteArray(c.valor).size() > 15) continue;
        const QString caso = QStringLiteral("%1 %2").arg(QLatin1String(c.columna)).arg(c.periodo);
        const QString periodo = QString::fromLatin1(c.tabla) == QStringLiteral("INV_Existencias")
                                    ? QStringLiteral("EXI_AAAAMMProceso")
                                    : QStringLiteral("ACP_AnoMesProceso");
        const QString fija = QStringLiteral("UPDATE %1 SET %2 = %4 WHERE PRD_Codigo = 'A1' AND %3 = %5")
                                 .arg(QLatin1String(c.tabla), QLatin1String(c.columna), periodo);
        const QVariant antes = Valor(QStringLiteral("SELECT %1 FROM %2 WHERE PRD_Codigo = 'A1' AND %3 = %4")
                                         .arg(QLatin1String(c.columna), QLatin1String(c.tabla), periodo)
                                         .arg(c.periodo));
        Ejecuta(fija.arg(QLatin1String(c.valor)).arg(c.periodo));
        const QStringList escrito = TodoLoEscrito() + Compras("A1") + Compras("B2") + Proveedores("A1");
        con->LimpiaErrores();
        EXPECT_EQ(Procesa(2, 5), FinProceso::Falla) << caso.toStdString();
        QStringList errores;
        for (const sql::ErrorBD& e : con->Errors()) errores << e.descripcion;
        EXPECT_TRUE(errores.contains(QStringLiteral("Las compras del producto A1 no caben en su columna.")))
            << caso.toStdString() << " " << errores.join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(Diferencia(TodoLoEscrito() + Compras("A1") + Compras("B2") + Proveedores("A1"), escrito), "")
            << caso.toStdString();
        Ejecuta(fija.arg(NuloATexto(antes)).arg(c.periodo));
    }
    // Up to the limit it posts, the total exact.
    Ejecuta(QStringLiteral("UPDATE INV_AcumComprasProveedor SET ACP_ImporteOriginal = 99999999999700 WHERE "
                           "PRD_Codigo = 'A1' AND ACP_AnoMesProceso = 999999"));
    ASSERT_EQ(Procesa(2, 6), FinProceso::Procesada);
    // (Read as what it exceeds a round figure by: the driver gives a large decimal as floating point.)
    EXPECT_EQ(LeeMoneda(Valor(QStringLiteral("SELECT ACP_ImporteOriginal - 99999999999000 FROM INV_AcumComprasProveedor "
                                             "WHERE PRD_Codigo = 'A1' AND ACP_AnoMesProceso = 999999"))),
              M("900"));
    EXPECT_EQ(Proveedores("A1").value(0), QStringLiteral("101|202603|22|220|10|95|1|2|20|200|10|95|2026-03-20"));
}

TEST_P(ProcesaEntradaPrueba, DosEstacionesPosteanRecepcionesDelMismoProductoYProveedor)
{
    // Two workstations post, at the same time, receipts of A1 and B2 from one supplier in one
    // month: each posting adds to the supplier's month and running rows and to the balance
    // rows' purchases, and none may add to a total the other one is changing (a lost sum).
    constexpr int kPorEstacion = 12;
    Graba({1, QDate(2026, 5, 1), 101, {{"A1", 1, "2", "10.5", "21"}, {"B2", 3, "1", "3.2575", "3.2575"}}});
    ASSERT_EQ(Procesa(1), FinProceso::Procesada);  // the rows exist; the rest add to them
    for (int folio = 2; folio <= 1 + 2 * kPorEstacion; ++folio) {
        // Lines in turns of order, so that the postings meet in either order of products.
        std::vector<RenglonRecibidoPrueba> lineas{{"A1", 1, "2", "10.5", "21"}, {"B2", 3, "1", "3.2575", "3.2575"}};
        if (folio % 2) std::swap(lineas[0], lineas[1]);
        Graba({folio, QDate(2026, 5, 1 + folio % 28), 101, lineas});
    }
    const int procesadas = PosteanALaVez(2, 2 + kPorEstacion, kPorEstacion);
    const int total = 1 + 2 * kPorEstacion;
    EXPECT_EQ(procesadas, 2 * kPorEstacion);
    const auto suma = [&](const char* sql, const char* producto) {
        return LeeMoneda(Valor(QString::fromLatin1(sql), {QString::fromLatin1(producto)}));
    };
    struct Caso {
        const char* producto;
        const char* cantidad;
        const char* importe;
    };
    // A receipt line's amount is its subtotal in cents: B2's 3.2575 posts as 3.26.
    for (const Caso& c : {Caso{"A1", "2", "21"}, Caso{"B2", "1", "3.26"}}) {
        const Moneda q = Moneda::DeDiezmilesimos(M(c.cantidad).Diezmilesimos() * total);
        const Moneda g = Moneda::DeDiezmilesimos(M(c.importe).Diezmilesimos() * total);
        for (const char* periodo : {"202605", "999999"}) {
            const QString donde = QStringLiteral(" WHERE PRD_Codigo = ? AND PRO_Clave = 101 AND ACP_AnoMesProceso = ") +
                                  QLatin1String(periodo);
            EXPECT_EQ(suma(qPrintable(QStringLiteral("SELECT ACP_CantidadComprada FROM INV_AcumComprasProveedor") + donde),
                           c.producto),
                      q)
                << c.producto << " " << periodo;
            EXPECT_EQ(suma(qPrintable(QStringLiteral("SELECT ACP_ImporteOriginal FROM INV_AcumComprasProveedor") + donde),
                           c.producto),
                      g)
                << c.producto << " " << periodo;
        }
        EXPECT_EQ(suma("SELECT EXI_CantidadRecibida FROM INV_Existencias WHERE PRD_Codigo = ? AND "
                       "EXI_AAAAMMProceso = 999999 AND ALM_Clave = 0",
                       c.producto),
                  q)
            << c.producto;
        EXPECT_EQ(suma("SELECT EXI_ImporteOriginal FROM INV_Existencias WHERE PRD_Codigo = ? AND "
                       "EXI_AAAAMMProceso = 999999 AND ALM_Clave = 0",
                       c.producto),
                  g)
            << c.producto;
    }
    EXPECT_EQ(Procesos(), total);
    // What both wrote is what one rebuild writes.
    const QStringList posteado = Foto();
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Diferencia(Foto(), posteado), "");
}

TEST_P(ProcesaEntradaPrueba, DosEstacionesPosteanLasPrimerasComprasDeProductosNuevos)
{
    // No balance or supplier row of N1..N8 exists yet: two workstations post, at the same time,
    // receipts of each from one supplier in one month, each into its own warehouse, each with a
    // product the other does not post (A1, B2). Both insert the first rows of a product at once
    // (one waits for the other's and then adds to them): no sum may be lost or counted twice.
    constexpr int kProductos = 8;
    const auto codigo = [](int k) { return QStringLiteral("N%1").arg(k); };
    for (int k = 1; k <= kProductos; ++k)
        Ejecuta(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                               "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('%1', '%1', 1, 2101, 1, "
                               "1, 1, 1)")
                    .arg(codigo(k)));
    std::vector<QByteArray> codigos;
    for (int k = 1; k <= kProductos; ++k) codigos.push_back(codigo(k).toLatin1());
    for (int k = 1; k <= kProductos; ++k) {
        Graba({k, QDate(2026, 6, 10), 101, {{codigos[size_t(k - 1)].constData(), 1, "2", "10.5", "21"}, {"A1", 1, "1", "4", "4"}}});
        Graba({10 + k, QDate(2026, 6, 10), 101,
               {{codigos[size_t(k - 1)].constData(), 3, "1", "3.2575", "3.2575"}, {"B2", 3, "1", "0.5", "0.5"}}});
    }
    EXPECT_EQ(PosteanALaVez(1, 11, kProductos), 2 * kProductos);
    struct Caso {
        QString producto;
        const char *cantidad, *importe;
    };
    std::vector<Caso> casos{{QStringLiteral("A1"), "8", "32"}, {QStringLiteral("B2"), "8", "4"}};
    // 21 from one and 3.2575 from the other, which posts in cents: 3.26.
    for (int k = 1; k <= kProductos; ++k) casos.push_back({codigo(k), "3", "24.26"});
    for (const Caso& c : casos) {
        const std::string caso = c.producto.toStdString();
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_AcumComprasProveedor WHERE PRD_Codigo = ?"), {c.producto})
                      .toInt(),
                  2)
            << caso;
        for (const char* periodo : {"202606", "999999"}) {
            const auto rs = con->Ejecuta(QStringLiteral("SELECT ACP_CantidadComprada, ACP_ImporteOriginal FROM "
                                                        "INV_AcumComprasProveedor WHERE PRD_Codigo = ? AND PRO_Clave = 101 "
                                                        "AND ACP_AnoMesProceso = ") +
                                             QLatin1String(periodo),
                                         {c.producto});
            ASSERT_TRUE(rs && !rs->EOF_()) << caso << " " << periodo;
            EXPECT_EQ(LeeMoneda(rs->Campo(0)), M(c.cantidad)) << caso << " " << periodo;
            EXPECT_EQ(LeeMoneda(rs->Campo(1)), M(c.importe)) << caso << " " << periodo;
        }
        const auto saldo = con->Ejecuta(QStringLiteral("SELECT EXI_CantidadRecibida, EXI_ImporteOriginal FROM INV_Existencias "
                                                       "WHERE PRD_Codigo = ? AND EXI_AAAAMMProceso = 999999 AND ALM_Clave = 0"),
                                        {c.producto});
        ASSERT_TRUE(saldo && !saldo->EOF_()) << caso;
        EXPECT_EQ(LeeMoneda(saldo->Campo(0)), M(c.cantidad)) << caso;
        EXPECT_EQ(LeeMoneda(saldo->Campo(1)), M(c.importe)) << caso;
    }
    EXPECT_EQ(Procesos(), 2 * kProductos);
    const QStringList posteado = Foto();
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Diferencia(Foto(), posteado), "");
}

TEST_P(ProcesaEntradaPrueba, RecepcionesQueNoSePostean)
{
    Graba({1, QDate(2026, 5, 4), 101, {{"A1", 1, "2", "10", "20"}}});
    Graba({2, QDate(2026, 5, 4), 101, {{"A1", 1, "2", "10", "20"}}});
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaCompra SET CEC_Estatus = 'B' WHERE CEC_Folio = 2"));
    // Lines without an amount, one of them with a sale price.
    Graba({3, QDate(2026, 5, 4), 101, {{"A1", 1, "2", "0", "0", "0", "80"}, {"B2", 1, "1", "0", "0"}}});
    ASSERT_EQ(Procesa(1), FinProceso::Procesada);
    const QStringList antes = TodoLoEscrito();
    struct Caso {
        int folio;
        FinProceso fin;
    };
    for (const Caso& c : {Caso{1, FinProceso::YaProcesada}, Caso{2, FinProceso::YaProcesada},
                          Caso{3, FinProceso::NadaQueProcesar}, Caso{4, FinProceso::Modificada}}) {
        EXPECT_EQ(Procesa(c.folio, 9), c.fin) << c.folio;
        EXPECT_EQ(Diferencia(TodoLoEscrito(), antes), "") << c.folio;
    }
}

PROVEXA_INSTANCIA_MOTORES(ProcesaEntradaPrueba);

}  // namespace
}  // namespace provexa::pruebas
