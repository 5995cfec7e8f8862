// The kardex rebuilt from the posted documents leaves what the postings left.

#include <QRegularExpression>
#include <QSqlQuery>
#include <functional>
#include <optional>
#include <random>
#include <thread>

#include "base_kardex.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "inventory/kardex/descriptor_documento.h"
#include "inventory/kardex/hilo_plegado.h"
#include "inventory/kardex/lectura_movimientos.h"
#include "inventory/kardex/lectura_partida.h"
#include "inventory/kardex/regenera_kardex.h"
#include "platform/sql/estadisticas.h"
#include "support/sesion_observada.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

struct DocumentoAlAzar {
    int folio = 0;
    QDate fecha;
    const char* tipo = "E";
    int tes = 1;
    int almacen = 1;
    std::vector<LineaPrueba> lineas;
};

class RegeneraKardexPrueba : public PruebaKardex {
protected:
    // Entries that update the cost or not, exits (some beyond the stock), quantities of 0,
    // three products (or those given) in two warehouses, over a year and a half (or the days given).
    std::vector<DocumentoAlAzar> Historia(unsigned semilla, int documentos, int empresa = 1, int primerFolio = 1,
                                          const QStringList& productos = {"A1", "B2", "C3"}, int dias = 540)
    {
        std::mt19937 azar(semilla);
        auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
        std::vector<DocumentoAlAzar> r;
        for (int i = 0; i < documentos; ++i) {
            DocumentoAlAzar d;
            d.folio = primerFolio + i;
            d.fecha = QDate(2026, 1, 1).addDays(entre(0, dias));
            const int clase = entre(0, 2);
            d.tipo = clase == 2 ? "S" : "E";
            d.tes = clase == 1 ? 2 : 1;
            d.almacen = entre(1, 2);
            for (int n = entre(1, 3); n > 0; --n) {
                const QString producto = productos[entre(0, int(productos.size()) - 1)];
                const int cantidad = entre(0, 6) == 0 ? 0 : entre(1, 20);
                const int centavos = entre(100, 2500);
                const Moneda costo = Moneda::DeDiezmilesimos(centavos * 100);
                const Moneda importe = MultiplicaMoneda(costo, Moneda::DeDiezmilesimos(cantidad * 10000));
                d.lineas.push_back({producto, QString::number(cantidad), costo.Texto(), importe.Texto()});
            }
            Documento(d.folio, d.fecha, d.tipo, d.tes, d.almacen, d.lineas, empresa);
            r.push_back(d);
        }
        return r;
    }
    // Posts the documents in the order given, each at a later moment.
    void Postea(const std::vector<DocumentoAlAzar>& docs, int empresa = 1)
    {
        int minuto = 0;
        for (const DocumentoAlAzar& d : docs)
            ASSERT_EQ(Procesa(d.folio, d.tipo, QDateTime(QDate(2027, 7, 1), QTime(8, 0)).addSecs(60 * ++minuto), empresa),
                      ResultadoStock::Procesado)
                << d.folio;
    }
    void BorraExistencias(int empresa = 1)
    {
        for (const char* t : {"INV_Kardex", "INV_Existencias", "INV_ExiGlobal"})
            ASSERT_GE(con->EjecutaCambio(QStringLiteral("DELETE FROM %1 WHERE EMP_Clave = ?").arg(QString::fromLatin1(t)),
                                         {empresa}),
                      0);
    }
    // A count adjustment as the physical inventory writes it, then the products computed again.
    void Ajuste(const QString& producto, int almacen, const QDate& fecha, int conteo)
    {
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, "
                                                    "KAR_Consecutivo, KAR_ForClave, KAR_Folio, KAR_Tipo, TES_Clave, "
                                                    "TOD_Clave, KAR_Observacion, KAR_Existencia, KAR_Costo) SELECT 1, ?, "
                                                    "?, ?, COALESCE(MAX(KAR_Consecutivo), 0) + 1, 0, 7, 99, 0, 0, "
                                                    "'Ajuste Inventario Físico', ?, 0 FROM INV_Kardex WHERE EMP_Clave = 1 "
                                                    "AND PRD_Codigo = ? AND ALM_Clave = ?"),
                                     {producto, almacen, fecha, conteo, producto, almacen}),
                  1);
        ASSERT_TRUE(RecalculaKardex(*con, 1, {producto}, fecha));
    }
};

TEST_P(RegeneraKardexPrueba, HistoriasAlAzar)
{
    // Another company's rows are never touched.
    const auto otra = Historia(99, 6, 2, 500);
    Postea(otra, 2);
    const QStringList deLaOtra = Foto(2);

    for (unsigned semilla : {1u, 2u}) {
        SCOPED_TRACE(semilla);
        auto docs = Historia(semilla, 30, 1, 100 * int(semilla));
        // Posted in an order of their own: many are dated before what was already posted.
        std::shuffle(docs.begin(), docs.end(), std::mt19937(semilla + 7));
        Postea(docs);
        const QStringList posteado = Foto();

        EXPECT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        EXPECT_EQ(Diferencia(Foto(), posteado), "") << "todo";
        EXPECT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate(2026, 9, 15)).ok);
        EXPECT_EQ(Diferencia(Foto(), posteado), "") << "a media historia";
        EXPECT_TRUE(RecalculaKardex(*con, 1, {"B2", "B2"}, QDate(2027, 2, 1)));
        EXPECT_EQ(Diferencia(Foto(), posteado), "") << "un producto";

        // Counts kept by every rebuild, in their place.
        Ajuste(QStringLiteral("A1"), 1, QDate(2026, 6, 30), 5);
        Ajuste(QStringLiteral("C3"), 2, QDate(2027, 3, 1), 0);
        const QStringList conConteos = Foto();
        EXPECT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        EXPECT_EQ(Diferencia(Foto(), conConteos), "") << "todo, con conteos";
        EXPECT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate(2026, 8, 1)).ok);
        EXPECT_EQ(Diferencia(Foto(), conConteos), "") << "a media historia, con conteos";
        EXPECT_EQ(Filas(QStringLiteral("SELECT KAR_Existencia FROM INV_Kardex WHERE KAR_Tipo = 99 ORDER BY PRD_Codigo")),
                  QStringList({"5", "0"}));

        // The balance at a date is the last kardex row of each warehouse on or before it.
        const CondicionSQL alDia = ExistenciaAFecha(QDate(2030, 1, 1), CondicionSQL(QStringLiteral("EMP_Clave = ?"), {1}));
        EXPECT_EQ(Filas(QStringLiteral("SELECT PRD_Codigo, ALM_Clave, Existencia, Costo FROM (") + alDia.texto +
                            QStringLiteral(") X ORDER BY PRD_Codigo, ALM_Clave"),
                        alDia.valores),
                  Filas(QStringLiteral("SELECT PRD_Codigo, ALM_Clave, EXI_ExistenciaActual, EXI_CostoActual FROM "
                                       "INV_Existencias WHERE EMP_Clave = 1 AND EXI_AAAAMMProceso = 999999 AND "
                                       "ALM_Clave > 0 ORDER BY PRD_Codigo, ALM_Clave")));

        // Cancelling a posted document leaves what posting the others leaves.
        Ejecuta(QStringLiteral("DELETE FROM INV_Kardex WHERE KAR_Tipo = 99"));
        ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        const DocumentoAlAzar& cancelado = docs[docs.size() / 2];
        const QStringList antesDeCancelar = Foto();
        // A cancellation whose give-backs fail changes nothing.
        EXPECT_FALSE(CancelaDocumentoStock(con, gUsuarioID, Doc(cancelado.folio, cancelado.tipo), [] { return false; }, 14,
                                           QStringLiteral("Baja")));
        EXPECT_EQ(Diferencia(Foto(), antesDeCancelar), "");
        ASSERT_TRUE(CancelaDocumentoStock(con, gUsuarioID, Doc(cancelado.folio, cancelado.tipo), {}, 14, QStringLiteral("Baja")));
        const QStringList cancelada = Foto();
        BorraExistencias();
        Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Estatus = '' WHERE EMP_Clave = 1 AND CES_Estatus = 'A'"));
        std::vector<DocumentoAlAzar> restantes;
        for (const auto& d : docs)
            if (d.folio != cancelado.folio) restantes.push_back(d);
        Postea(restantes);
        EXPECT_EQ(Diferencia(Foto(), cancelada), "") << "baja";

        BorraExistencias();
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleEntradaSalida WHERE EMP_Clave = 1;"
                               "DELETE FROM INV_CuerpoEntradaSalida WHERE EMP_Clave = 1"));
    }
    EXPECT_EQ(Foto(2), deLaOtra);
}

TEST_P(RegeneraKardexPrueba, CadaFilaGuardaElEstadoDeTodosLosAlmacenesTrasElla)
{
    // A1 in two warehouses (entries that keep the cost), posted in date order: each row keeps its number among all the
    // product's movements and what all warehouses held after it.
    Documento(1, QDate(2026, 3, 1), "E", 2, 1, {{"A1", "10", "5", "50"}});
    Documento(2, QDate(2026, 3, 1), "E", 2, 2, {{"A1", "5", "8", "40"}});
    Documento(3, QDate(2026, 4, 1), "S", 1, 1, {{"A1", "3", "5", "15"}});
    Documento(4, QDate(2026, 6, 1), "E", 2, 2, {{"A1", "2", "8", "16"}});
    for (int folio : {1, 2}) ASSERT_EQ(Procesa(folio, "E"), ResultadoStock::Procesado);
    ASSERT_EQ(Procesa(3, "S"), ResultadoStock::Procesado);
    ASSERT_EQ(Procesa(4, "E"), ResultadoStock::Procesado);
    const QString estados = QStringLiteral(
        "SELECT ALM_Clave, KAR_Consecutivo, KAR_ConsecutivoAlmacenes, KAR_ExistenciaAlmacenes, KAR_CostoAlmacenes, "
        "KAR_ImporteAlmacenes FROM INV_Kardex WHERE PRD_Codigo = 'A1' ORDER BY KAR_ConsecutivoAlmacenes");
    EXPECT_EQ(Filas(estados), QStringList({"1|1|1|10|5|50", "2|1|2|15|5|75", "1|2|3|12|5|60", "2|2|4|14|5|70"}));

    // A back-dated posting goes on from what the row before its date keeps (here made to hold
    // 1 000 more), not from the year's movements read again; what follows moves with it.
    Ejecuta(QStringLiteral("UPDATE INV_Kardex SET KAR_ExistenciaAlmacenes = 1015, KAR_ImporteAlmacenes = 5075 "
                           "WHERE PRD_Codigo = 'A1' AND KAR_ConsecutivoAlmacenes = 2"));
    Documento(5, QDate(2026, 3, 15), "E", 2, 2, {{"A1", "1", "5", "5"}});
    ASSERT_EQ(Procesa(5, "E"), ResultadoStock::Procesado);
    EXPECT_EQ(Filas(estados), QStringList({"1|1|1|10|5|50", "2|1|2|1015|5|5075", "2|2|3|1016|5|5080",
                                           "1|2|4|1013|5|5065", "2|3|5|1015|5|5075"}));
    // The rebuild from the first day puts back what the movements give, on every row.
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Filas(estados), QStringList({"1|1|1|10|5|50", "2|1|2|15|5|75", "2|2|3|16|5|80", "1|2|4|13|5|65",
                                           "2|3|5|15|5|75"}));
}

TEST_P(RegeneraKardexPrueba, UnaEmpresaSinElEstadoGuardadoPosteaComoLaReconstruccion)
{
    // A company updated at login holds the new columns Null on every row it had. A forward
    // posting and then a back-dated one over such rows leave what a rebuild from the first day
    // leaves, and the product's rows all carry the state afterwards.
    for (unsigned semilla : {3u, 4u}) {
        SCOPED_TRACE(semilla);
        auto docs = Historia(semilla, 24, 1, 100 * int(semilla), {"A1"});
        std::sort(docs.begin(), docs.end(), [](const auto& a, const auto& b) { return a.fecha < b.fecha; });
        // The last one comes forward; one from the middle comes back-dated.
        const DocumentoAlAzar adelante = docs.back(), atras = docs[docs.size() / 2];
        std::vector<DocumentoAlAzar> antes;
        for (const auto& d : docs)
            if (d.folio != adelante.folio && d.folio != atras.folio) antes.push_back(d);
        Postea(antes);
        Ejecuta(QStringLiteral("UPDATE INV_Kardex SET KAR_ConsecutivoAlmacenes = NULL, KAR_ExistenciaAlmacenes = NULL, "
                               "KAR_CostoAlmacenes = NULL, KAR_ImporteAlmacenes = NULL"));
        Postea({adelante, atras});
        const QStringList posteado = Foto();
        EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM INV_Kardex WHERE KAR_ConsecutivoAlmacenes IS NULL OR "
                                       "KAR_ExistenciaAlmacenes IS NULL OR KAR_CostoAlmacenes IS NULL OR "
                                       "KAR_ImporteAlmacenes IS NULL")),
                  QStringList{"0"});
        ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        EXPECT_EQ(Diferencia(Foto(), posteado), "");

        BorraExistencias();
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleEntradaSalida WHERE EMP_Clave = 1;"
                               "DELETE FROM INV_CuerpoEntradaSalida WHERE EMP_Clave = 1"));
    }
}

TEST_P(RegeneraKardexPrueba, UnaEmpresaConElEstadoGuardadoEnParteDejaLoQueLaReconstruccion)
{
    // Rows that lack the state in part: one warehouse's, the older ones, the newer ones (as a
    // workstation not yet updated writes them), one column of some. Back-dated and forward
    // postings in two warehouses over a year's end, then a cancellation of an early document
    // and a posting dated among the others, leave the figures of a rebuild from the first day,
    // and every state a row keeps is the rebuild's.
    const char* const nulos[] = {
        "ALM_Clave = 1",
        "KAR_Fecha < '2026-05-01'",
        "KAR_Fecha >= '2026-05-01'",
    };
    const QString sinEstado = QStringLiteral(
        "UPDATE INV_Kardex SET KAR_ConsecutivoAlmacenes = NULL, KAR_ExistenciaAlmacenes = NULL, "
        "KAR_CostoAlmacenes = NULL, KAR_ImporteAlmacenes = NULL WHERE ");
    const QStringList parciales{sinEstado + QLatin1String(nulos[0]), sinEstado + QLatin1String(nulos[1]),
                                sinEstado + QLatin1String(nulos[2]),
                                QStringLiteral("UPDATE INV_Kardex SET KAR_CostoAlmacenes = NULL WHERE KAR_Consecutivo % 2 = 1")};
    const QString kardex = QStringLiteral(
        "SELECT PRD_Codigo, ALM_Clave, KAR_Consecutivo, KAR_Fecha, KAR_Tipo, KAR_Folio, KAR_Cantidad, KAR_Importe, "
        "KAR_Costo, KAR_Existencia FROM INV_Kardex ORDER BY PRD_Codigo, ALM_Clave, KAR_Consecutivo");
    const QString estados = QStringLiteral(
        "SELECT PRD_Codigo, ALM_Clave, KAR_Consecutivo, KAR_ConsecutivoAlmacenes, KAR_ExistenciaAlmacenes, KAR_CostoAlmacenes, "
        "KAR_ImporteAlmacenes FROM INV_Kardex WHERE KAR_ExistenciaAlmacenes IS NOT NULL AND KAR_CostoAlmacenes IS NOT "
        "NULL AND KAR_ImporteAlmacenes IS NOT NULL ORDER BY PRD_Codigo, ALM_Clave, KAR_Consecutivo");
    const QString saldos = QStringLiteral("SELECT * FROM INV_Existencias ORDER BY PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave");
    for (int p = 0; p < parciales.size(); ++p) {
        SCOPED_TRACE(parciales[p].toStdString());
        auto docs = Historia(unsigned(p + 1), 30, 1, 100 * (p + 1));
        std::sort(docs.begin(), docs.end(), [](const auto& a, const auto& b) { return a.fecha < b.fecha; });
        Postea({docs.begin(), docs.begin() + 15});
        Ejecuta(parciales[p]);
        std::vector<DocumentoAlAzar> resto(docs.begin() + 15, docs.end());
        std::shuffle(resto.begin(), resto.end(), std::mt19937(unsigned(p)));
        Postea(resto);
        ASSERT_TRUE(CancelaDocumentoStock(con, gUsuarioID, Doc(docs[3].folio, docs[3].tipo), {}, 14, QStringLiteral("Baja")));
        Documento(100 * (p + 1) + 50, docs[5].fecha, "E", 1, 2, {{"A1", "3", "7", "21"}});
        ASSERT_EQ(Procesa(100 * (p + 1) + 50, "E"), ResultadoStock::Procesado);
        const QStringList filas = Filas(kardex), guardados = Filas(estados), balances = Filas(saldos);
        ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        EXPECT_EQ(Diferencia(Filas(kardex), filas), "");
        EXPECT_EQ(Diferencia(Filas(saldos), balances), "");
        const QStringList reconstruidos = Filas(estados);
        for (const QString& g : guardados) EXPECT_TRUE(reconstruidos.contains(g)) << g.toStdString();

        BorraExistencias();
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleEntradaSalida WHERE EMP_Clave = 1;"
                               "DELETE FROM INV_CuerpoEntradaSalida WHERE EMP_Clave = 1"));
    }
}

TEST_P(RegeneraKardexPrueba, UnPosteoAtrasadoAlFiloDeUnMesOUnAnioDejaLoQueLaReconstruccion)
{
    // A back-dated posting goes on from the year's and month's rows less what followed its
    // date: dated on a year's or a month's first or last day, on a count's day, in two
    // warehouses, with movements after it in the next year.
    const QDate fechas[] = {QDate(2026, 1, 1),  QDate(2026, 12, 31), QDate(2027, 1, 1), QDate(2026, 6, 1),
                            QDate(2026, 6, 30), QDate(2026, 3, 15),  QDate(2027, 2, 1)};
    for (int f = 0; f < 7; ++f) {
        SCOPED_TRACE(fechas[f].toString(Qt::ISODate).toStdString());
        auto docs = Historia(unsigned(f + 1), 24, 1, 100 * (f + 1));
        std::sort(docs.begin(), docs.end(), [](const auto& a, const auto& b) { return a.fecha < b.fecha; });
        Postea(docs);
        Ajuste(QStringLiteral("A1"), 1, QDate(2026, 6, 30), 5);
        Ajuste(QStringLiteral("B2"), 2, QDate(2026, 12, 31), 3);
        Ajuste(QStringLiteral("A1"), 2, QDate(2027, 1, 1), 2);
        const int folio = 100 * (f + 1) + 60;
        Documento(folio, fechas[f], "E", 1, 1, {{"A1", "3", "7", "21"}, {"B2", "2", "9", "18"}});
        ASSERT_EQ(Procesa(folio, "E"), ResultadoStock::Procesado);
        Documento(folio + 1, fechas[(f + 3) % 7], "S", 1, 2, {{"A1", "1", "7", "7"}, {"B2", "4", "9", "36"}});
        ASSERT_EQ(Procesa(folio + 1, "S"), ResultadoStock::Procesado);
        const QStringList posteado = Foto();
        ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        EXPECT_EQ(Diferencia(Foto(), posteado), "");

        BorraExistencias();
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleEntradaSalida WHERE EMP_Clave = 1;"
                               "DELETE FROM INV_CuerpoEntradaSalida WHERE EMP_Clave = 1"));
    }
}

TEST_P(RegeneraKardexPrueba, UnPosteoAnteriorAUnMovimientoDeOtroAlmacenRecalculaLoQueSigue)
{
    // A1 moves in warehouses 1 and 3; a document of warehouse 2 dated before warehouse 3's last
    // movement (an exit after it, or a count of its day) changes what all warehouses held from
    // there on: the posting leaves what a rebuild leaves.
    struct Caso {
        const char* que;
        bool conteo;
    };
    Ejecuta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_Activo, EMP_Clave) VALUES (3, 'SUR', 1, 1)"));
    for (const Caso& c : {Caso{"salida posterior en otro almacén", false}, Caso{"conteo del mismo día", true}}) {
        SCOPED_TRACE(c.que);
        Documento(1, QDate(2026, 3, 1), "E", 1, 1, {{"A1", "10", "5", "50"}});
        Documento(2, QDate(2026, 3, 2), "E", 1, 3, {{"A1", "10", "5", "50"}});
        ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
        ASSERT_EQ(Procesa(2, "E"), ResultadoStock::Procesado);
        if (c.conteo) {
            Ajuste(QStringLiteral("A1"), 3, QDate(2026, 3, 10), 4);
        } else {
            Documento(3, QDate(2026, 5, 1), "S", 1, 3, {{"A1", "5", "5", "25"}});
            ASSERT_EQ(Procesa(3, "S"), ResultadoStock::Procesado);
        }
        Documento(4, QDate(2026, 3, 10), "E", 1, 2, {{"A1", "10", "8", "80"}});
        ASSERT_EQ(Procesa(4, "E"), ResultadoStock::Procesado);
        const QStringList posteado = Foto();
        ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        EXPECT_EQ(Diferencia(Foto(), posteado), "");

        BorraExistencias();
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleEntradaSalida; DELETE FROM INV_CuerpoEntradaSalida"));
    }
}

TEST_P(RegeneraKardexPrueba, LoQueSigueAUnCambioDentroDelAnioSeRecalculaSobreLoAnterior)
{
    // A1 in two warehouses, a count before the change's date and one after it, all in one year.
    // A back-dated posting and then a cancel take the rows before their date as they stand and
    // recompute what follows: each leaves what a rebuild from the first day leaves, and the
    // earlier rows (the first count among them) are those that were there.
    Documento(1, QDate(2026, 2, 1), "E", 1, 1, {{"A1", "10", "5", "50"}});
    Documento(2, QDate(2026, 4, 1), "E", 1, 2, {{"A1", "5", "8", "40"}});
    Documento(3, QDate(2026, 6, 1), "S", 1, 1, {{"A1", "3", "5", "15"}});
    Documento(4, QDate(2026, 5, 1), "E", 1, 1, {{"A1", "6", "9.5", "57"}});
    ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
    Ajuste(QStringLiteral("A1"), 1, QDate(2026, 3, 1), 7);
    ASSERT_EQ(Procesa(2, "E"), ResultadoStock::Procesado);
    ASSERT_EQ(Procesa(3, "S"), ResultadoStock::Procesado);
    Ajuste(QStringLiteral("A1"), 2, QDate(2026, 7, 1), 4);
    const QString anteriores = QStringLiteral("SELECT * FROM INV_Kardex WHERE KAR_Fecha < ? ORDER BY ALM_Clave, KAR_Consecutivo");
    struct Paso {
        const char* que;
        QDate fecha;
        std::function<bool()> cambia;
    };
    for (const Paso& p : {Paso{"posteo anterior", QDate(2026, 5, 1), [&] { return Procesa(4, "E") == ResultadoStock::Procesado; }},
                          Paso{"baja", QDate(2026, 4, 1), [&] {
                                   return CancelaDocumentoStock(con, gUsuarioID, Doc(2, "E"), {}, 14, QStringLiteral("Baja"));
                               }}}) {
        SCOPED_TRACE(p.que);
        const QStringList antes = Filas(anteriores, {p.fecha});
        ASSERT_TRUE(p.cambia());
        EXPECT_EQ(Filas(anteriores, {p.fecha}), antes);
        const QStringList cambiado = Foto();
        ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        EXPECT_EQ(Diferencia(Foto(), cambiado), "");
    }
    EXPECT_EQ(Filas(QStringLiteral("SELECT ALM_Clave, KAR_Existencia FROM INV_Kardex WHERE KAR_Tipo = 99 ORDER BY KAR_Fecha")),
              QStringList({"1|7", "2|4"}));
}

TEST_P(RegeneraKardexPrueba, CambiosFechadosEntreConteosDejanLoQueDejaUnaReconstruccion)
{
    // A history over two years in two warehouses, posted day after day, with counts among it;
    // then documents posted late (on the history's first day, on the second year's first day,
    // before and after the counts), counts added and posted documents cancelled, one after the
    // other. Each recomputes from its own date over what the others left: each leaves what a
    // rebuild from the first day leaves, and a cancelled document's rows are gone.
    auto docs = Historia(11, 28);
    std::vector<DocumentoAlAzar> pronto, tarde;
    for (size_t i = 0; i < docs.size(); ++i) (i % 4 == 1 ? tarde : pronto).push_back(docs[i]);
    std::stable_sort(pronto.begin(), pronto.end(), [](const auto& a, const auto& b) { return a.fecha < b.fecha; });
    Postea(pronto);
    Ajuste(QStringLiteral("A1"), 1, QDate(2026, 5, 10), 3);
    Ajuste(QStringLiteral("B2"), 2, QDate(2027, 2, 1), 6);
    Documento(900, QDate(2026, 1, 1), "E", 1, 2, {{"A1", "4", "7.25", "29"}, {"C3", "2", "3.5", "7"}});
    Documento(901, QDate(2027, 1, 1), "S", 1, 1, {{"B2", "3", "4", "12"}, {"A1", "1", "5", "5"}});
    Documento(902, QDate(2026, 5, 10), "E", 2, 1, {{"A1", "5", "6.1", "30.5"}});

    int minuto = 0;
    const auto procesa = [&](int folio, const char* tipo) {
        return Procesa(folio, tipo, QDateTime(QDate(2027, 8, 1), QTime(8, 0)).addSecs(60 * ++minuto)) ==
               ResultadoStock::Procesado;
    };
    const auto cancela = [&](int folio, const char* tipo) {
        return CancelaDocumentoStock(con, gUsuarioID, Doc(folio, tipo), {}, 14, QStringLiteral("Baja")) &&
               Filas(QStringLiteral("SELECT COUNT(*) FROM INV_Kardex WHERE KAR_Folio = ? AND KAR_Tipo <> 99"), {folio}) ==
                   QStringList{QStringLiteral("0")};
    };
    struct Paso {
        std::string que;
        std::function<bool()> cambia;
    };
    std::vector<Paso> pasos{
        {"primer día", [&] { return procesa(900, "E"); }},
        {"primer día del segundo año", [&] { return procesa(901, "S"); }},
        {"día de un conteo", [&] { return procesa(902, "E"); }},
        {"conteo del primer año", [&] { Ajuste(QStringLiteral("C3"), 1, QDate(2026, 12, 31), 2); return true; }},
        {"baja del primer día", [&] { return cancela(900, "E"); }},
        {"baja del segundo año", [&] { return cancela(901, "S"); }},
        {"baja del día de un conteo", [&] { return cancela(902, "E"); }},
    };
    for (const DocumentoAlAzar& d : tarde)
        pasos.push_back({"posteo tardío " + std::to_string(d.folio), [&, d] { return procesa(d.folio, d.tipo); }});
    for (size_t i = 1; i < pronto.size(); i += 5) {
        const DocumentoAlAzar d = pronto[i];
        pasos.push_back({"baja " + std::to_string(d.folio), [&, d] { return cancela(d.folio, d.tipo); }});
    }
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.que);
        ASSERT_TRUE(p.cambia());
        const QStringList cambiado = Foto();
        ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        ASSERT_EQ(Diferencia(Foto(), cambiado), "");
    }
}

TEST_P(RegeneraKardexPrueba, UnDiaSeRepiteEnElOrdenEnQueSePosteo)
{
    // A1: 10 at 5.00 on 1 March. On 2 March an exit of 10, then an entry of 10 at 9.00 that
    // updates the cost: posted in that order, 10 at 9.00 remain, whatever the workstations'
    // clocks said (the entry's a little behind, or both in one second, where kind and folio
    // would put the entry first and leave 10 at 7.00).
    struct Caso {
        const char* que;
        QDateTime salida, entrada;
    };
    const QDateTime diez(QDate(2026, 3, 2), QTime(10, 0));
    for (const Caso& c : {Caso{"reloj atrasado", diez, diez.addSecs(-120)}, Caso{"mismo segundo", diez, diez}}) {
        SCOPED_TRACE(c.que);
        Documento(1, QDate(2026, 3, 1), "E", 1, 1, {{"A1", "10", "5", "50"}});
        Documento(5, QDate(2026, 3, 2), "S", 1, 1, {{"A1", "10", "5", "50"}});
        Documento(3, QDate(2026, 3, 2), "E", 1, 1, {{"A1", "10", "9", "90"}});
        ASSERT_EQ(Procesa(1, "E", diez.addDays(-1)), ResultadoStock::Procesado);
        ASSERT_EQ(Procesa(5, "S", c.salida), ResultadoStock::Procesado);
        ASSERT_EQ(Procesa(3, "E", c.entrada), ResultadoStock::Procesado);
        ASSERT_EQ(Saldos(QStringLiteral("A1")).last(), QStringLiteral("999999|1|10|9|90|3"));
        const QStringList posteado = Foto();
        ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        EXPECT_EQ(Diferencia(Foto(), posteado), "") << "todo";
        ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate(2026, 3, 2)).ok);
        EXPECT_EQ(Diferencia(Foto(), posteado), "") << "desde el día";
        // A later back-dated document of the product replays the day as it was posted too.
        Documento(7, QDate(2026, 2, 1), "E", 2, 2, {{"A1", "1", "1", "1"}});
        ASSERT_EQ(Procesa(7, "E", diez.addSecs(3600)), ResultadoStock::Procesado);
        EXPECT_TRUE(Saldos(QStringLiteral("A1")).contains(QStringLiteral("999999|1|10|9|90|3")));
        const QStringList retroactivo = Foto();
        ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        EXPECT_EQ(Diferencia(Foto(), retroactivo), "") << "tras un documento anterior";

        BorraExistencias();
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleEntradaSalida; DELETE FROM INV_CuerpoEntradaSalida"));
    }
}

TEST_P(RegeneraKardexPrueba, UnMovimientoSinFechaNoEsElUltimoDeLasFilasDeSiempre)
{
    // Documents approved without a date (brought in from elsewhere: a posting refuses them) and a
    // count without one. Their quantities add to the all-time rows, but the last entry, exit and
    // count those rows show is the latest dated one; with none dated they show none. The engines
    // fold the undated ones first alike.
    struct Caso {
        const char* que;
        std::vector<int> sinFecha;  // folios; 77 is the count
        const char* total;
        const char* almacen = nullptr;  // the warehouse's row, where it differs from the total
    };
    const QString columnas = QStringLiteral(
        "ENS_FechaEntrada, ENS_FolioEntrada, EXI_CostoUltimaEntrada, ENS_FechaSalida, ENS_FolioSalida, "
        "EXI_CostoUltimaSalida, EXI_FechaInvFisico, EXI_FolioInvFisico, EXI_CantidadEntrada, EXI_CantidadSalida");
    for (const Caso& c : {Caso{"una entrada", {2}, "2026-03-01|1|2|2026-06-01|3|2|2026-06-01|77|8|1"},
                          // The undated exit comes first: the warehouse issues it holding nothing, at
                          // cost 0, so the entries after it average from there.
                          Caso{"una salida", {3}, "2026-05-01|2|2|-|-|0|2026-06-01|77|8|1",
                               "2026-05-01|2|1.81|-|-|0|2026-06-01|77|8|1"},
                          Caso{"el conteo", {77}, "2026-05-01|2|2|2026-06-01|3|2|-|-|8|1"},
                          Caso{"todos", {1, 2, 3, 77}, "-|-|0|-|-|0|-|-|8|1"}}) {
        SCOPED_TRACE(c.que);
        Documento(1, QDate(2026, 3, 1), "E", 1, 1, {{"A1", "5", "2", "10"}});
        Documento(2, QDate(2026, 5, 1), "E", 1, 1, {{"A1", "3", "2", "6"}});
        Documento(3, QDate(2026, 6, 1), "S", 1, 1, {{"A1", "1", "2", "2"}});
        Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Estatus = 'A';"
                               "INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, KAR_Consecutivo, "
                               "KAR_ForClave, KAR_Folio, KAR_Tipo, TES_Clave, TOD_Clave, KAR_Existencia, KAR_Costo) "
                               "VALUES (1, 'A1', 1, '2026-06-01', 1, 0, 77, 99, 0, 0, 9, 2)"));
        for (int folio : c.sinFecha)
            Ejecuta(folio == 77 ? QStringLiteral("UPDATE INV_Kardex SET KAR_Fecha = NULL")
                                : QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Fecha = NULL WHERE CES_Folio = %1;"
                                                 "UPDATE INV_DetalleEntradaSalida SET CES_Fecha = NULL WHERE CES_Folio = %1")
                                      .arg(folio));
        ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        EXPECT_EQ(Filas(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM INV_Existencias WHERE "
                                                                               "EXI_AAAAMMProceso = 999999 ORDER BY ALM_Clave")),
                  QStringList({c.total, c.almacen ? c.almacen : c.total}));

        BorraExistencias();
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleEntradaSalida; DELETE FROM INV_CuerpoEntradaSalida"));
    }
}

TEST_P(RegeneraKardexPrueba, MasMovimientosDeLosQueCabenEnUnaEscritura)
{
    // More kardex rows than one batched statement carries: rows are written while, or after,
    // the movements are read.
    std::vector<LineaPrueba> lineas;
    for (int i = 0; i < 400; ++i)
        lineas.push_back({QStringList{"A1", "B2", "C3"}[i % 3], QString::number(1 + i % 5), "2.5", (
                              MultiplicaMoneda(Moneda::DeDiezmilesimos(25000), Moneda::DeDiezmilesimos((1 + i % 5) * 10000))).Texto()});
    Documento(1, QDate(2026, 2, 3), "E", 1, 1, lineas);
    Documento(2, QDate(2026, 2, 4), "S", 1, 1, std::vector<LineaPrueba>(lineas.begin(), lineas.begin() + 200));
    ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
    ASSERT_EQ(Procesa(2, "S"), ResultadoStock::Procesado);
    const QStringList posteado = Foto();
    const ResultadoKardex r = RegeneraKardex(*con, 1, std::nullopt, QDate());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.movimientos, 600);
    EXPECT_EQ(Diferencia(Foto(), posteado), "");
}

TEST_P(RegeneraKardexPrueba, UnaHistoriaLargaSePliegaAparteYDaLoQueDaElPosteo)
{
    // Enough movements that the rebuild folds them on a thread of its own while it writes them,
    // in several batches: what it writes, tells and refuses is what it does folding in turn.
    const QStringList productos{"A1", "B2", "C3"};
    std::vector<LineaPrueba> entradas, salidas;
    for (int i = 0; i < 1500; ++i) entradas.push_back({productos[i % 3], "2", "1.25", "2.50"});
    for (int i = 0; i < 700; ++i) salidas.push_back({productos[i % 3], "1", "1.25", "1.25"});
    ASSERT_GT(entradas.size() + salidas.size(), HiloPlegado::kMovimientosEnHilo);
    ASSERT_GT(entradas.size() + salidas.size(), 2 * HiloPlegado::kFilasLote);
    Documento(1, QDate(2026, 2, 3), "E", 1, 1, entradas);
    Documento(2, QDate(2026, 2, 4), "S", 1, 1, salidas);
    ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
    ASSERT_EQ(Procesa(2, "S"), ResultadoStock::Procesado);
    const QStringList posteado = Foto();

    // Each product told once, in order, on the calling thread (a window's progress).
    QStringList avisados;
    const std::thread::id llamador = std::this_thread::get_id();
    bool otroHilo = false;
    const ResultadoKardex r = RegeneraKardex(*con, 1, std::nullopt, QDate(), {}, [&](const QString& p) {
        avisados << p;
        otroHilo |= std::this_thread::get_id() != llamador;
    });
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.movimientos, 2200);
    EXPECT_EQ(avisados, productos);
    EXPECT_FALSE(otroHilo);
    EXPECT_EQ(Diferencia(Foto(), posteado), "");

    Ejecuta(QStringLiteral("DELETE FROM INV_Kardex"));
    EXPECT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Diferencia(Foto(), posteado), "") << "desde vacío";

    // The engine refuses a row of the last batch: nothing is written.
    if (EsPostgres()) {
        ASSERT_GE(con->EjecutaCambio(QStringLiteral(
                      "CREATE FUNCTION rechaza_c3() RETURNS trigger AS $$ BEGIN IF NEW.PRD_Codigo = 'C3' AND "
                      "NEW.KAR_Consecutivo = 700 THEN RAISE EXCEPTION 'fila rechazada'; END IF; RETURN NEW; END $$ "
                      "LANGUAGE plpgsql")),
                  0);
    }
    ASSERT_GE(con->EjecutaCambio(EsPostgres() ? QStringLiteral("CREATE TRIGGER rechaza_c3 BEFORE INSERT OR UPDATE ON "
                                                               "INV_Kardex FOR EACH ROW EXECUTE FUNCTION rechaza_c3()")
                                              : QStringLiteral("CREATE TRIGGER rechaza_c3 BEFORE INSERT ON INV_Kardex WHEN "
                                                               "NEW.PRD_Codigo = 'C3' AND NEW.KAR_Consecutivo = 700 BEGIN "
                                                               "SELECT RAISE(ABORT, 'fila rechazada'); END")),
              0);
    Ejecuta(QStringLiteral("DELETE FROM INV_Kardex"));
    const QStringList vacio = Foto();
    EXPECT_FALSE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Diferencia(Foto(), vacio), "") << "una fila rechazada";
    Ejecuta(QStringLiteral("DROP TRIGGER rechaza_c3") + (EsPostgres() ? QStringLiteral(" ON INV_Kardex") : QString()));

    // A movement whose existence would not fit its column, found by the fold: its product is
    // named and nothing is written.
    Ejecuta(QStringLiteral("UPDATE INV_DetalleEntradaSalida SET DES_Cantidad = 90000000000000, DES_Importe = 0 "
                           "WHERE PRD_Codigo = 'B2' AND DES_Consecutivo IN (1, 4) AND FOR_Clave = 19"));
    con->LimpiaErrores();
    EXPECT_FALSE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    QStringList errores;
    for (const sql::ErrorBD& e : con->Errors()) errores << e.descripcion;
    EXPECT_TRUE(errores.contains(QStringLiteral("Un saldo del producto B2 no cabe en su columna.")))
        << errores.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(Diferencia(Foto(), vacio), "") << "un saldo que no cabe";
}

TEST_P(RegeneraKardexPrueba, PosteosYReconstruccionesAlrededorDeUnaSentenciaLlena)
{
    // A posting, and a rebuild into an emptied kardex, of as many rows as one batched statement
    // takes, one more, and one fewer than two.
    for (int n : {100, 101, 199}) {
        SCOPED_TRACE(n);
        BorraExistencias();
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleEntradaSalida; DELETE FROM INV_CuerpoEntradaSalida"));
        Documento(1, QDate(2026, 2, 3), "E", 1, 1, std::vector<LineaPrueba>(size_t(n), {"A1", "2", "1.25", "2.50"}));
        ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
        const QStringList posteado = Foto();
        const QStringList kardex = Kardex(QStringLiteral("A1"));
        ASSERT_EQ(kardex.size(), n);
        EXPECT_TRUE(kardex.back().startsWith(QStringLiteral("1|%1|").arg(n))) << kardex.back().toStdString();
        EXPECT_TRUE(kardex.back().endsWith(QStringLiteral("|%1").arg(2 * n))) << kardex.back().toStdString();
        Ejecuta(QStringLiteral("DELETE FROM INV_Kardex"));
        EXPECT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        EXPECT_EQ(Diferencia(Foto(), posteado), "");
    }
}

TEST_P(RegeneraKardexPrueba, UnaFilaRechazadaEnMediaSentenciaNoDejaNadaEscrito)
{
    // The engine refuses the kardex row numbered 57, in the middle of the first full statement.
    if (EsPostgres()) {
        ASSERT_GE(con->EjecutaCambio(QStringLiteral(
                      "CREATE FUNCTION rechaza_kardex() RETURNS trigger AS $$ BEGIN IF NEW.KAR_Consecutivo = 57 THEN "
                      "RAISE EXCEPTION 'fila rechazada'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")),
                  0);
    }
    const auto rechaza = [&] {
        return con->EjecutaCambio(EsPostgres() ? QStringLiteral("CREATE TRIGGER rechaza_kardex BEFORE INSERT ON INV_Kardex "
                                                                "FOR EACH ROW EXECUTE FUNCTION rechaza_kardex()")
                                               : QStringLiteral("CREATE TRIGGER rechaza_kardex BEFORE INSERT ON INV_Kardex "
                                                                "WHEN NEW.KAR_Consecutivo = 57 BEGIN SELECT RAISE(ABORT, "
                                                                "'fila rechazada'); END")) >= 0;
    };
    ASSERT_TRUE(rechaza());
    Documento(1, QDate(2026, 2, 3), "E", 1, 1, std::vector<LineaPrueba>(150, {"A1", "2", "1.25", "2.50"}));
    const QStringList antes = Foto();
    EXPECT_NE(Procesa(1, "E"), ResultadoStock::Procesado);
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Diferencia(Foto(), antes), "");
    EXPECT_EQ(Valor(QStringLiteral("SELECT CES_Estatus FROM INV_CuerpoEntradaSalida")).toString().trimmed(), QString());

    // Posted with the row allowed, then rebuilt into an emptied kardex with it refused again.
    Ejecuta(QStringLiteral("DROP TRIGGER rechaza_kardex") + (EsPostgres() ? QStringLiteral(" ON INV_Kardex") : QString()));
    ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
    Ejecuta(QStringLiteral("DELETE FROM INV_Kardex"));
    ASSERT_TRUE(rechaza());
    const QStringList vacio = Foto();
    EXPECT_FALSE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Diferencia(Foto(), vacio), "");
}

TEST_P(RegeneraKardexPrueba, UnaFilaQueOtraEstacionEscribeTrasElResumenNoSePisa)
{
    if (!EsPostgres()) GTEST_SKIP() << "SQLite: la corrida tiene la base para sí";
    Documento(1, QDate(2026, 2, 3), "E", 1, 1, {{"A1", "2", "1.25", "2.50"}});
    Documento(2, QDate(2026, 2, 4), "E", 1, 1, {{"B2", "1", "1.25", "1.25"}});
    Documento(3, QDate(2026, 2, 5), "E", 1, 2, {{"C3", "3", "1.25", "3.75"}});
    for (int folio : {1, 2, 3}) ASSERT_EQ(Procesa(folio, "E"), ResultadoStock::Procesado);
    // C3 has no kardex row when the run reads what is stored (as it writes A1's rows); another
    // workstation writes one before the run reaches C3.
    Ejecuta(QStringLiteral("DELETE FROM INV_Kardex WHERE PRD_Codigo = 'C3'"));
    const QStringList a1 = Kardex(QStringLiteral("A1"));
    auto otra = base->Abre();
    ASSERT_TRUE(otra);
    ASSERT_TRUE(otra->Ejecuta(QStringLiteral("SET statement_timeout = '20s'")));
    bool escrita = false;
    const ResultadoKardex r = RegeneraKardex(*con, 1, std::nullopt, QDate(), {}, [&](const QString& producto) {
        if (producto != QStringLiteral("C3") || escrita) return;
        escrita = otra->EjecutaCambio(QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, "
                                                     "KAR_Consecutivo, KAR_Tipo, KAR_Existencia) VALUES (1, 'C3', 2, ?, 1, "
                                                     "12, 77)"),
                                      {QDate(2026, 3, 1)}) == 1;
    });
    ASSERT_TRUE(escrita);
    // The run fails whole, on the key the other workstation took, instead of writing over its row.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Nativo(), sql::nativo::kClaveDuplicada);
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_Kardex WHERE PRD_Codigo = 'C3'")).toInt(), 1);
    EXPECT_EQ(LeeMoneda(Valor(QStringLiteral("SELECT KAR_Existencia FROM INV_Kardex WHERE PRD_Codigo = 'C3' AND "
                                             "ALM_Clave = 2 AND KAR_Consecutivo = 1"))),
              Moneda::DeDiezmilesimos(770000));
    EXPECT_EQ(Kardex(QStringLiteral("A1")), a1);
    otra->Cierra();
}

// A product's first posting on another workstation while a run computes it: either the posting
// waits for the run, or its kardex and balance rows stay; never a posted document without them.
TEST_P(RegeneraKardexPrueba, ElPrimerPosteoDeUnProductoDuranteLaCorridaNoSePierde)
{
    if (!EsPostgres()) GTEST_SKIP() << "SQLite: la corrida tiene la base para sí";
    Documento(1, QDate(2026, 2, 3), "E", 1, 1, {{"A1", "2", "1.25", "2.50"}});
    Documento(2, QDate(2026, 2, 4), "E", 1, 1, {{"B2", "1", "1.25", "1.25"}});
    ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
    auto otra = base->Abre();
    ASSERT_TRUE(otra);
    ASSERT_TRUE(otra->Ejecuta(QStringLiteral("SET statement_timeout = '3s'")));
    std::optional<ResultadoStock> posteo;
    // The run has read the movements (B2 has none) when it reports its first product.
    const ResultadoKardex r = RegeneraKardex(*con, 1, std::nullopt, QDate(), {}, [&](const QString&) {
        if (!posteo) posteo = ProcesaDocumentoStock(otra, gUsuarioID, Doc(2, "E"), QStringLiteral("2"));
    });
    ASSERT_TRUE(posteo);
    otra->Cierra();
    EXPECT_TRUE(r.ok);
    const bool posteado =
        Valor(QStringLiteral("SELECT CES_Estatus FROM INV_CuerpoEntradaSalida WHERE CES_Folio = 2")).toString().trimmed() == "A";
    EXPECT_EQ(posteado, *posteo == ResultadoStock::Procesado);
    if (!posteado) return;
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_Kardex WHERE PRD_Codigo = 'B2'")).toInt(), 1) << r.ok;
    EXPECT_EQ(LeeMoneda(Valor(QStringLiteral("SELECT EXI_ExistenciaActual FROM INV_Existencias WHERE PRD_Codigo = 'B2' "
                                             "AND EXI_AAAAMMProceso = 999999 AND ALM_Clave = 1"))),
              Moneda::DeDiezmilesimos(10000));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_ExiGlobal WHERE PRD_Codigo = 'B2'")).toInt(),
              Valor(QStringLiteral("SELECT COUNT(*) FROM INV_Existencias WHERE PRD_Codigo = 'B2'")).toInt());
}

TEST_P(RegeneraKardexPrueba, FilasQueNingunMovimientoExplicaSeVan)
{
    Postea(Historia(3, 12));
    const QStringList posteado = Foto();
    for (const QDate& desde : {QDate(), QDate(2027, 2, 1)}) {
        SCOPED_TRACE(desde.toString(Qt::ISODate).toStdString());
        // A warehouse the product never moved in, a number past the last one, a number below
        // the first one.
        Ejecuta(QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, KAR_Consecutivo, "
                               "KAR_Tipo) VALUES (1, 'A1', 3, '2027-05-01 00:00:00', 1, 2), "
                               "(1, 'B2', 1, '2027-05-01 00:00:00', 900, 2), (1, 'C3', 2, '2027-05-01 00:00:00', 0, 12)"));
        EXPECT_TRUE(RegeneraKardex(*con, 1, std::nullopt, desde).ok);
        EXPECT_EQ(Diferencia(Foto(), posteado), "");
    }
}

TEST_P(RegeneraKardexPrueba, UnaFallaDespuesDeBorrarNoCambiaNada)
{
    auto docs = Historia(5, 12);
    Postea(docs);
    const QStringList antes = Foto();
    QStringList etapas;
    const ResultadoKardex r = RegeneraKardex(*con, 1, std::nullopt, QDate(), [&](int, const QString& etapa) {
        etapas << etapa;
        // The balances disappear under the run once its kardex rows are gone.
        if (etapa == QStringLiteral("Borrado")) con->EjecutaCambio(QStringLiteral("ALTER TABLE INV_ExiGlobal RENAME TO INV_ExiGlobalFuera"));
    });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(etapas.contains(QStringLiteral("Borrado")));
    EXPECT_EQ(Diferencia(Foto(), antes), "");
}

TEST_P(RegeneraKardexPrueba, UnCatalogoGrandeDaLoMismoQueLosPosteos)
{
    // Enough products for the rebuild to read every line in one pass and order it itself; many
    // documents of a day, so the order within a day (moment, kind, format, folio, line) counts.
    QStringList productos{"A1", "B2", "C3"};
    for (int i = 0; i < 130; ++i) {
        const QString p = QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
        Ejecuta(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                               "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('%1', '%1', 1, 2101, "
                               "1, 1, 1, 1)")
                    .arg(p));
        productos << p;
    }
    // Products repeat inside a document and across the day's documents.
    auto docs = Historia(11, 160, 1, 1, productos.mid(0, 12), 20);
    for (const auto& d : Historia(12, 200, 1, 1000, productos, 30)) docs.push_back(d);
    std::shuffle(docs.begin(), docs.end(), std::mt19937(13));
    Postea(docs);
    // A count on a day with other movements goes after them.
    Ajuste(QStringLiteral("A1"), 1, docs.front().fecha, 7);
    // A back-dated entry and exit of every product: each recalculation from its date takes
    // enough products to read every document from that date, the one just posted among them.
    std::vector<LineaPrueba> todas, salidas;
    for (const QString& p : productos) {
        todas.push_back({p, QStringLiteral("3"), QStringLiteral("12.5000"), QStringLiteral("37.5000")});
        salidas.push_back({p, QStringLiteral("1"), QStringLiteral("12.5000"), QStringLiteral("12.5000")});
    }
    Documento(5000, QDate(2026, 1, 15), "E", 1, 2, todas);
    ASSERT_EQ(Procesa(5000, "E", QDateTime(QDate(2027, 8, 1), QTime(8, 0))), ResultadoStock::Procesado);
    Documento(5001, QDate(2026, 1, 9), "S", 1, 2, salidas);
    ASSERT_EQ(Procesa(5001, "S", QDateTime(QDate(2027, 8, 1), QTime(8, 5))), ResultadoStock::Procesado);
    const QStringList posteado = Foto();
    ASSERT_GT(Filas(QStringLiteral("SELECT DISTINCT PRD_Codigo FROM INV_Kardex")).size(), 100);

    EXPECT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Diferencia(Foto(), posteado), "") << "todo";
    EXPECT_TRUE(RegeneraKardex(*con, 1, productos, QDate(2026, 1, 10)).ok);
    EXPECT_EQ(Diferencia(Foto(), posteado), "") << "la lista, a media historia";
    // From empty balances and kardex (but the count) every row is written again.
    Ejecuta(QStringLiteral("DELETE FROM INV_Kardex WHERE KAR_Tipo <> 99; DELETE FROM INV_Existencias; "
                           "DELETE FROM INV_ExiGlobal"));
    EXPECT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Diferencia(Foto(), posteado), "") << "desde vacío";
    // The same from a kardex counted empty over the pages it still holds (as a server's
    // automatic count leaves it in the middle of a run), with a row past a warehouse's last
    // number that the run's grouping of the numbers must find and take away.
    Ejecuta(QStringLiteral("DELETE FROM INV_Kardex WHERE KAR_Tipo <> 99"));
    ASSERT_TRUE(sql::ActualizaEstadisticas(*con, {QStringLiteral("INV_Kardex")}));
    Ejecuta(QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, KAR_Consecutivo, "
                           "KAR_Tipo) VALUES (1, 'P007', 1, '2027-05-01 00:00:00', 90000, 2)"));
    EXPECT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Diferencia(Foto(), posteado), "") << "desde vacío y contado vacío";
}

// The kardex as stored: each value with its kind, texts untrimmed.
QStringList KardexExacto(sql::Conexion& con)
{
    QStringList r;
    const auto rs = con.Ejecuta(QStringLiteral("SELECT * FROM INV_Kardex ORDER BY EMP_Clave, PRD_Codigo, ALM_Clave, "
                                               "KAR_Consecutivo"));
    if (!rs) return {QStringLiteral("<error>")};
    for (; !rs->EOF_(); rs->MoveNext()) {
        QStringList c;
        for (int i = 0; i < rs->Columnas().size(); ++i) {
            const QVariant x = rs->Campo(i);
            c << (x.isNull() ? QStringLiteral("<nulo>") : QString::fromLatin1(x.typeName()) + QLatin1Char(':') + x.toString());
        }
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

TEST_P(RegeneraKardexPrueba, CadaClaseDeDocumentoDeUnCatalogoGrandeDaLoMismoQueSusPosteos)
{
    // Enough products for the rebuild to read the headers and the lines of each kind apart.
    QStringList productos;
    for (int i = 0; i < 110; ++i) {
        productos << QStringLiteral("Q%1").arg(i, 3, 10, QLatin1Char('0'));
        Ejecuta(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                               "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('%1', '%1', 1, 2101, "
                               "1, 1, 1, 1)")
                    .arg(productos.back()));
    }
    auto conFecha = [&](const QString& sql, const QDate& fecha) { ASSERT_EQ(con->EjecutaCambio(sql, {fecha}), 1) << sql.toStdString(); };
    std::vector<DocumentoStock> docs;
    auto momento = [&] { return QDateTime(QDate(2027, 2, 1), QTime(8, 0)).addSecs(60 * qint64(docs.size())); };
    for (int k = 0; k < 24; ++k) {
        const QDate fecha = QDate(2026, 1, 5).addDays(k * 11 % 200);
        const QString p = productos[k * 7 % 110], q = productos[(k * 13 + 5) % 110];
        const int folio = 300 + k;
        switch (k % 4) {
        case 0:
            // Observations with blanks around them reach the kardex as the posting wrote them.
            Documento(folio, fecha, k % 8 ? "E" : "S", 1, 1 + k % 2, {{p, "6", "4.25", "25.5"}, {q, "3", "2", "6"}});
            Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Observaciones = '  Oficio %1' WHERE "
                                   "CES_Folio = %1")
                        .arg(folio));
            docs.push_back(Doc(folio, k % 8 ? "E" : "S", momento()));
            break;
        case 1:
            // A receipt: each line its warehouse; a line without a net amount moves nothing.
            conFecha(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                                    "CEC_Estatus) VALUES (1, 6, %1, ?, '')")
                         .arg(folio),
                     fecha);
            Ejecuta(QStringLiteral("INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                                   "DEC_Consecutivo, PRD_Codigo, ALM_Clave, DEC_Cantidad, DEC_CostoKardex, "
                                   "DEC_ImporteKardex) VALUES (1, 6, %1, 1, '%2', 2, 4, 10.5, 42), "
                                   "(1, 6, %1, 2, '%3', 1, 2, 3, 6), (1, 6, %1, 3, '%2', 1, 9, 9, NULL)")
                        .arg(folio)
                        .arg(p, q));
            docs.push_back({&DescriptorEntradaCompra(), {1, 6, folio}, momento()});
            break;
        case 2:
            // Requisitions of one folio in two warehouses: the lines join on the whole key.
            for (int almacen : {1, 2}) {
                conFecha(QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, "
                                        "CRQ_Fecha, TES_Tipo, TES_Clave, TOD_Clave, CRQ_Observaciones, CRQ_Estatus) "
                                        "VALUES (1, 3, %1, %2, ?, '%3', %4, 2, ' Vale %1', '')")
                             .arg(folio)
                             .arg(almacen)
                             .arg(almacen == 1 ? "S" : "E")
                             .arg(almacen == 1 ? 1 : 2),
                         fecha);
                Ejecuta(QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, "
                                       "PRD_Codigo, DRQ_Consecutivo, DRQ_Cantidad, DRQ_Costo, DRQ_Importe) VALUES "
                                       "(1, 3, %1, %2, '%3', 1, %2, 5, 5 * %2)")
                            .arg(folio)
                            .arg(almacen)
                            .arg(almacen == 1 ? p : q));
                docs.push_back({&DescriptorRequisicion(), {1, 3, folio, almacen}, momento()});
            }
            break;
        default:
            conFecha(QStringLiteral("INSERT INTO INV_CuerpoDEVRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, CRQ_Fecha, "
                                    "TES_Tipo, TES_Clave, TOD_Clave, ALM_Clave, CRQ_Estatus) VALUES (1, 4, %1, ?, "
                                    "'E', 1, 2, 1, '')")
                         .arg(folio),
                     fecha);
            Ejecuta(QStringLiteral("INSERT INTO INV_DetalleDEVRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, "
                                   "PRD_Codigo, DRQ_Consecutivo, DRQ_Cantidad, DRQ_Costo, DRQ_Importe) VALUES "
                                   "(1, 4, %1, 2, '%2', 1, 1, 7.125, 7.125), (1, 4, %1, 1, '%3', 2, 2, 1, 2)")
                        .arg(folio)
                        .arg(p, q));
            docs.push_back({&DescriptorDevolucionRequisicion(), {1, 4, folio}, momento()});
        }
    }
    std::shuffle(docs.begin(), docs.end(), std::mt19937(5));
    for (const DocumentoStock& d : docs) ASSERT_EQ(ProcesaDocumentoStock(con, gUsuarioID, d, QString()), ResultadoStock::Procesado);
    const QStringList posteado = Foto();
    const QStringList kardex = KardexExacto(*con);
    ASSERT_EQ(Filas(QStringLiteral("SELECT DISTINCT KAR_ForClave FROM INV_Kardex ORDER BY KAR_ForClave")),
              QStringList({"3", "4", "6", "19", "20"}));
    ASSERT_EQ(Filas(QStringLiteral("SELECT 1 FROM INV_Kardex WHERE KAR_VendidoOCompradoA LIKE 'Oficio%'")).size(), 12);

    EXPECT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Diferencia(Foto(), posteado), "") << "todo";
    EXPECT_EQ(Diferencia(KardexExacto(*con), kardex), "") << "los textos";
    Ejecuta(QStringLiteral("DELETE FROM INV_Kardex; DELETE FROM INV_Existencias; DELETE FROM INV_ExiGlobal"));
    EXPECT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Diferencia(Foto(), posteado), "") << "desde vacío";
    EXPECT_EQ(Diferencia(KardexExacto(*con), kardex), "") << "los textos desde vacío";
}

TEST_P(RegeneraKardexPrueba, UnPosteoAtrasadoLeeCadaClaseDeDocumentoDesdeSuMismoDia)
{
    // A1 in stock from 1 March; then two documents of one kind, dated 10 and 20 March, and a
    // back-dated entry that updates the cost dated 10 March, the first one's very day. Its
    // recalculation starts there and must read both of the kind (the first dated on its start),
    // but not a requisition of the same folio in another warehouse dated before it: each kind
    // leaves what a rebuild from the first day leaves.
    const auto conFecha = [&](const QString& sql, const QDate& fecha) {
        ASSERT_EQ(con->EjecutaCambio(sql, {fecha}), 1) << sql.toStdString();
    };
    struct Clase {
        const char* que;
        // Writes a document of A1 (folio, date, warehouse, quantity) and gives it to post.
        std::function<DocumentoStock(int, const QDate&, int, int)> crea;
        bool folioPorAlmacen = false;  // a folio repeats across warehouses
    };
    const Clase clases[] = {
        {"otra salida",
         [&](int folio, const QDate& fecha, int almacen, int cantidad) {
             Documento(folio, fecha, "S", 1, almacen, {{"A1", QString::number(cantidad), "5", QString::number(5 * cantidad)}});
             return Doc(folio, "S");
         }},
        {"entrada por compra",
         [&](int folio, const QDate& fecha, int almacen, int cantidad) {
             conFecha(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                                     "CEC_Fecha, CEC_Estatus) VALUES (1, 6, %1, ?, '')")
                          .arg(folio),
                      fecha);
             Ejecuta(QStringLiteral("INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                                    "DEC_Consecutivo, PRD_Codigo, ALM_Clave, DEC_Cantidad, DEC_CostoKardex, "
                                    "DEC_ImporteKardex) VALUES (1, 6, %1, 1, 'A1', %2, %3, 12, 12 * %3)")
                         .arg(folio)
                         .arg(almacen)
                         .arg(cantidad));
             return DocumentoStock{&DescriptorEntradaCompra(), {1, 6, folio}, QDateTime(QDate(2026, 12, 1), QTime(9, 0))};
         }},
        {"requisición",
         [&](int folio, const QDate& fecha, int almacen, int cantidad) {
             conFecha(QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, "
                                     "CRQ_Fecha, TES_Tipo, TES_Clave, TOD_Clave, CRQ_Estatus) VALUES (1, 3, %1, %2, ?, "
                                     "'S', 1, 2, '')")
                          .arg(folio)
                          .arg(almacen),
                      fecha);
             Ejecuta(QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, "
                                    "PRD_Codigo, DRQ_Consecutivo, DRQ_Cantidad, DRQ_Costo, DRQ_Importe) VALUES "
                                    "(1, 3, %1, %2, 'A1', 1, %3, 5, 5 * %3)")
                         .arg(folio)
                         .arg(almacen)
                         .arg(cantidad));
             return DocumentoStock{&DescriptorRequisicion(), {1, 3, folio, almacen},
                                   QDateTime(QDate(2026, 12, 1), QTime(9, 0))};
         },
         true},
        {"devolución de requisición",
         [&](int folio, const QDate& fecha, int almacen, int cantidad) {
             conFecha(QStringLiteral("INSERT INTO INV_CuerpoDEVRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, CRQ_Fecha, "
                                     "TES_Tipo, TES_Clave, TOD_Clave, ALM_Clave, CRQ_Estatus) VALUES (1, 4, %1, ?, "
                                     "'E', 1, 2, 1, '')")
                          .arg(folio),
                      fecha);
             Ejecuta(QStringLiteral("INSERT INTO INV_DetalleDEVRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, "
                                    "PRD_Codigo, DRQ_Consecutivo, DRQ_Cantidad, DRQ_Costo, DRQ_Importe) VALUES "
                                    "(1, 4, %1, %2, 'A1', 1, %3, 7.125, 7.125 * %3)")
                         .arg(folio)
                         .arg(almacen)
                         .arg(cantidad));
             return DocumentoStock{&DescriptorDevolucionRequisicion(), {1, 4, folio},
                                   QDateTime(QDate(2026, 12, 1), QTime(9, 0))};
         }},
    };
    const QDate inicio(2026, 3, 10);
    for (const Clase& c : clases) {
        SCOPED_TRACE(c.que);
        Documento(1, QDate(2026, 3, 1), "E", 1, 1, {{"A1", "10", "5", "50"}});
        Documento(2, QDate(2026, 3, 1), "E", 1, 2, {{"A1", "10", "6", "60"}});
        ASSERT_EQ(Procesa(1, "E"), ResultadoStock::Procesado);
        ASSERT_EQ(Procesa(2, "E"), ResultadoStock::Procesado);
        // Folio 70 in warehouse 2 before the start (a requisition's folio repeats across
        // warehouses), then folio 70 in warehouse 1 on the start and folio 71 after it.
        if (c.folioPorAlmacen) {
            ASSERT_EQ(ProcesaDocumentoStock(con, gUsuarioID, c.crea(70, QDate(2026, 3, 5), 2, 2), QString()), ResultadoStock::Procesado);
        }
        ASSERT_EQ(ProcesaDocumentoStock(con, gUsuarioID, c.crea(70, inicio, 1, 3), QString()), ResultadoStock::Procesado);
        ASSERT_EQ(ProcesaDocumentoStock(con, gUsuarioID, c.crea(71, inicio.addDays(10), 2, 4), QString()), ResultadoStock::Procesado);
        Documento(3, inicio, "E", 1, 1, {{"A1", "10", "9", "90"}});
        ASSERT_EQ(Procesa(3, "E"), ResultadoStock::Procesado);
        const QStringList posteado = Foto();
        ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        EXPECT_EQ(Diferencia(Foto(), posteado), "");

        BorraExistencias();
        Ejecuta(QStringLiteral("DELETE FROM INV_DetalleEntradaSalida; DELETE FROM INV_CuerpoEntradaSalida; "
                               "DELETE FROM INV_DetalleEntradaCompra; DELETE FROM INV_CuerpoEntradaCompra; "
                               "DELETE FROM INV_DetalleRequisicion; DELETE FROM INV_CuerpoRequisicion; "
                               "DELETE FROM INV_DetalleDEVRequisicion; DELETE FROM INV_CuerpoDEVRequisicion"));
    }
}

TEST_P(RegeneraKardexPrueba, LosTextosVaciosYNulosQuedanComoLosEscribioElPosteo)
{
    // Observations empty, Null and blank, read in either order: a reading that took one for the
    // other would write NULL where the posting wrote '' or the reverse.
    const char* observaciones[] = {"''", "NULL", "'  '", "NULL", "''"};
    for (int folio = 1; folio <= 5; ++folio) {
        Documento(folio, QDate(2026, 2, folio * 3), "E", 1, 1, {{"A1", "2", "3", "6"}, {"B2", "1", "4", "4"}});
        Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Observaciones = %1 WHERE CES_Folio = %2")
                    .arg(QLatin1String(observaciones[folio - 1]))
                    .arg(folio));
        ASSERT_EQ(Procesa(folio, "E", QDateTime(QDate(2026, 3, 1), QTime(8, folio))), ResultadoStock::Procesado);
    }
    const QStringList posteado = KardexExacto(*con);
    ASSERT_TRUE(posteado.join(QLatin1Char('\n')).contains(QStringLiteral("<nulo>")));
    auto comprueba = [&](const char* caso) {
        EXPECT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        EXPECT_EQ(Diferencia(KardexExacto(*con), posteado), "") << caso << ", todo";
        EXPECT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate(2026, 2, 10)).ok);
        EXPECT_EQ(Diferencia(KardexExacto(*con), posteado), "") << caso << ", a media historia";
    };
    comprueba("pocos productos");
    // Enough products for the reading of many products.
    for (int i = 0; i < 110; ++i)
        Ejecuta(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                               "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('V%1', 'V', 1, 2101, "
                               "1, 1, 1, 1)")
                    .arg(i));
    comprueba("muchos productos");
}

TEST_P(RegeneraKardexPrueba, UnaFilaCambiadaSeEscribeDeNuevo)
{
    Postea(Historia(4, 12));
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    const QStringList antes = KardexExacto(*con);
    const QStringList fila = Filas(QStringLiteral("SELECT PRD_Codigo, ALM_Clave, KAR_Consecutivo FROM INV_Kardex WHERE "
                                                  "EMP_Clave = 1 AND KAR_Consecutivo > 1 ORDER BY PRD_Codigo, ALM_Clave, "
                                                  "KAR_Consecutivo"))
                                .value(0)
                                .split(QLatin1Char('|'));
    ASSERT_EQ(fila.size(), 3);
    // Each column a rebuild recomputes, changed in a row by a value close to the right one,
    // Null, or (where the engine keeps it) of another kind.
    QStringList cambios{
        "KAR_Fecha = '2020-01-01 00:00:01'",
        "KAR_ForClave = KAR_ForClave + 1",
        "KAR_Folio = NULL",
        "KAR_Tipo = 13",
        "TOD_Clave = TOD_Clave - 1",
        "KAR_Observacion = KAR_Observacion || ' '",
        "KAR_Observacion = NULL",
        "KAR_Cantidad = KAR_Cantidad + 0.0001",
        "KAR_Costo = KAR_Costo + 0.0001",
        "KAR_Existencia = -KAR_Existencia - 1",
        "KAR_VendidoOCompradoA = 'OTRO'",
        "KAR_FechaProcesada = NULL",
    };
    if (con->motor() == sql::Motor::SQLite)
        cambios << "TES_Clave = 'x'" << "KAR_Importe = 'x'" << "KAR_Cantidad = KAR_Cantidad + 0.00000001"
                << "KAR_Observacion = CAST(KAR_Observacion AS BLOB)";
    for (const QString& cambio : cambios) {
        SCOPED_TRACE(cambio.toStdString());
        Ejecuta(QStringLiteral("UPDATE INV_Kardex SET %1 WHERE EMP_Clave = 1 AND PRD_Codigo = '%2' AND ALM_Clave = %3 "
                               "AND KAR_Consecutivo = %4")
                    .arg(cambio, fila[0], fila[1], fila[2]));
        ASSERT_NE(KardexExacto(*con), antes);
        EXPECT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        EXPECT_EQ(Diferencia(KardexExacto(*con), antes), "");
    }
}

// The balance rows found as they were stay; one that differs in any figure, one missing and
// one no movement explains are put right, over the whole history and from a date within it.
TEST_P(RegeneraKardexPrueba, UnSaldoCambiadoSeEscribeDeNuevo)
{
    Postea(Historia(6, 12));
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    const QStringList antes = Foto();
    const QStringList fila = Filas(QStringLiteral("SELECT PRD_Codigo, ALM_Clave FROM INV_Existencias WHERE EMP_Clave = 1 "
                                                  "AND EXI_AAAAMMProceso = 999999 AND ALM_Clave <> 0 ORDER BY "
                                                  "PRD_Codigo, ALM_Clave"))
                                .value(0)
                                .split(QLatin1Char('|'));
    ASSERT_EQ(fila.size(), 2);
    const QString donde = QStringLiteral(" WHERE EMP_Clave = 1 AND PRD_Codigo = '%1' AND ALM_Clave = %2 AND "
                                         "EXI_AAAAMMProceso = 999999")
                              .arg(fila[0], fila[1]);
    QStringList cambios{
        "UPDATE INV_Existencias SET EXI_ExistenciaActual = EXI_ExistenciaActual + 0.0001",
        "UPDATE INV_Existencias SET EXI_CostoActual = NULL",
        "UPDATE INV_Existencias SET EXI_UltimoMovKardex = EXI_UltimoMovKardex - 1",
        "UPDATE INV_Existencias SET EXI_ImporteSalida = EXI_ImporteSalida + 1",
        "UPDATE INV_Existencias SET ENS_FechaEntrada = '2020-01-01 00:00:00'",
        "UPDATE INV_Existencias SET ENS_FolioEntrada = COALESCE(ENS_FolioEntrada, 0) + 1",
        "UPDATE INV_Existencias SET EXI_CantidadAjustada = 1",
        "UPDATE INV_ExiGlobal SET EXI_ImporteActual = EXI_ImporteActual - 0.01",
        "UPDATE INV_ExiGlobal SET EXI_UltimoMovKardex = NULL",
        "DELETE FROM INV_Existencias",
        "DELETE FROM INV_ExiGlobal",
    };
    if (con->motor() == sql::Motor::SQLite)
        cambios << "UPDATE INV_Existencias SET EXI_CostoActual = 'x'" << "UPDATE INV_ExiGlobal SET EXI_CostoActual = 'x'";
    for (const QDate& desde : {QDate(), QDate(2027, 2, 1)})
        for (const QString& cambio : cambios) {
            SCOPED_TRACE((desde.toString(Qt::ISODate) + QLatin1Char(' ') + cambio).toStdString());
            Ejecuta(cambio + donde);
            ASSERT_NE(Foto(), antes);
            EXPECT_TRUE(RegeneraKardex(*con, 1, std::nullopt, desde).ok);
            EXPECT_EQ(Diferencia(Foto(), antes), "");
        }
    for (const char* tabla : {"INV_Existencias", "INV_ExiGlobal"}) {
        SCOPED_TRACE(tabla);
        // A period after the last movement and a warehouse never moved in.
        Ejecuta(QStringLiteral("INSERT INTO %1 (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave) VALUES "
                               "(1, '%2', 202712, %3), (1, '%2', 999999, 7)")
                    .arg(QString::fromLatin1(tabla), fila[0], fila[1]));
        EXPECT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate(2027, 2, 1)).ok);
        EXPECT_EQ(Diferencia(Foto(), antes), "");
    }
}

TEST_P(RegeneraKardexPrueba, EnElServidorLasFilasQueQuedanComoEstabanNoSeEscribenNiSeBloquean)
{
    if (con->motor() != sql::Motor::PostgreSQL) GTEST_SKIP() << "SQLite compara cada fila con la guardada";
    Postea(Historia(6, 12));
    // Texts the server quotes or escapes when it writes a row as text, and one bound trimmed.
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Observaciones = CASE CES_Folio % 6 "
                           "WHEN 0 THEN 'Dijo \"sí\", (luego) no' WHEN 1 THEN 'a\\b' WHEN 2 THEN ',' WHEN 3 THEN NULL "
                           "WHEN 4 THEN 'ñandú\ttab  ' ELSE 'DOC' END"));
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    const QStringList regenerado = Foto();
    // Each row's place and the transactions that wrote it and last locked it, of the kardex
    // and of the balance mirror (the balance rows' sums and purchases are written apart).
    QStringList tablas;
    for (const char* t : {"INV_Kardex", "INV_ExiGlobal"})
        tablas << QStringLiteral("SELECT '%1', CAST(ctid AS TEXT), CAST(xmin AS TEXT), CAST(xmax AS TEXT) FROM %1")
                      .arg(QString::fromLatin1(t));
    const QString versiones = tablas.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2");
    const QStringList antes = Filas(versiones);
    ASSERT_GT(antes.size(), 20);
    const struct {
        const char* corrida;
        std::optional<QStringList> productos;
        QDate desde;
    } casos[] = {
        {"todo", std::nullopt, QDate()},
        {"desde una fecha", std::nullopt, QDate(2027, 2, 1)},
        {"una lista a media historia", QStringList{"A1", "C3"}, QDate(2026, 8, 1)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.corrida);
        EXPECT_TRUE(RegeneraKardex(*con, 1, c.productos, c.desde).ok);
        EXPECT_EQ(Filas(versiones), antes);
        EXPECT_EQ(Diferencia(Foto(), regenerado), "");
    }
}

TEST_P(RegeneraKardexPrueba, UnaCorridaNoLeeLoQueOtraDejoEnSusTablasDeTrabajo)
{
    Postea(Historia(9, 12));
    // Two runs of one transaction, each of a product with a row past its last number (which the
    // run takes away), and a forward posting of the first one's product between them (its row
    // takes the number the first run freed): the second run neither takes that row away nor
    // writes back the balance rows the first one computed.
    ASSERT_TRUE(con->BeginTrans());
    Ejecuta(QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, KAR_Consecutivo, "
                           "KAR_Tipo) VALUES (1, 'B2', 1, '2027-05-01 00:00:00', 900, 2), "
                           "(1, 'A1', 1, '2027-05-01 00:00:00', 900, 2)"));
    ASSERT_TRUE(RecalculaKardex(*con, 1, {"B2"}, QDate(2027, 2, 1)));
    Documento(50, QDate(2028, 1, 10), "E", 1, 1, {{"B2", "4", "6", "24"}});
    ASSERT_EQ(Procesa(50, "E"), ResultadoStock::Procesado);
    ASSERT_TRUE(RecalculaKardex(*con, 1, {"A1"}, QDate(2027, 2, 1)));
    ASSERT_TRUE(con->CommitTrans());
    const QStringList corridas = Foto();
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM INV_Kardex WHERE PRD_Codigo = 'B2' AND KAR_Fecha = "
                                   "'2028-01-10 00:00:00'")),
              QStringList({"1"}));
    ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
    EXPECT_EQ(Diferencia(Foto(), corridas), "") << "dos corridas";

    // A new session whose first run is undone, and with it the work tables that run made: the
    // next run makes them again.
    auto otra = base->Abre();
    for (const bool confirma : {false, true}) {
        ASSERT_TRUE(otra->BeginTrans());
        ASSERT_TRUE(RecalculaKardex(*otra, 1, {"C3"}, QDate(2026, 6, 1))) << confirma;
        if (confirma) ASSERT_TRUE(otra->CommitTrans());
        else otra->RollbackTrans();
    }
    EXPECT_EQ(Diferencia(Foto(), corridas), "") << "tras deshacer";
}

// The server plans a run's statements over as many products as it believes the run's table
// holds. The table is emptied, never shrunk (a session's table is never vacuumed): after many
// runs of a few hundred products each, that belief stays near the run's count.
TEST_P(RegeneraKardexPrueba, EnElServidorLasCorridasDeUnaSesionNoInflanLosProductosQueSuponeLaCorrida)
{
    if (!EsPostgres()) GTEST_SKIP() << "SQLite no estima las filas por las páginas";
    Postea(Historia(10, 6));
    QStringList productos{"A1", "B2", "C3"};
    for (int i = 0; i < 297; ++i) productos << QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0'));
    static const QRegularExpression estimadas(QStringLiteral("rows=(\\d+)"));
    for (int corrida = 1; corrida <= 30; ++corrida) {
        ASSERT_TRUE(RecalculaKardex(*con, 1, productos, QDate(2027, 2, 1))) << corrida;
        const QString plan = Filas(QStringLiteral("EXPLAIN SELECT PRD_Codigo FROM tmp_kardex_productos")).join(QLatin1Char(' '));
        const QRegularExpressionMatch m = estimadas.match(plan);
        ASSERT_TRUE(m.hasMatch()) << plan.toStdString();
        ASSERT_LE(m.captured(1).toLongLong(), 4 * productos.size()) << corrida << ' ' << plan.toStdString();
    }
}

TEST_P(RegeneraKardexPrueba, LosTextosQueNoSonUTF8LleganComoLosLeeElControlador)
{
    if (con->motor() != sql::Motor::SQLite) GTEST_SKIP() << "solo SQLite guarda bytes que no son UTF-8";
    Postea(Historia(4, 12));
    // Headers' texts written by another tool in Latin-1 ("Nº 5", "Año", "¡Sí!"): the rebuilt kardex
    // holds them as the driver reads the header.
    for (const char* bytes : {"4EBA2035", "41F16F", "A153ED21"}) {
        SCOPED_TRACE(bytes);
        Ejecuta(QStringLiteral("UPDATE INV_CuerpoEntradaSalida SET CES_Observaciones = CAST(X'%1' AS TEXT)")
                    .arg(QLatin1String(bytes)));
        ASSERT_TRUE(RegeneraKardex(*con, 1, std::nullopt, QDate()).ok);
        const QString cruce = QStringLiteral(
            " FROM INV_Kardex K INNER JOIN INV_CuerpoEntradaSalida H ON H.EMP_Clave = K.EMP_Clave AND "
            "H.FOR_Clave = K.KAR_ForClave AND H.CES_Folio = K.KAR_Folio WHERE K.KAR_Tipo IN (2, 12) "
            "ORDER BY K.PRD_Codigo, K.ALM_Clave, K.KAR_Consecutivo");
        const QStringList escrito = Filas(QStringLiteral("SELECT K.KAR_VendidoOCompradoA") + cruce);
        ASSERT_FALSE(escrito.isEmpty());
        EXPECT_EQ(escrito, Filas(QStringLiteral("SELECT H.CES_Observaciones") + cruce));
    }
}

TEST_P(RegeneraKardexPrueba, LaLecturaOrdenaLasFechasComoElMotor)
{
    // Enough products for SQLite to read the lines in one pass and order them itself.
    Ejecuta(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmp_kardex_productos (PRD_Codigo VARCHAR(24) NOT NULL "
                           "PRIMARY KEY)"));
    Ejecuta(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmp_kardex_ajustes AS SELECT * FROM INV_Kardex WHERE 1 = 0"));
    for (int i = 0; i < 120; ++i)
        Ejecuta(QStringLiteral("INSERT INTO tmp_kardex_productos (PRD_Codigo) VALUES ('P%1')").arg(i, 3, 10, QLatin1Char('0')));
    // A product's counts on dates stored with or without their milliseconds; the folio names each.
    const std::vector<std::vector<const char*>> casos{
        {"2026-03-01 10:00:00.000", "2026-03-01 10:00:00"},
        {"2026-03-01 10:00:00.500", "2026-03-01 10:00:01", "2026-03-01 10:00:00"},
        {"2026-03-01 00:00:00", "2026-03-01", "2026-02-28 23:59:59.999"},
    };
    for (const auto& fechas : casos) {
        SCOPED_TRACE(fechas.front());
        Ejecuta(QStringLiteral("DELETE FROM tmp_kardex_ajustes"));
        for (size_t k = 0; k < fechas.size(); ++k)
            Ejecuta(QStringLiteral("INSERT INTO tmp_kardex_ajustes (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, "
                                   "KAR_Consecutivo, KAR_ForClave, KAR_Folio, KAR_Tipo) VALUES (1, 'P000', 1, '%1', %2, "
                                   "0, %2, 99)")
                        .arg(QLatin1String(fechas[k]))
                        .arg(k + 1));
        auto leidos = LeeMovimientosCorrida(*con, 1, QDate());
        ASSERT_TRUE(leidos);
        QStringList orden;
        for (size_t i = 0; i < leidos->Cuantos(); ++i) orden << QString::number(leidos->EnOrden(i).folio);
        EXPECT_EQ(orden, Filas(QStringLiteral("SELECT KAR_Folio FROM tmp_kardex_ajustes ORDER BY KAR_Fecha, KAR_Folio")));
    }
}

// A movement as a comparable text: every value the fold reads.
QString TextoMovimiento(const MovimientoLeido& m)
{
    return QStringList{m.producto, QString::number(m.almacen), m.fecha.toString(Qt::ISODate), QString::number(m.forClave),
                       QString::number(m.folio), QString::number(m.mov.tipo), QString::number(m.tesClave),
                       QString::number(m.todClave), QLatin1Char('[') + m.observacion + QLatin1Char(']'),
                       QLatin1Char('[') + m.vendidoA + QLatin1Char(']'),
                       m.fechaProcesada.isValid() ? m.fechaProcesada.toString(Qt::ISODate) : QStringLiteral("-"),
                       m.mov.cantidad.Texto(), m.mov.costo.Texto(), m.mov.importe.Texto(),
                       QString::number(m.mov.actualizaCosto)}
        .join(QLatin1Char('|'));
}

TEST_P(RegeneraKardexPrueba, LaLecturaDeMuchosProductosDaLoQueElCruceOrdenadoDa)
{
    if (con->motor() != sql::Motor::SQLite) GTEST_SKIP() << "solo SQLite lee por partes";
    // Documents of every kind written as they lie (no posting): posted or not, of two companies,
    // requisitions of one folio in two warehouses and lines of a warehouse without header,
    // receipt lines without net amount, texts that are no ASCII, products outside the run.
    Ejecuta(QStringLiteral("PRAGMA foreign_keys = OFF"));
    Ejecuta(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmp_kardex_productos (PRD_Codigo VARCHAR(24) NOT NULL "
                           "PRIMARY KEY)"));
    Ejecuta(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmp_kardex_ajustes AS SELECT * FROM INV_Kardex WHERE 1 = 0"));
    QStringList productos;
    for (int i = 0; i < 110; ++i) productos << QStringLiteral("Q%1").arg(i, 3, 10, QLatin1Char('0'));
    productos << QStringLiteral("q001") << QStringLiteral("Ñ01") << QStringLiteral("Z 9");
    for (int i = 0; i < productos.size(); ++i)
        if (i % 17 != 3) Ejecuta(QStringLiteral("INSERT INTO tmp_kardex_productos VALUES ('%1')").arg(productos[i]));
    std::mt19937 azar(3);
    auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    int segundo = 0;
    auto momento = [&](bool puedeSerNulo) {
        if (puedeSerNulo && entre(0, 4) == 0) return QStringLiteral("NULL");
        return QStringLiteral("'2026-09-01 %1'").arg(QTime(0, 0).addSecs(++segundo).toString(QStringLiteral("HH:mm:ss")));
    };
    auto producto = [&] { return productos[entre(0, int(productos.size()) - 1)]; };
    auto fecha = [&] { return QDate(2026, 1, 1).addDays(entre(0, 60)).toString(Qt::ISODate) + QStringLiteral(" 00:00:00"); };
    auto estatus = [&] { return entre(0, 5) == 0 ? QStringLiteral("") : QStringLiteral("A"); };
    auto tipo = [&] { return QString::fromLatin1(entre(0, 1) ? "E" : "S"); };
    for (int folio = 1; folio <= 60; ++folio) {
        const int emp = entre(0, 6) == 0 ? 2 : 1;
        Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, CES_Folio, TES_Tipo, "
                               "TES_Clave, TOD_Clave, CES_Observaciones, CES_Estatus, ALM_Clave, CES_FechaProcesada) VALUES "
                               "(%1, '%2', %3, %4, '%5', %6, %7, ' Obs ñ %4 ', '%8', %9, %10)")
                    .arg(emp).arg(fecha()).arg(entre(19, 20)).arg(folio).arg(tipo()).arg(entre(1, 3)).arg(entre(1, 3))
                    .arg(estatus()).arg(entre(1, 2)).arg(momento(true)));
        for (int n = entre(1, 4); n > 0; --n)
            Ejecuta(QStringLiteral("INSERT INTO INV_DetalleEntradaSalida (EMP_Clave, FOR_Clave, CES_Folio, PRD_Codigo, "
                                   "DES_Consecutivo, DES_Cantidad, DES_Costo, DES_Importe) SELECT EMP_Clave, FOR_Clave, "
                                   "CES_Folio, '%1', %2, %3, 1.5, NULL FROM INV_CuerpoEntradaSalida WHERE CES_Folio = %4")
                        .arg(producto()).arg(n).arg(entre(0, 9)).arg(folio));
        Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                               "CEC_Estatus, PRO_Clave, CEC_FechaProcesada) VALUES (%1, 6, %2, '%3', '%4', %5, %6)")
                    .arg(emp).arg(folio).arg(fecha()).arg(estatus()).arg(entre(0, 3)).arg(momento(true)));
        for (int n = entre(1, 4); n > 0; --n)
            Ejecuta(QStringLiteral("INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                                   "DEC_Consecutivo, PRD_Codigo, ALM_Clave, DEC_Cantidad, DEC_CostoKardex, DEC_ImporteKardex) "
                                   "VALUES (%1, 6, %2, %3, '%4', %5, %6, 2.25, %7)")
                        .arg(emp).arg(folio).arg(n).arg(producto()).arg(entre(1, 2)).arg(entre(1, 9))
                        .arg(entre(0, 3) == 0 ? QStringLiteral("NULL") : QString::number(entre(1, 50))));
        // Each requisition header processed at a moment of its own: lines of one folio in two
        // warehouses would otherwise tie in the order.
        for (int almacen = entre(1, 2); almacen > 0; --almacen)
            Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, CRQ_Fecha, "
                                   "TES_Tipo, TES_Clave, TOD_Clave, CRQ_Observaciones, CRQ_Estatus, CRQ_FechaProcesada) "
                                   "VALUES (%1, 3, %2, %3, '%4', '%5', %6, 2, 'Vale %2', '%7', %8)")
                        .arg(emp).arg(folio).arg(almacen).arg(fecha()).arg(tipo()).arg(entre(1, 2)).arg(estatus())
                        .arg(momento(false)));
        for (int almacen = 1; almacen <= 3; ++almacen)
            for (int n = entre(0, 2); n > 0; --n)
                Ejecuta(QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, "
                                       "PRD_Codigo, DRQ_Consecutivo, DRQ_Cantidad, DRQ_Costo, DRQ_Importe) VALUES "
                                       "(%1, 3, %2, %3, '%4', %5, %6, 5, NULL)")
                            .arg(emp).arg(folio).arg(almacen).arg(producto()).arg(n).arg(entre(1, 9)));
        Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoDEVRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, CRQ_Fecha, TES_Tipo, "
                               "TES_Clave, TOD_Clave, ALM_Clave, CRQ_Estatus, CRQ_FechaProcesada) VALUES (%1, 4, %2, '%3', "
                               "'%4', 1, 2, 1, '%5', %6)")
                    .arg(emp).arg(folio).arg(fecha()).arg(tipo()).arg(estatus()).arg(momento(true)));
        for (int n = entre(0, 3); n > 0; --n)
            Ejecuta(QStringLiteral("INSERT INTO INV_DetalleDEVRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, "
                                   "PRD_Codigo, DRQ_Consecutivo, DRQ_Cantidad, DRQ_Costo, DRQ_Importe) VALUES "
                                   "(%1, 4, %2, %3, '%4', %5, %6, 7.125, 7.125)")
                        .arg(emp).arg(folio).arg(entre(1, 2)).arg(producto()).arg(n).arg(entre(1, 9)));
    }
    // Lines of the other company under the same keys.
    Ejecuta(QStringLiteral("INSERT INTO INV_DetalleEntradaSalida (EMP_Clave, FOR_Clave, CES_Folio, PRD_Codigo, DES_Consecutivo, "
                           "DES_Cantidad) SELECT 3 - EMP_Clave, FOR_Clave, CES_Folio, PRD_Codigo, DES_Consecutivo + 100, 77 "
                           "FROM INV_DetalleEntradaSalida"));
    // A product and texts written by another tool in Latin-1, which are no UTF-8.
    Ejecuta(QStringLiteral("UPDATE tmp_kardex_productos SET PRD_Codigo = CAST(X'D13530' AS TEXT) WHERE PRD_Codigo = 'Q050';"
                           "UPDATE INV_DetalleEntradaSalida SET PRD_Codigo = CAST(X'D13530' AS TEXT) WHERE PRD_Codigo = 'Q050';"
                           "UPDATE INV_CuerpoEntradaSalida SET CES_Observaciones = CAST(X'41F16F' AS TEXT) WHERE CES_Folio % 3 = 0"));
    // Then a key the reading by parts would not compare as the engine does: the joined reading.
    const std::vector<std::pair<const char*, QString>> casos{
        {"como están", QString()},
        // Lines written a line of each document at a time, and enough of them (lines of no
        // header) that they are read on a thread of their own: the keys that follow ones read.
        {"líneas alternadas, leídas en su hilo",
         QStringLiteral("CREATE TEMP TABLE lineas_alternadas AS SELECT * FROM INV_DetalleEntradaSalida ORDER BY "
                        "DES_Consecutivo, CES_Folio DESC; DELETE FROM INV_DetalleEntradaSalida; INSERT INTO "
                        "INV_DetalleEntradaSalida SELECT * FROM lineas_alternadas; WITH RECURSIVE s(i) AS (SELECT 1 "
                        "UNION ALL SELECT i + 1 FROM s WHERE i < %1) INSERT INTO INV_DetalleEntradaSalida (EMP_Clave, "
                        "FOR_Clave, CES_Folio, PRD_Codigo, DES_Consecutivo, DES_Cantidad) SELECT 1, 19, 9999, 'Q001', "
                        "i, 1 FROM s")
             .arg(kLineasEnHilo)},
        {"una llave de texto", QStringLiteral("INSERT INTO INV_DetalleEntradaSalida (EMP_Clave, FOR_Clave, CES_Folio, "
                                              "PRD_Codigo, DES_Consecutivo, DES_Cantidad) VALUES (1, 19, 'x', 'Q001', 1, 1)")},
        {"una llave con decimales", QStringLiteral("UPDATE INV_DetalleEntradaSalida SET CES_Folio = 5.5 WHERE CES_Folio = 'x'")},
    };
    for (const auto& [caso, cambio] : casos) {
        if (!cambio.isEmpty()) Ejecuta(cambio);
        for (const QDate& inicio : {QDate(), QDate(2026, 1, 20)}) {
            SCOPED_TRACE(std::string(caso) + " " + inicio.toString(Qt::ISODate).toStdString());
            QVariantList v;
            QStringList partes;
            for (const DescriptorDocumentoStock* d : DescriptoresStock()) {
                v << 1;
                QString p = QStringLiteral("SELECT ") + d->columnas + QStringLiteral(" FROM ") + d->origen +
                            QStringLiteral(" WHERE H.EMP_Clave = ? AND H.") + d->columnaEstatus + QStringLiteral(" = 'A'");
                if (inicio.isValid()) {
                    p += QStringLiteral(" AND ") + d->columnaFecha + QStringLiteral(" >= ?");
                    v << inicio;
                }
                partes << p + QStringLiteral(" AND ") + d->producto + kEnProductosCorrida;
            }
            const auto rs = con->Ejecuta(QStringLiteral("SELECT * FROM (") + partes.join(QStringLiteral(" UNION ALL ")) +
                                             QStringLiteral(") U ORDER BY U.PRD_Codigo, U.KAR_Fecha, U.KAR_FechaProcesada "
                                                            "NULLS FIRST, U.KAR_Tipo, U.KAR_ForClave, U.KAR_Folio, U.Renglon"),
                                         v);
            ASSERT_TRUE(rs);
            QStringList cruce;
            for (; !rs->EOF_(); rs->MoveNext()) cruce << TextoMovimiento(LeeMovimiento(*rs));
            auto leidos = LeeMovimientosCorrida(*con, 1, inicio);
            ASSERT_TRUE(leidos);
            QStringList leido;
            for (size_t i = 0; i < leidos->Cuantos(); ++i) leido << TextoMovimiento(leidos->EnOrden(i));
            EXPECT_GT(cruce.size(), 100);
            EXPECT_EQ(Diferencia(leido, cruce), "");
        }
    }
}

// On the server the rebuild's read goes on the client library after the statements of the run
// before it, and gives every movement as the driver's read of the same statement gives it:
// dates, processing moments with fractions of a second, amounts with cents, Nulls.
TEST_P(RegeneraKardexPrueba, EnElServidorLaLecturaTomaLaBibliotecaYDaLoQueDaElControlador)
{
    if (!EsPostgres()) GTEST_SKIP() << "solo PostgreSQL";
    Postea(Historia(11, 40));
    Ejecuta(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmp_kardex_productos (PRD_Codigo VARCHAR(24) NOT NULL "
                           "PRIMARY KEY)"));
    Ejecuta(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmp_kardex_ajustes AS SELECT * FROM INV_Kardex WHERE 1 = 0"));
    Ejecuta(QStringLiteral("DELETE FROM tmp_kardex_productos"));
    Ejecuta(QStringLiteral("DELETE FROM tmp_kardex_ajustes"));
    Ejecuta(QStringLiteral("INSERT INTO tmp_kardex_productos (PRD_Codigo) VALUES ('A1'), ('B2'), ('C3')"));
    Ejecuta(QStringLiteral("INSERT INTO tmp_kardex_ajustes (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, KAR_Consecutivo, "
                           "KAR_ForClave, KAR_Folio, KAR_Tipo, KAR_Existencia, KAR_Costo, KAR_FechaProcesada) VALUES "
                           "(1, 'B2', 2, '2026-10-01 00:00:00', 4, 0, 7, 99, 12.3456, 0.01, '2027-01-02 03:04:05.678'), "
                           "(1, 'C3', 1, '2026-02-01 00:00:00', 9, 0, 8, 99, 0, NULL, NULL)"));
    const SesionObservada sesion(*base, *con);
    for (const QDate& inicio : {QDate(), QDate(2026, 9, 1)}) {
        SCOPED_TRACE(inicio.toString(Qt::ISODate).toStdString());
        auto lee = [&] {
            QStringList r;
            auto leidos = LeeMovimientosCorrida(*con, 1, inicio);
            EXPECT_TRUE(leidos);
            for (size_t i = 0; leidos && i < leidos->Cuantos(); ++i) {
                const MovimientoLeido& m = leidos->EnOrden(i);
                r << TextoMovimiento(m) + QLatin1Char('|') + m.fechaProcesada.toString(Qt::ISODateWithMs);
            }
            return r;
        };
        // The run writes its own tables just before it reads.
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE tmp_kardex_ajustes SET KAR_Folio = KAR_Folio WHERE "
                                                    "PRD_Codigo = ?"),
                                     {QStringLiteral("C3")}),
                  1);
        const QStringList biblioteca = lee();
        EXPECT_TRUE(sesion.PorLaBiblioteca()) << sesion.Ultima().toStdString();
        // A read of the driver with rows still to give keeps the session: the same read goes
        // through the driver.
        QSqlQuery abierta(con->db());
        abierta.setForwardOnly(true);
        ASSERT_TRUE(abierta.exec(QStringLiteral("SELECT PRD_Codigo FROM INV_Kardex")));
        ASSERT_TRUE(abierta.next());
        const QStringList controlador = lee();
        EXPECT_FALSE(sesion.PorLaBiblioteca()) << sesion.Ultima().toStdString();
        EXPECT_GT(biblioteca.size(), 20);
        EXPECT_TRUE(biblioteca.join(QLatin1Char('\n')).contains(QLatin1String("12.3456")));
        EXPECT_EQ(Diferencia(biblioteca, controlador), "");
    }
}

PROVEXA_INSTANCIA_MOTORES(RegeneraKardexPrueba);

}  // namespace
