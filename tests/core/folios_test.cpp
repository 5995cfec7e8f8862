#include "core/folios.h"

#include <QRegularExpression>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <thread>
#include <tuple>

#include "base_nucleo.h"
#include "support/planes_observados.h"

using namespace provexa;
using namespace provexa::pruebas;

class Folios : public PruebaNucleo {
protected:
    void Tiene(const QString& estacion, int kind, int folio, int empresa = 1)
    {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_FolioUtilizado VALUES (?, ?, ?, ?)"),
                                 {empresa, estacion, kind, folio}));
    }
    QString Propios(int kind)
    {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT FOU_Folio FROM GEN_FolioUtilizado WHERE EMP_Clave = 1 AND "
                                                    "FOU_ForClave = ? AND FOU_NombreComputadora = 'ESTACION1' "
                                                    "ORDER BY FOU_Folio"),
                                     {kind});
        QStringList r;
        for (; rs && !rs->EOF_(); rs->MoveNext()) r << rs->Campo(0).toString();
        return r.join(QLatin1Char(','));
    }
};

TEST_P(Folios, SaltaLosQueOtraEstacionTieneYReservaElSiguiente)
{
    Tiene(QStringLiteral("OTRA"), 2, 15);
    Tiene(QStringLiteral("OTRA"), 2, 16);
    QString campo;
    ASSERT_TRUE(ReservaFolio(*con, gEmpClave, campo, true, 15, 2));
    EXPECT_EQ(campo, QStringLiteral("17"));
    EXPECT_EQ(Propios(2), QStringLiteral("17"));
}

TEST_P(Folios, UnFolioYaPropioNoSeInsertaOtraVez)
{
    Tiene(QStringLiteral("ESTACION1"), 2, 15);
    QString campo;
    ASSERT_TRUE(ReservaFolio(*con, gEmpClave, campo, true, 15, 2));
    EXPECT_EQ(campo, QStringLiteral("15"));
    EXPECT_EQ(Propios(2), QStringLiteral("15"));
}

TEST_P(Folios, OtraEmpresaUOtroTipoNoSeSaltan)
{
    Tiene(QStringLiteral("OTRA"), 2, 15, 2);  // another company
    Tiene(QStringLiteral("OTRA"), 3, 15);     // another document kind
    QString campo;
    ASSERT_TRUE(ReservaFolio(*con, gEmpClave, campo, true, 15, 2));
    EXPECT_EQ(campo, QStringLiteral("15"));
}

TEST_P(Folios, LiberarQuitaTodosLosDeEstaEstacionParaEseTipo)
{
    Tiene(QStringLiteral("ESTACION1"), 4, 3);
    Tiene(QStringLiteral("ESTACION1"), 4, 9);
    Tiene(QStringLiteral("ESTACION1"), 5, 9);
    Tiene(QStringLiteral("OTRA"), 4, 10);
    QString campo = QStringLiteral("sin tocar");
    ASSERT_TRUE(ReservaFolio(*con, gEmpClave, campo, false, 3, 4));
    EXPECT_EQ(campo, QStringLiteral("sin tocar"));
    EXPECT_EQ(Propios(4), QString());
    EXPECT_EQ(Propios(5), QStringLiteral("9"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_FolioUtilizado WHERE FOU_NombreComputadora = 'OTRA'")).toInt(), 1);
}

TEST_P(Folios, DosEstacionesNoReservanElMismoFolio)
{
    QString a, b;
    ASSERT_TRUE(ReservaFolio(*con, gEmpClave, a, true, 20, 6));
    auto otra = base->Abre();
    gNombreComputadora = QStringLiteral("ESTACION2");
    ASSERT_TRUE(ReservaFolio(*otra, gEmpClave, b, true, 20, 6));
    EXPECT_EQ(a, QStringLiteral("20"));
    EXPECT_EQ(b, QStringLiteral("21"));
    // The table's key holds one owner per folio: a second holder of 20 is refused.
    EXPECT_FALSE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_FolioUtilizado VALUES (1, 'ESTACION3', 6, 20)")));
}

TEST_P(Folios, SinConexionFallaYDejaElFolioPropuesto)
{
    con->Cierra();
    QString campo;
    EXPECT_FALSE(ReservaFolio(*con, gEmpClave, campo, true, 15, 2));
    EXPECT_EQ(campo, QStringLiteral("15"));
}

TEST_P(Folios, LaEleccionDeUnFolioNuevoEsperaElTurnoDeOtraEstacion)
{
    const QString tipo = QStringLiteral("INV_CuerpoEntradaSalida");
    // Outside a transaction there is no save to hold the turn for.
    EXPECT_FALSE(BloqueaEleccionFolio(*con, tipo));
    EXPECT_FALSE(con->Errors().isEmpty());

    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(BloqueaEleccionFolio(*con, tipo));
    // Another workstation asking for the turn of the same kind (however it spells it), in its
    // own saving transaction, waits until this save ends, then gets it.
    auto otraEstacion = [this](const QString& suTipo, std::atomic<int>& resultado) {
        auto c = std::make_shared<sql::Conexion>(base->Datos());
        int r = 0;
        if (c->Abre() && c->BeginTrans()) {
            r = BloqueaEleccionFolio(*c, suTipo) ? 1 : 0;
            c->RollbackTrans();
        }
        c->Cierra();
        resultado = r + 1;
    };
    std::atomic<int> mismo{0};
    std::thread espera(otraEstacion, QStringLiteral(" inv_cuerpoentradasalida "), std::ref(mismo));
    if (EsPostgres()) {
        // Another kind of document has a turn of its own. (SQLite has one writer at a time.)
        std::atomic<int> otro{0};
        std::thread(otraEstacion, QStringLiteral("COM_SolicMaterialC"), std::ref(otro)).join();
        EXPECT_EQ(otro.load(), 2);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(mismo.load(), 0);
    EXPECT_TRUE(con->CommitTrans());
    espera.join();
    EXPECT_EQ(mismo.load(), 2);
}

TEST_P(Folios, VariosTurnosSeTomanUnoTrasOtroEnElOrdenDado)
{
    const QStringList tipos{QStringLiteral("COM_SolicMaterialC"), QStringLiteral("COM_OrdenCOMPRA")};
    EXPECT_FALSE(BloqueaEleccionFolios(*con, tipos));
    EXPECT_FALSE(con->Errors().isEmpty());
    ASSERT_TRUE(con->BeginTrans());
    EXPECT_TRUE(BloqueaEleccionFolios(*con, {}));
    if (!EsPostgres()) {
        // The transaction already holds the only write lock.
        EXPECT_TRUE(BloqueaEleccionFolios(*con, tipos));
        con->RollbackTrans();
        return;
    }
    // This workstation holds the second kind's turn.
    ASSERT_TRUE(BloqueaEleccionFolio(*con, tipos[1]));
    auto estacion = [this](const QStringList& suyos, std::atomic<int>& resultado) {
        sql::Conexion c(base->Datos());
        int r = 0;
        if (c.Abre() && c.BeginTrans()) {
            r = BloqueaEleccionFolios(c, suyos) ? 1 : 0;
            c.RollbackTrans();
        }
        c.Cierra();
        resultado = r + 1;
    };
    // Another asks for both: it takes the first, then waits for the second still holding the
    // first, so a third that asks only for the first waits too. Taken the other way round, the
    // third would get the first at once.
    std::atomic<int> ambos{0}, primero{0};
    std::thread dos(estacion, QStringList{QStringLiteral(" com_solicmaterialc "), tipos[1]}, std::ref(ambos));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    std::thread tres(estacion, QStringList{tipos[0]}, std::ref(primero));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(ambos.load(), 0);
    EXPECT_EQ(primero.load(), 0) << "the first turn was not held while the second was awaited";
    EXPECT_TRUE(con->CommitTrans());
    dos.join();
    tres.join();
    EXPECT_EQ(ambos.load(), 2);
    EXPECT_EQ(primero.load(), 2);
}

// The highest folio and whether a folio is taken, among the rows of a company and format or in
// a whole table with several rows a folio, read by seeks on a history never analysed: never a
// walk over every document ever saved.
TEST_P(Folios, LaOcupacionDeUnFolioSeLeeSinRecorrerLaHistoria)
{
    const QString recibos = QStringLiteral("INV_CuerpoEntradaCompra");
    const QString listas = QStringLiteral("CXP_ChequesEntCaja");
    const QString deEmpresa = QStringLiteral("EMP_Clave = ? AND CEC_ForClave = ?");
    // Nothing stored: no folio taken, the highest 0.
    for (const auto& [tabla, columna, filtro, valores] :
         {std::tuple{recibos, QStringLiteral("CEC_Folio"), deEmpresa, QVariantList{1, 1}},
          std::tuple{listas, QStringLiteral("CHC_Folio"), QString(), QVariantList{}}}) {
        const auto o = LeeOcupacionFolio(*con, tabla, columna, filtro, valores, 1);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->ultimo, 0);
        EXPECT_FALSE(o->tomado);
    }
    if (EsPostgres()) {
        for (const QString& t : {recibos, listas, QStringLiteral("CXP_Cheques")})
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(t)));
    }
    // Receipts of company 1 format 1 up to 3000 (1500 missing), of company 2 up to 9000, of
    // company 1 format 2 up to 8000; lists of two cheques each up to 2000 (700 missing).
    const QString serie = QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) ");
    ASSERT_TRUE(con->Ejecuta(serie.arg(9000) + QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, "
                                                              "CEC_Folio) SELECT 1, 1, i FROM s WHERE i <= 3000 AND i <> "
                                                              "1500 UNION ALL SELECT 2, 1, i FROM s UNION ALL SELECT 1, 2, i "
                                                              "FROM s WHERE i <= 8000")));
    ASSERT_TRUE(con->Ejecuta(serie.arg(4000) +
                             QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Estatus) SELECT i, 'G' FROM s")));
    ASSERT_TRUE(con->Ejecuta(serie.arg(4000) + QStringLiteral("INSERT INTO CXP_ChequesEntCaja (CHC_Folio, CHC_FolioCheque) "
                                                              "SELECT (i + 1) / 2, i FROM s WHERE (i + 1) / 2 <> 700")));
    struct Caso {
        QString tabla, columna, filtro;
        QVariantList valores;
        int32_t folio;
        int64_t ultimo;
        bool tomado;
    };
    const Caso casos[] = {
        {recibos, QStringLiteral("CEC_Folio"), deEmpresa, {1, 1}, 1500, 3000, false},
        {recibos, QStringLiteral("CEC_Folio"), deEmpresa, {1, 1}, 1, 3000, true},
        {recibos, QStringLiteral("CEC_Folio"), deEmpresa, {1, 1}, 3000, 3000, true},
        // Taken in another company or format only.
        {recibos, QStringLiteral("CEC_Folio"), deEmpresa, {1, 1}, 3001, 3000, false},
        {recibos, QStringLiteral("CEC_Folio"), deEmpresa, {2, 1}, 3001, 9000, true},
        {recibos, QStringLiteral("CEC_Folio"), deEmpresa, {1, 2}, 8000, 8000, true},
        {recibos, QStringLiteral("CEC_Folio"), deEmpresa, {3, 1}, 5, 0, false},
        {listas, QStringLiteral("CHC_Folio"), QString(), {}, 700, 2000, false},
        {listas, QStringLiteral("CHC_Folio"), QString(), {}, 701, 2000, true},
        {listas, QStringLiteral("CHC_Folio"), QString(), {}, 2000, 2000, true},
        {listas, QStringLiteral("CHC_Folio"), QString(), {}, 2001, 2000, false},
    };
    PlanesObservados planes(*con, recibos + QLatin1Char('|') + listas);
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.tabla + QLatin1Char(' ') + QString::number(c.folio)).toStdString());
        const auto o = LeeOcupacionFolio(*con, c.tabla, c.columna, c.filtro, c.valores, c.folio);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->ultimo, c.ultimo);
        EXPECT_EQ(o->tomado, c.tomado);
    }
    planes.Termina();
    ASSERT_FALSE(planes.planes.empty());
    // The folio itself is sought, and the highest read as the last of an index read backwards on
    // the server (SQLite reads one row of a range for a lone MAX or a LIMIT 1).
    static const QRegularExpression recorre(QStringLiteral("Seq Scan on|^\\W*SCAN (?!CONSTANT ROW)|TEMP B-TREE|Sort"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression porFolio(QStringLiteral("(Index Cond: .*\\b(cec|chc)_folio = \\d|^\\W*SEARCH .*\\b(CEC|CHC)_Folio=\\?)"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (const auto& [sentencia, plan] : planes.planes) {
        const std::string texto = sentencia.toStdString() + "\n" + plan.join(QLatin1Char('\n')).toStdString();
        int porFolios = 0;
        for (qsizetype i = 0; i < plan.size(); ++i) {
            EXPECT_FALSE(recorre.match(plan[i]).hasMatch()) << texto;
            porFolios += porFolio.match(plan[i]).hasMatch() ? 1 : 0;
            if (EsPostgres() && plan[i].contains(QStringLiteral("Index Cond:")) && !porFolio.match(plan[i]).hasMatch()) {
                EXPECT_TRUE(plan[i - 1].contains(QStringLiteral("Backward"))) << texto;
            }
        }
        EXPECT_EQ(porFolios, 1) << texto;
    }
}

PROVEXA_INSTANCIA_MOTORES(Folios);
