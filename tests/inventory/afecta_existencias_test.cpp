// Posting a stock document: the balance rows of its products and one kardex row per line.

#include <QThread>
#include <atomic>
#include <optional>
#include <random>
#include <thread>
#include <tuple>
#include <vector>

#include "base_kardex.h"
#include "inventory/kardex/regenera_kardex.h"
#include "support/planes_observados.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class AfectaExistenciasPrueba : public PruebaKardex {
protected:
    // Every amount of the balance rows, their mirror rows and the kardex to its last
    // ten-thousandth (Foto prints six figures), each read as the posting reads a stored total.
    QStringList FotoExacta()
    {
        struct Tabla {
            const char* nombre;
            const char* llave;
            std::vector<const char*> importes;
        };
        const Tabla tablas[] = {
            {"INV_Existencias", "PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave",
             {"EXI_ExistenciaActual", "EXI_CostoActual", "EXI_ImporteActual", "EXI_CantidadEntrada",
              "EXI_ImporteEntrada", "EXI_CantidadSalida", "EXI_ImporteSalida", "EXI_CostoUltimaEntrada",
              "EXI_CostoUltimaSalida", "EXI_CantidadAjustada", "EXI_ImporteAjustado"}},
            {"INV_ExiGlobal", "PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave",
             {"EXI_ExistenciaActual", "EXI_CostoActual", "EXI_ImporteActual"}},
            {"INV_Kardex", "PRD_Codigo, ALM_Clave, KAR_Consecutivo",
             {"KAR_Cantidad", "KAR_Importe", "KAR_Costo", "KAR_Existencia"}}};
        QStringList r;
        for (const Tabla& t : tablas) {
            QStringList columnas;
            for (const char* c : t.importes) columnas << ColumnaTotalExacta(c, con->motor());
            const auto rs = con->Ejecuta(QStringLiteral("SELECT %1, %2 FROM %3 WHERE EMP_Clave = 1 ORDER BY %1")
                                             .arg(QLatin1String(t.llave), columnas.join(QStringLiteral(", ")),
                                                  QLatin1String(t.nombre)));
            if (!rs) return {QStringLiteral("<error>")};
            for (; !rs->EOF_(); rs->MoveNext()) {
                QStringList c{QLatin1String(t.nombre)};
                for (int i = 0; i < rs->Columnas().size(); ++i) {
                    if (i < 3) {
                        c << NuloATexto(rs->Campo(i)).trimmed();
                        continue;
                    }
                    const std::optional<Moneda> m = LeeTotalGuardado(rs->Campo(i), !EsPostgres());
                    c << (m ? m->Texto() : QStringLiteral("fuera"));
                }
                r << c.join(QLatin1Char('|'));
            }
        }
        return r;
    }

    // The stored balance of all A1's warehouses and of warehouse 1: existence, cost, value.
    void SaldoA1(const char* existencia, const char* costo, const char* importe)
    {
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE INV_Existencias SET EXI_ExistenciaActual = ?, "
                                                    "EXI_CostoActual = ?, EXI_ImporteActual = ? WHERE PRD_Codigo = 'A1' "
                                                    "AND EXI_AAAAMMProceso = 999999"),
                                     {QString::fromLatin1(existencia), QString::fromLatin1(costo),
                                      QString::fromLatin1(importe)}),
                  2);
    }

    QStringList Errores()
    {
        QStringList r;
        for (const sql::ErrorBD& e : con->Errors()) r << e.descripcion;
        return r;
    }
};

TEST_P(AfectaExistenciasPrueba, ProductoNuevoMesYAnioNuevos)
{
    Documento(1, QDate(2026, 3, 5), "E", 1, 1, {{"A1", "10", "7", "70"}});
    Documento(2, QDate(2026, 4, 10), "S", 1, 1, {{"A1", "4", "7", "28"}});
    Documento(3, QDate(2027, 1, 15), "E", 1, 2, {{"A1", "4", "10", "40"}});
    ASSERT_EQ(Procesa(1, "E", QDateTime(QDate(2026, 3, 5), QTime(9, 0))), ResultadoStock::Procesado);
    EXPECT_EQ(Saldos(QStringLiteral("A1")),
              QStringList({"202600|0|10|7|70|0", "202603|1|10|7|70|0", "999999|0|10|7|70|0", "999999|1|10|7|70|1"}));
    ASSERT_EQ(Procesa(2, "S", QDateTime(QDate(2026, 4, 10), QTime(9, 0))), ResultadoStock::Procesado);
    ASSERT_EQ(Procesa(3, "E", QDateTime(QDate(2027, 1, 15), QTime(9, 0))), ResultadoStock::Procesado);
    // Each row holds its scope after its period's last movement; the new year starts from the
    // state of all warehouses, the new warehouse from the line.
    EXPECT_EQ(Saldos(QStringLiteral("A1")),
              QStringList({"202600|0|6|7|42|0", "202603|1|10|7|70|0", "202604|1|6|7|42|0", "202700|0|10|8.2|82|0",
                           "202701|2|4|10|40|0", "999999|0|10|8.2|82|0", "999999|1|6|7|42|2", "999999|2|4|10|40|1"}));
    EXPECT_EQ(Kardex(QStringLiteral("A1")),
              QStringList({"1|1|2|10|70|7|10", "1|2|12|4|28|7|6", "2|1|2|4|40|10|4"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, EXI_CostoActual, "
                                   "EXI_ImporteActual, EXI_UltimoMovKardex FROM INV_ExiGlobal WHERE PRD_Codigo = 'A1' "
                                   "ORDER BY EXI_AAAAMMProceso, ALM_Clave")),
              Saldos(QStringLiteral("A1")));
    // Entries and exits add up per period; the last ones are the document's.
    EXPECT_EQ(Filas(QStringLiteral("SELECT EXI_AAAAMMProceso, ALM_Clave, EXI_CantidadEntrada, EXI_ImporteEntrada, "
                                   "EXI_CantidadSalida, EXI_ImporteSalida, ENS_FolioEntrada, ENS_FechaEntrada, "
                                   "EXI_CostoUltimaEntrada, ENS_FolioSalida FROM INV_Existencias WHERE PRD_Codigo = 'A1' "
                                   "AND ALM_Clave = 0 ORDER BY EXI_AAAAMMProceso")),
              QStringList({"202600|0|10|70|4|28|1|2026-03-05|7|2", "202700|0|4|40|0|0|3|2027-01-15|8.2|-",
                           "999999|0|14|110|4|28|3|2027-01-15|8.2|2"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT KAR_Fecha, KAR_ForClave, KAR_Folio, TES_Clave, TOD_Clave, KAR_Observacion, "
                                   "KAR_VendidoOCompradoA, KAR_FechaProcesada FROM INV_Kardex WHERE KAR_Folio = 2")),
              QStringList({"2026-04-10|20|2|1|2|Salida:CONSUMO INTERNO/TALLER|DOC 2|2026-04-10"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CES_Folio, CES_Estatus, CES_FechaProcesada FROM INV_CuerpoEntradaSalida "
                                   "ORDER BY CES_Folio")),
              QStringList({"1|A|2026-03-05", "2|A|2026-04-10", "3|A|2027-01-15"}));
}

TEST_P(AfectaExistenciasPrueba, LineasDelDocumento)
{
    // One product on two lines, and a line of code 0 that moves nothing.
    Documento(10, QDate(2026, 5, 2), "E", 2, 1, {{"B2", "5", "2", "10"}, {"0", "1", "1", "1"}, {"B2", "3", "2", "6"}});
    ASSERT_EQ(Procesa(10, "E"), ResultadoStock::Procesado);
    EXPECT_EQ(Kardex(QStringLiteral("B2")), QStringList({"1|1|2|5|10|2|5", "1|2|2|3|6|2|8"}));
    EXPECT_EQ(Saldos(QStringLiteral("B2")).last(), QStringLiteral("999999|1|8|2|16|2"));
    EXPECT_TRUE(Saldos(QStringLiteral("0")).isEmpty());

    // A warehouse that came back to 0 keeps its cost for an entry that does not set it, and
    // holds the line's amount.
    Documento(20, QDate(2026, 5, 3), "S", 1, 1, {{"B2", "8", "2", "16"}});
    Documento(21, QDate(2026, 5, 4), "E", 2, 1, {{"B2", "2", "9", "18"}});
    ASSERT_EQ(Procesa(20, "S"), ResultadoStock::Procesado);
    ASSERT_EQ(Procesa(21, "E"), ResultadoStock::Procesado);
    EXPECT_EQ(Saldos(QStringLiteral("B2")).last(), QStringLiteral("999999|1|2|2|18|4"));
}

TEST_P(AfectaExistenciasPrueba, ExistenciaEnCeroYProductoSinFilas)
{
    // An entry onto stock back at 0 keeps the document's amount to the cent in all four rows; an
    // exit of a product without rows is valued at its cost in all warehouses and at 0 in the
    // warehouse that never held it. A rebuild, whole or from the last day, leaves the same figures.
    struct Caso {
        const char* que;
        std::vector<std::tuple<const char*, int, std::vector<LineaPrueba>>> documentos;  // kind, type, lines
        QStringList saldos;
        const char* kardex;  // the last movement's
    };
    const Caso casos[] = {
        {"entrada tras volver a 0, el tipo actualiza el costo",
         {{"E", 1, {{"A1", "10", "5", "50"}}}, {"S", 1, {{"A1", "10", "5", "50"}}},
          {"E", 1, {{"A1", "1000", "7.3333", "7333.30"}}}},
         {"202600|0|1000|7.3333|7333.3|0", "202603|1|1000|7.3333|7333.3|0", "999999|0|1000|7.3333|7333.3|0",
          "999999|1|1000|7.3333|7333.3|3"},
         "1|3|2|1000|7333.3|7.3333|1000"},
        {"entrada tras volver a 0, el tipo no actualiza el costo",
         {{"E", 1, {{"A1", "10", "5", "50"}}}, {"S", 1, {{"A1", "10", "5", "50"}}},
          {"E", 2, {{"A1", "1000", "7.3333", "7333.30"}}}},
         {"202600|0|1000|5|7333.3|0", "202603|1|1000|5|7333.3|0", "999999|0|1000|5|7333.3|0",
          "999999|1|1000|5|7333.3|3"},
         "1|3|2|1000|7333.3|5|1000"},
        // A receipt after it averages with the 7 333.30 held at cost 5: (7 333.30 + 8 000) / 2 000
        // to three decimals, 7.667 (6.50 from 5 × 1 000).
        {"compra tras la entrada en 0",
         {{"E", 1, {{"A1", "10", "5", "50"}}}, {"S", 1, {{"A1", "10", "5", "50"}}},
          {"E", 2, {{"A1", "1000", "7.3333", "7333.30"}}}, {"C", 0, {{"A1", "1000", "8", "8000"}}}},
         {"202600|0|2000|7.667|15334|0", "202603|1|2000|7.667|15334|0", "999999|0|2000|7.667|15334|0",
          "999999|1|2000|7.667|15334|4"},
         "1|4|1|1000|8000|7.667|2000"},
        {"salida de un producto sin filas",
         {{"S", 1, {{"A1", "3", "5", "15"}}}},
         {"202600|0|-3|5|-15|0", "202603|1|-3|0|0|0", "999999|0|-3|5|-15|0", "999999|1|-3|0|0|1"},
         "1|1|12|3|15|0|-3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        int folio = 0;
        for (const auto& [tipo, tes, lineas] : c.documentos) {
            ++folio;
            const QDateTime momento(QDate(2026, 3, folio), QTime(9, 0));
            if (*tipo == 'C') {
                const LineaPrueba& l = lineas.front();
                ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, "
                                                            "CEC_Folio, CEC_Fecha, CEC_Estatus) VALUES (1, 1, ?, ?, '')"),
                                             {folio, momento.date()}),
                          1);
                ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, "
                                                            "CEC_Folio, CEC_Fecha, DEC_Consecutivo, PRD_Codigo, "
                                                            "DEC_Cantidad, ALM_Clave, DEC_CostoKardex, DEC_ImporteKardex) "
                                                            "VALUES (1, 1, ?, ?, 0, ?, ?, 1, ?, ?)"),
                                             {folio, momento.date(), l.producto, l.cantidad, l.costo, l.importe}),
                          1);
                ASSERT_EQ(ProcesaDocumentoStock(con, gUsuarioID, {&DescriptorEntradaCompra(), {1, 1, folio}, momento},
                                                QString::number(folio)),
                          ResultadoStock::Procesado);
                continue;
            }
            Documento(folio, momento.date(), tipo, tes, 1, lineas);
            ASSERT_EQ(Procesa(folio, tipo, momento), ResultadoStock::Procesado);
        }
        EXPECT_EQ(Saldos(QStringLiteral("A1")), c.saldos);
        EXPECT_EQ(Kardex(QStringLiteral("A1")).last(), QString::fromLatin1(c.kardex));
        EXPECT_EQ(Filas(QStringLiteral("SELECT EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, EXI_CostoActual, "
                                       "EXI_ImporteActual, EXI_UltimoMovKardex FROM INV_ExiGlobal WHERE PRD_Codigo = 'A1' "
                                       "ORDER BY EXI_AAAAMMProceso, ALM_Clave")),
                  c.saldos);
        const QStringList posteo = FotoExacta();
        ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        EXPECT_EQ(Diferencia(FotoExacta(), posteo), "") << "todo";
        // From the last movement's day on: the fold starts from the kardex row before it.
        ASSERT_TRUE(RecalculaKardexTrasPosteo(*con, 1, {QStringLiteral("A1")}, QDate(2026, 3, folio), {}));
        EXPECT_EQ(Diferencia(FotoExacta(), posteo), "") << "desde el último";

        Ejecuta(QStringLiteral("DELETE FROM INV_Kardex; DELETE FROM INV_Existencias; DELETE FROM INV_ExiGlobal; "
                               "DELETE FROM INV_DetalleEntradaSalida; DELETE FROM INV_CuerpoEntradaSalida; "
                               "DELETE FROM INV_DetalleEntradaCompra; DELETE FROM INV_CuerpoEntradaCompra"));
    }
}

TEST_P(AfectaExistenciasPrueba, TextosConSignosSeEscribenTalCual)
{
    // Quotes, backslashes, commas, braces and the word NULL travel inside the batched values as
    // any other text, through the posting and through the rebuild.
    const QString texto = QStringLiteral("Dijo \"sí\", {urgente} C:\\almacén\\ NULL");
    Documento(30, QDate(2026, 6, 1), "E", 1, 1, {{"C3", "1", "5", "5"}});
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Observaciones = ? "
                                                "WHERE CES_Folio = 30"),
                                 {texto}),
              1);
    const QString sql = QStringLiteral("SELECT KAR_VendidoOCompradoA FROM INV_Kardex WHERE KAR_Folio = 30");
    ASSERT_EQ(Procesa(30, "E"), ResultadoStock::Procesado);
    EXPECT_EQ(Filas(sql), QStringList{texto});
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Filas(sql), QStringList{texto});
}

TEST_P(AfectaExistenciasPrueba, DocumentosQueNoSePostean)
{
    Documento(1, QDate(2026, 3, 5), "E", 1, 1, {{"A1", "10", "7", "70"}});
    ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
    const QStringList antes = Foto();
    // Warehouse 0: the whole document fails.
    Documento(2, QDate(2026, 3, 6), "E", 1, 0, {{"A1", "1", "7", "7"}});
    // A failure on the third line (its kardex number is taken) undoes the first two.
    Documento(3, QDate(2026, 3, 6), "E", 1, 1, {{"A1", "1", "7", "7"}, {"B2", "1", "7", "7"}, {"C3", "1", "7", "7"}});
    Ejecuta(QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, KAR_Consecutivo, "
                           "KAR_Tipo) VALUES (1, 'C3', 1, '2020-01-01', 1, 2)"));
    const QStringList conOtro = Foto();
    // Posted, cancelled or missing: nothing to do, nothing to say.
    Documento(4, QDate(2026, 3, 6), "E", 1, 1, {{"A1", "1", "7", "7"}});
    Documento(5, QDate(2026, 3, 6), "E", 1, 1, {{"A1", "1", "7", "7"}});
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Estatus = 'A' WHERE CES_Folio = 4;"
                           "UPDATE INV_CuerpoEntradaSalida SET CES_Estatus = 'B' WHERE CES_Folio = 5"));
    struct Caso {
        const char* que;
        int folio;
        ResultadoStock esperado;
    };
    const Caso casos[] = {{"almacén 0", 2, ResultadoStock::Fallido},
                          {"falla la tercera línea", 3, ResultadoStock::Fallido},
                          {"ya procesado", 4, ResultadoStock::Silencioso},
                          {"cancelado", 5, ResultadoStock::Silencioso},
                          {"no existe", 6, ResultadoStock::Silencioso}};
    for (const Caso& c : casos) {
        EXPECT_EQ(Procesa(c.folio, "E"), c.esperado) << c.que;
        EXPECT_EQ(Foto(), conOtro) << c.que;
    }
    EXPECT_EQ(Filas(QStringLiteral("SELECT CES_Folio, CES_Estatus FROM INV_CuerpoEntradaSalida ORDER BY CES_Folio")),
              QStringList({"1|A", "2|", "3|", "4|A", "5|B"}));
    EXPECT_EQ(conOtro.size(), antes.size() + 1);
}

TEST_P(AfectaExistenciasPrueba, EntradasQueYaNoCabenEnLaColumnaNoPosteanNada)
{
    // The period's entries already at what the column holds, or beyond it (SQLite stores any
    // number): one more entry fails the whole document rather than storing a sum the column
    // cannot hold or losing what the row held.
    Documento(1, QDate(2026, 3, 5), "E", 1, 1, {{"A1", "10", "7", "70"}});
    ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
    Documento(2, QDate(2026, 3, 6), "E", 1, 1, {{"B2", "1", "7", "7"}, {"A1", "1", "7", "7"}});
    struct Caso {
        const char* valor;
        bool cabeEnElServidor;  // else only SQLite can hold it
    };
    for (const Caso c : {Caso{"99999999999999.9999", true}, Caso{"1000000000000000", false},
                         Caso{"-1000000000000000", false}}) {
        if (EsPostgres() && !c.cabeEnElServidor) continue;
        const QString valor = QString::fromLatin1(c.valor);
        Ejecuta(QStringLiteral("UPDATE INV_Existencias SET EXI_ImporteEntrada = %1 "
                               "WHERE PRD_Codigo = 'A1' AND EXI_AAAAMMProceso = 999999 AND ALM_Clave = 0")
                    .arg(valor));
        const QStringList antes = Foto();
        EXPECT_EQ(Procesa(2, "E"), ResultadoStock::Fallido) << c.valor;
        EXPECT_EQ(Foto(), antes) << c.valor;
    }
}

TEST_P(AfectaExistenciasPrueba, UnSaldoQueNoCabeNombraSuProducto)
{
    Documento(1, QDate(2026, 3, 5), "E", 1, 1, {{"A1", "10", "7", "70"}});
    ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
    Documento(2, QDate(2026, 3, 6), "E", 1, 1, {{"B2", "1", "7", "7"}, {"A1", "1", "7", "7"}});
    Ejecuta(QStringLiteral("UPDATE INV_Existencias SET EXI_CantidadEntrada = 99999999999999.5 "
                           "WHERE PRD_Codigo = 'A1' AND EXI_AAAAMMProceso = 202603"));
    con->LimpiaErrores();
    EXPECT_EQ(Procesa(2, "E"), ResultadoStock::Fallido);
    QStringList errores;
    for (const sql::ErrorBD& e : con->Errors()) errores << e.descripcion;
    EXPECT_TRUE(errores.contains(QStringLiteral("Un saldo del producto A1 no cabe en su columna.")))
        << errores.join(QLatin1Char('/')).toStdString();
}

TEST_P(AfectaExistenciasPrueba, UnPosteoAtrasadoQueDejaUnValorFueraDeSuColumnaNoPosteaNada)
{
    // Warehouse 2 owes 100 000 units (an exit beyond its stock), so all warehouses together
    // hold little; warehouse 1 then takes 100 000 units keeping the cost it holds.
    Documento(1, QDate(2026, 1, 2), "S", 1, 2, {{"A1", "100000", "1", "100000"}});
    Documento(2, QDate(2026, 3, 1), "E", 2, 1, {{"A1", "100000", "1", "100000"}});
    ASSERT_EQ(Procesa(1, "S"), ResultadoStock::Procesado);
    ASSERT_EQ(Procesa(2, "E"), ResultadoStock::Procesado);
    // One unit dated before that entry sets warehouse 1's cost to 10 000 000 000: after the
    // entry the warehouse would be worth 10^15, beyond its column (posted in date order, the
    // entry itself is refused).
    Documento(3, QDate(2026, 1, 10), "E", 1, 1, {{"A1", "1", "10000000000", "10000000000"}});
    const QStringList antes = FotoExacta();
    con->LimpiaErrores();
    EXPECT_EQ(Procesa(3, "E"), ResultadoStock::Fallido);
    EXPECT_TRUE(Errores().contains(QStringLiteral("Un saldo del producto A1 no cabe en su columna.")))
        << Errores().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(Diferencia(FotoExacta(), antes), "");
    EXPECT_EQ(Filas(QStringLiteral("SELECT CES_Estatus FROM INV_CuerpoEntradaSalida WHERE CES_Folio = 3")),
              QStringList{QString()});
}

TEST_P(AfectaExistenciasPrueba, UnSaldoQueYaNoCabeEnSuColumnaNoPosteaNada)
{
    // An entry of 11 (its type keeps the cost) on a stock whose new figures leave the
    // NUMERIC(18,4) column: the server refuses such a figure, SQLite would store it as it came.
    Documento(1, QDate(2026, 3, 5), "E", 2, 1, {{"A1", "10", "7", "70"}});
    ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
    Documento(2, QDate(2026, 3, 6), "E", 2, 1, {{"B2", "1", "7", "7"}, {"A1", "11", "0", "0"}});
    struct Caso {
        const char* que;
        const char* existencia;
        const char* costo;
        const char* importe;
        bool soloSQLite;  // a stored figure beyond its column, which only SQLite holds
    };
    const Caso casos[] = {
        {"la existencia, diez antes del límite", "99999999999990", "0", "0", false},
        {"el valor, existencia por costo", "99999999999", "1000", "99999999999000", false},
        // Beyond the money type itself: the fold's product would be 0.
        {"el valor, más allá del tipo", "10000000000000", "1000000", "0", false},
        {"una existencia guardada más allá de la columna", "10000000000000000", "0", "0", true},
    };
    for (const Caso& c : casos) {
        if (c.soloSQLite && EsPostgres()) continue;
        SaldoA1(c.existencia, c.costo, c.importe);
        const QStringList antes = FotoExacta();
        con->LimpiaErrores();
        EXPECT_EQ(Procesa(2, "E"), ResultadoStock::Fallido) << c.que;
        EXPECT_TRUE(Errores().contains(QStringLiteral("Un saldo del producto A1 no cabe en su columna.")))
            << c.que << ": " << Errores().join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(Diferencia(FotoExacta(), antes), "") << c.que;
        EXPECT_EQ(Filas(QStringLiteral("SELECT CES_Estatus FROM INV_CuerpoEntradaSalida WHERE CES_Folio = 2")),
                  QStringList{QString()})
            << c.que;
    }
    // Up to the column's last cent an entry still posts (its existence is kept to two decimals).
    Documento(3, QDate(2026, 3, 6), "E", 2, 1, {{"A1", "9.99", "0", "0"}});
    SaldoA1("99999999999990", "0", "0");
    ASSERT_EQ(Procesa(3, "E"), ResultadoStock::Procesado);
    // SQLite holds the figure as the nearest floating point number, ...984375, which is also the
    // nearest to .98: read back as the shortest decimal that gives it.
    const QString esperada = EsPostgres() ? QStringLiteral("99999999999999.9900") : QStringLiteral("99999999999999.9800");
    int filas = 0;
    for (const QString& fila : FotoExacta())
        if (fila.startsWith(QStringLiteral("INV_Existencias|A1|999999|"))) {
            EXPECT_EQ(fila.split(QLatin1Char('|')).value(4), esperada) << fila.toStdString();
            ++filas;
        }
    EXPECT_EQ(filas, 2);
}

TEST_P(AfectaExistenciasPrueba, LosImportesDeDieciochoCifrasSePosteanComoLosRegenera)
{
    // Figures with all 18 digits a column holds, in the lines and in the stored stock the next
    // posting goes on from: the postings leave to the last ten-thousandth what a rebuild writes.
    Documento(1, QDate(2026, 3, 5), "E", 2, 1,
              {{"A1", "99999999999999.99", "0", "0"}, {"B2", "1", "7", "98765432109876.5432"}});
    Documento(2, QDate(2026, 3, 6), "S", 1, 1,
              {{"A1", "12345678901234.5678", "0", "0"}, {"B2", "1", "7", "12345678901234.5678"}});
    ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
    ASSERT_EQ(Procesa(2, "S"), ResultadoStock::Procesado);
    const QStringList posteo = FotoExacta();
    if (EsPostgres()) {
        // SQLite holds these figures as floating point: only the server keeps every digit.
        EXPECT_TRUE(posteo.contains(QStringLiteral("INV_Existencias|A1|999999|1|87654321098765.4222|0.0000|0.0000|"
                                                   "99999999999999.9900|0.0000|12345678901234.5678|0.0000|0.0000|"
                                                   "0.0000|0.0000|0.0000")))
            << posteo.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(posteo.contains(QStringLiteral("INV_Kardex|B2|1|1|1.0000|98765432109876.5432|7.0000|1.0000")))
            << posteo.join(QLatin1Char('\n')).toStdString();
    }
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Diferencia(FotoExacta(), posteo), "");
}

TEST_P(AfectaExistenciasPrueba, LosAcumuladosDelPeriodoConservanTodasSusCifras)
{
    // Entries and exits of the period with every figure the column holds: a posting adds its
    // own to them and leaves the others as they were, to the last decimal.
    Documento(1, QDate(2026, 3, 5), "E", 1, 1, {{"A1", "10", "7", "70"}});
    ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
    Ejecuta(QStringLiteral("UPDATE INV_Existencias SET EXI_CantidadEntrada = 98765432109876.5432, "
                           "EXI_ImporteEntrada = 12345678901234.5678, EXI_CantidadSalida = 11111111111111.1111, "
                           "EXI_ImporteSalida = 99999999999900.9900 WHERE PRD_Codigo = 'A1'"));
    struct Caso {
        const char* que;
        int folio;
        const char* tipo;
        const char* diferencias;  // entries' quantity and amount, exits' quantity and amount
    };
    const Caso casos[] = {{"una salida", 2, "S", "0|0|4|28"}, {"una entrada", 3, "E", "2|14|0|0"}};
    const QString sql = QStringLiteral(
        "SELECT EXI_AAAAMMProceso, ALM_Clave, EXI_CantidadEntrada - 98765432109876.5432 AS CE, "
        "EXI_ImporteEntrada - 12345678901234.5678 AS IE, EXI_CantidadSalida - 11111111111111.1111 AS CS, "
        "EXI_ImporteSalida - 99999999999900.9900 AS ISA FROM INV_Existencias WHERE PRD_Codigo = 'A1' "
        "ORDER BY EXI_AAAAMMProceso, ALM_Clave");
    QStringList esperado{QStringLiteral("202600|0|0|0|0|0"), QStringLiteral("202603|1|0|0|0|0"),
                         QStringLiteral("999999|0|0|0|0|0"), QStringLiteral("999999|1|0|0|0|0")};
    for (const Caso& c : casos) {
        if (*c.tipo == 'S') Documento(c.folio, QDate(2026, 3, 6), c.tipo, 1, 1, {{"A1", "4", "7", "28"}});
        else Documento(c.folio, QDate(2026, 3, 7), c.tipo, 2, 1, {{"A1", "2", "7", "14"}});
        ASSERT_EQ(Procesa(c.folio, c.tipo), ResultadoStock::Procesado) << c.que;
        for (QString& fila : esperado) {
            QStringList partes = fila.split(QLatin1Char('|'));
            const QStringList mas = QString::fromLatin1(c.diferencias).split(QLatin1Char('|'));
            for (int i = 0; i < 4; ++i) partes[2 + i] = QString::number(partes[2 + i].toInt() + mas[i].toInt());
            fila = partes.join(QLatin1Char('|'));
        }
        EXPECT_EQ(Filas(sql), esperado) << c.que;
    }
}

TEST_P(AfectaExistenciasPrueba, DosEstacionesPosteanUnDocumentoUnaVez)
{
    if (!EsPostgres()) GTEST_SKIP() << "SQLite sirve una transacción de escritura a la vez";
    Documento(1, QDate(2026, 3, 5), "E", 1, 1, {{"A1", "10", "7", "70"}, {"B2", "2", "3", "6"}});
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_EQ(AfectaExistencias(*con, Doc(1, "E")), ResultadoStock::Procesado);
    ResultadoStock otra = ResultadoStock::Procesado;
    std::thread estacion([&] {
        auto con2 = base->Abre();
        otra = AfectaExistencias(*con2, Doc(1, "E"));
        con2->RollbackTrans();
    });
    QThread::msleep(300);  // the other workstation waits on the claimed header
    ASSERT_TRUE(con->CommitTrans());
    estacion.join();
    EXPECT_EQ(otra, ResultadoStock::Silencioso);
    EXPECT_EQ(Kardex(QStringLiteral("A1")), QStringList({"1|1|2|10|70|7|10"}));
    EXPECT_EQ(Saldos(QStringLiteral("B2")).last(), QStringLiteral("999999|1|2|3|6|1"));
}

TEST_P(AfectaExistenciasPrueba, UnaEntradaPorCompraNoEsOtraEntrada)
{
    // A receipt of 10 moves the existence but not the period's other entries (nor their last
    // entry): the stock enquiry counts it once, as a purchase. Posted and rebuilt alike.
    Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                           "CEC_Estatus) VALUES (1, 1, 1, '2026-03-05 00:00:00', '');"
                           "INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                           "DEC_Consecutivo, PRD_Codigo, DEC_Cantidad, ALM_Clave, DEC_CostoKardex, DEC_ImporteKardex) "
                           "VALUES (1, 1, 1, '2026-03-05 00:00:00', 0, 'A1', 10, 1, 7, 70)"));
    Documento(2, QDate(2026, 3, 6), "E", 1, 1, {{"A1", "2", "7", "14"}});
    ASSERT_EQ(ProcesaDocumentoStock(con, gUsuarioID, {&DescriptorEntradaCompra(), {1, 1, 1}, QDateTime(QDate(2026, 3, 5), QTime(9, 0))},
                                    QStringLiteral("1")),
              ResultadoStock::Procesado);
    ASSERT_EQ(Procesa(2, "E"), ResultadoStock::Procesado);
    const QString entradas = QStringLiteral(
        "SELECT EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, EXI_CantidadEntrada, EXI_ImporteEntrada, "
        "ENS_FolioEntrada FROM INV_Existencias WHERE PRD_Codigo = 'A1' ORDER BY EXI_AAAAMMProceso, ALM_Clave");
    const QStringList esperado{"202600|0|12|2|14|2", "202603|1|12|2|14|2", "999999|0|12|2|14|2", "999999|1|12|2|14|2"};
    EXPECT_EQ(Filas(entradas), esperado);
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Filas(entradas), esperado);
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate(2026, 3, 1)).ok);
    EXPECT_EQ(Filas(entradas), esperado);
}

TEST_P(AfectaExistenciasPrueba, DosSalidasNoLlevanElAlmacenANegativo)
{
    // Stock 10; two exits of 8 both passed the check made before processing. The second one,
    // posted while (or after) the first one held the rows, finds 2 and posts nothing.
    Documento(1, QDate(2026, 3, 1), "E", 1, 1, {{"A1", "10", "5", "50"}});
    Documento(2, QDate(2026, 3, 2), "S", 1, 1, {{"B2", "0", "0", "0"}, {"A1", "8", "5", "40"}});
    Documento(3, QDate(2026, 3, 2), "S", 1, 1, {{"A1", "4", "5", "20"}, {"A1", "4", "5", "20"}});
    ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
    QStringList faltan2, faltan3{"x"};
    auto salida = [](int folio, QStringList* faltan) {
        DocumentoStock d = Doc(folio, "S");
        d.sinExistencia = faltan;
        return d;
    };
    ResultadoStock segunda = ResultadoStock::Procesado;
    if (EsPostgres()) {
        ASSERT_TRUE(con->BeginTrans());
        ASSERT_EQ(AfectaExistencias(*con, salida(2, &faltan2)), ResultadoStock::Procesado);
        std::thread estacion([&] {
            auto con2 = base->Abre();
            segunda = ProcesaDocumentoStock(con2, gUsuarioID, salida(3, &faltan3), QStringLiteral("3"));
        });
        QThread::msleep(300);  // the other workstation waits on A1's rows
        ASSERT_TRUE(con->CommitTrans());
        estacion.join();
    } else {
        ASSERT_EQ(ProcesaDocumentoStock(con, gUsuarioID, salida(2, &faltan2), QStringLiteral("2")), ResultadoStock::Procesado);
        segunda = ProcesaDocumentoStock(con, gUsuarioID, salida(3, &faltan3), QStringLiteral("3"));
    }
    EXPECT_TRUE(faltan2.isEmpty());
    EXPECT_EQ(segunda, ResultadoStock::Fallido);
    EXPECT_EQ(faltan3, QStringList({"A1"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CES_Estatus FROM INV_CuerpoEntradaSalida WHERE CES_Folio = 3")),
              QStringList({""}));
    EXPECT_TRUE(Saldos(QStringLiteral("A1")).contains(QStringLiteral("999999|1|2|5|10|2")));
    const QStringList posteado = Foto();
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Diferencia(Foto(), posteado), "");
}

TEST_P(AfectaExistenciasPrueba, UnaBajaMientrasOtraEstacionProcesaSacaElPosteo)
{
    // B cancels the exit while A's processing of it is posting: the cancel waits for it and
    // takes its movement out, rather than marking a posted document cancelled and leaving it.
    if (!EsPostgres()) GTEST_SKIP() << "SQLite sirve una transacción de escritura a la vez";
    Documento(1, QDate(2026, 3, 1), "E", 1, 1, {{"A1", "10", "5", "50"}});
    Documento(2, QDate(2026, 3, 2), "S", 1, 1, {{"A1", "3", "5", "15"}});
    ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
    const auto version = [&] {
        return Filas(QStringLiteral("SELECT CES_Estatus, VersionFila FROM INV_CuerpoEntradaSalida WHERE CES_Folio = 2"));
    };
    ASSERT_EQ(version(), QStringList({"|1"}));
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_EQ(AfectaExistencias(*con, Doc(2, "S")), ResultadoStock::Procesado);
    bool cancelada = false;
    std::thread estacion([&] {
        auto con2 = base->Abre();
        cancelada = CancelaDocumentoStock(con2, gUsuarioID, Doc(2, "S"), {}, 14, QStringLiteral("Baja"));
    });
    QThread::msleep(300);  // B waits on the header A claimed
    ASSERT_TRUE(con->CommitTrans());
    estacion.join();
    EXPECT_TRUE(cancelada);
    // Posted (+1) and cancelled (+1): a window that loaded either version cannot save over it.
    EXPECT_EQ(version(), QStringList({"B|3"}));
    EXPECT_EQ(Kardex(QStringLiteral("A1")), QStringList({"1|1|2|10|50|5|10"}));
    EXPECT_TRUE(Saldos(QStringLiteral("A1")).contains(QStringLiteral("999999|1|10|5|50|1")));
}

TEST_P(AfectaExistenciasPrueba, DosEstacionesPosteanYCancelanLosMismosProductosSinInterbloqueo)
{
    // Each workstation posts its own documents of the same three products (many dated before
    // what is posted, so they recompute what follows) and cancels every third one as it goes.
    // Every posting and cancel goes through, and the rows are what a rebuild writes.
    constexpr int kPorEstacion = 100;
    std::mt19937 azar(11);
    auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    const QStringList productos{"A1", "B2", "C3"};
    for (int folio = 1; folio <= 2 * kPorEstacion; ++folio) {
        std::vector<LineaPrueba> lineas;
        for (int n = entre(2, 3); n > 0; --n) {
            const int cantidad = entre(1, 9);
            lineas.push_back({productos[entre(0, 2)], QString::number(cantidad), QStringLiteral("2.5"),
                              QString::number(cantidad * 2.5, 'f', 2)});
        }
        Documento(folio, QDate(2026, 1, 1).addDays(entre(0, 200)), folio % 4 == 0 ? "S" : "E", 1, entre(1, 2), lineas);
    }
    std::atomic<int> fallas{0};
    auto estacion = [&](int primero) {
        auto propia = base->Abre();
        for (int i = 0; i < kPorEstacion; ++i) {
            const int folio = primero + i;
            const char* tipo = folio % 4 == 0 ? "S" : "E";
            if (ProcesaDocumentoStock(propia, gUsuarioID, Doc(folio, tipo, QDateTime(QDate(2026, 12, 1), QTime(9, 0)).addSecs(i)),
                                      QString::number(folio)) != ResultadoStock::Procesado)
                ++fallas;
            if (i % 3 == 2) {
                const int otro = folio - 1;
                if (!CancelaDocumentoStock(propia, gUsuarioID, Doc(otro, otro % 4 == 0 ? "S" : "E"), {}, 14, QStringLiteral("Baja")))
                    ++fallas;
            }
        }
    };
    std::thread una(estacion, 1);
    std::thread otra(estacion, 1 + kPorEstacion);
    una.join();
    otra.join();
    EXPECT_EQ(fallas, 0);
    const QStringList posteado = Foto();
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Diferencia(Foto(), posteado), "");
}

TEST_P(AfectaExistenciasPrueba, UnInterbloqueoSeReintentaPocasVeces)
{
    // The server aborts the first attempts to break a deadlock. The posting (or cancel) runs
    // again, a bounded number of times, whether the deadlock is the failure reported or an
    // earlier one that left the transaction aborted, so that the failure reported is a later
    // statement's. Any other failure is final at once; nothing of a failed attempt remains.
    enum class Falla { Interbloqueo, InterbloqueoTapado, Otra };
    int intentos = 0;
    // The first `abortados` attempts fail. On the server the deadlock is the server's own error
    // (its next statements are refused as run in an aborted transaction); SQLite, which never
    // meets one, records it as the server's would be recorded.
    auto falla = [&](sql::Conexion& c, int abortados, Falla f) {
        if (++intentos > abortados) return true;
        if (f != Falla::Otra) {
            if (c.motor() == sql::Motor::PostgreSQL)
                c.Ejecuta(QStringLiteral("DO $$ BEGIN RAISE EXCEPTION 'interbloqueo' "
                                         "USING ERRCODE = 'deadlock_detected'; END $$"));
            else
                c.RegistraError(sql::nativo::kBloqueoInterbloqueo, QStringLiteral("interbloqueo"),
                                sql::hresult::kFallaNoEspecificada);
        }
        if (f != Falla::Interbloqueo) c.Ejecuta(QStringLiteral("SELECT 1 FROM tabla_que_no_existe"));
        return false;
    };
    struct Caso {
        const char* que;
        int abortados;
        Falla falla;
        bool cancela;
        bool hecho;
        int intentosMin, intentosMax;
    };
    const Caso casos[] = {
        {"un interbloqueo informado", 1, Falla::Interbloqueo, false, true, 2, 2},
        {"tres interbloqueos tapados por la falla siguiente", 3, Falla::InterbloqueoTapado, false, true, 4, 4},
        {"cancelación: dos interbloqueos tapados", 2, Falla::InterbloqueoTapado, true, true, 3, 3},
        {"interbloqueo sin fin: se rinde", 1000, Falla::InterbloqueoTapado, false, false, 3, 10},
        {"cancelación con interbloqueo sin fin", 1000, Falla::Interbloqueo, true, false, 3, 10},
        {"otra falla: no se repite", 1000, Falla::Otra, false, false, 1, 1},
    };
    int folio = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ++folio;
        Documento(folio, QDate(2026, 3, 5), "E", 1, 1, {{"A1", "10", "7", "70"}, {"B2", "2", "3.25", "6.50"}});
        if (c.cancela) {
            ASSERT_EQ(Procesa(folio, "E"), ResultadoStock::Procesado);
        }
        const QStringList antes = Foto();
        intentos = 0;
        bool hecho;
        if (c.cancela) {
            hecho = CancelaDocumentoStock(con, gUsuarioID, Doc(folio, "E"), [&] { return falla(*con, c.abortados, c.falla); }, 14,
                                          QStringLiteral("Baja"));
        } else {
            PasosDocumentoStock pasos;
            pasos.antes = [&](sql::Conexion& k) { return falla(k, c.abortados, c.falla); };
            hecho = ProcesaDocumentoStock(con, gUsuarioID, Doc(folio, "E"), QString::number(folio), {}, pasos) ==
                    ResultadoStock::Procesado;
        }
        EXPECT_EQ(hecho, c.hecho);
        EXPECT_GE(intentos, c.intentosMin);
        EXPECT_LE(intentos, c.intentosMax);
        EXPECT_FALSE(con->EnTransaccion());
        const QStringList estatus = Filas(
            QStringLiteral("SELECT CES_Estatus, VersionFila FROM INV_CuerpoEntradaSalida WHERE CES_Folio = ?"), {folio});
        if (!c.hecho) {
            EXPECT_EQ(Foto(), antes);
            EXPECT_EQ(estatus, QStringList{c.cancela ? QStringLiteral("A|2") : QStringLiteral("|1")});
        } else {
            // Done once: one kardex row a line while posted, none once cancelled, the version
            // moved once a change.
            EXPECT_EQ(estatus, QStringList{c.cancela ? QStringLiteral("B|3") : QStringLiteral("A|2")});
            EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM INV_Kardex WHERE KAR_Folio = ?"), {folio}),
                      QStringList{c.cancela ? QStringLiteral("0") : QStringLiteral("2")});
        }
    }
    // What stands is what a rebuild writes.
    const QStringList resultado = Foto();
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Diferencia(Foto(), resultado), "");
}

// Balance tables refilled after the server counted them empty (a bulk load, a regeneration
// before autovacuum caught up) are taken for one row until counted again; counted right, a
// document of a thousand lines outweighs a table of a few thousand rows. Either way a posting
// must never walk the tables once per row of the document, nor read them whole; counted right,
// it reaches each row through its whole key, not through all of a product's months (costs
// that would grow with every month of history).
TEST_P(AfectaExistenciasPrueba, UnPosteoNoRecorreLosSaldosQueElServidorCreeVacios)
{
    if (!EsPostgres()) GTEST_SKIP() << "SQLite plans without counts of its own";
    if (!PuedeFijarEstadisticas(*con)) GTEST_SKIP() << "the session cannot set the server's counts";
    Ejecuta(QStringLiteral(
        "INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, PRD_UnidadCompra, PRD_UnidadVenta, "
        "TII_Clave, TIM_Clave) SELECT 'P' || LPAD(CAST(i AS VARCHAR), 5, '0'), 'P', 1, 2101, 1, 1, 1, 1 "
        "FROM generate_series(1, 5000) i;"
        "INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, "
        "EXI_CostoActual, EXI_ImporteActual) SELECT 1, PRD_Codigo, p, a, 0, 0, 0 FROM GEN_Producto CROSS JOIN "
        "(VALUES (202600), (202612), (999999)) x(p) CROSS JOIN (VALUES (0), (1)) y(a) WHERE PRD_Codigo LIKE 'P%';"
        "INSERT INTO INV_ExiGlobal (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, "
        "EXI_CostoActual, EXI_ImporteActual) SELECT EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, 0, 0, 0 "
        "FROM INV_Existencias"));
    // A node that reads a balance table whole: a sequential scan, or an index walked without a
    // condition. With `mesPorMes`, also an index walked without naming the period: every month
    // of the product's history. (Counted empty, the server takes any index for as good as the
    // key's, but never walks a table whole.)
    static const QRegularExpression nodo(
        QStringLiteral("(Seq Scan|Index Scan(?: Backward)? using \\w+|Index Only Scan(?: Backward)? using \\w+) on "
                       "(inv_existencias|inv_exiglobal)\\b"));
    const auto completa = [&](const QStringList& plan, qsizetype i, bool mesPorMes) {
        const auto m = nodo.match(plan[i]);
        if (!m.hasMatch()) return false;
        if (m.captured(1) == QLatin1String("Seq Scan")) return true;
        for (qsizetype j = i + 1; j < plan.size() && !plan[j].contains(QLatin1String("->")); ++j)
            if (plan[j].contains(QLatin1String("Index Cond:")))
                return mesPorMes && !plan[j].contains(QLatin1String("exi_aaaammproceso"));
        return true;
    };
    static const QRegularExpression escritura(
        QStringLiteral("UPDATE INV_ExiGlobal|INSERT INTO INV_ExiGlobal .* DO UPDATE"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    struct Caso {
        const char* nombre;
        bool vacias;   // the counts say "empty" over the loaded tables
        int lineas;    // products P(n * paso - resta)
        int paso, resta;
        const char* producto;  // one of them, which takes 2 units worth 10
    };
    int folio = 0;
    for (const Caso& c : {Caso{"contadas, un documento de mil líneas", false, 1000, 5, 1, "P00004"},
                          Caso{"contadas vacías", true, 40, 100, 0, "P02000"}}) {
        SCOPED_TRACE(c.nombre);
        if (c.vacias)
            ASSERT_TRUE(CuentaVaciasConPaginas(*con, {QStringLiteral("INV_Existencias"), QStringLiteral("INV_ExiGlobal")}));
        else
            Ejecuta(QStringLiteral("ANALYZE INV_Existencias; ANALYZE INV_ExiGlobal"));
        std::vector<LineaPrueba> lineas;
        for (int i = 1; i <= c.lineas; ++i)
            lineas.push_back({QStringLiteral("P%1").arg(i * c.paso - c.resta, 5, 10, QLatin1Char('0')),
                              QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("10")});
        Documento(++folio, QDate(2026, 12, 1), "E", 1, 1, lineas);

        PlanesObservados planes(*con, QStringLiteral("INV_Existencias|INV_ExiGlobal"));
        ASSERT_EQ(Procesa(folio, "E"), ResultadoStock::Procesado);
        planes.Termina();
        int escrituras = 0;
        for (const auto& [sentencia, plan] : planes.planes) {
            const std::string texto = sentencia.toStdString() + "\n" + plan.join(QLatin1Char('\n')).toStdString();
            // The mirror's write: an update, or an insert that finds its rows taken.
            if (escritura.match(sentencia).hasMatch()) ++escrituras;
            for (qsizetype i = 0; i < plan.size(); ++i) EXPECT_FALSE(completa(plan, i, !c.vacias)) << texto;
        }
        EXPECT_GT(escrituras, 0);
        EXPECT_EQ(Filas(QStringLiteral("SELECT EXI_ExistenciaActual, EXI_ImporteActual FROM INV_ExiGlobal WHERE "
                                       "PRD_Codigo = ? AND EXI_AAAAMMProceso = 999999 AND ALM_Clave = 1"),
                        {QString::fromLatin1(c.producto)}),
                  QStringList{QStringLiteral("2|10")});
    }
}

PROVEXA_INSTANCIA_MOTORES(AfectaExistenciasPrueba);

}  // namespace
