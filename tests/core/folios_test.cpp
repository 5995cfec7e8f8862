#include "core/folios.h"

#include <QStringList>
#include <atomic>
#include <chrono>
#include <thread>

#include "base_nucleo.h"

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
    ASSERT_TRUE(ReservaFolio(campo, true, 15, 2));
    EXPECT_EQ(campo, QStringLiteral("17"));
    EXPECT_EQ(Propios(2), QStringLiteral("17"));
}

TEST_P(Folios, UnFolioYaPropioNoSeInsertaOtraVez)
{
    Tiene(QStringLiteral("ESTACION1"), 2, 15);
    QString campo;
    ASSERT_TRUE(ReservaFolio(campo, true, 15, 2));
    EXPECT_EQ(campo, QStringLiteral("15"));
    EXPECT_EQ(Propios(2), QStringLiteral("15"));
}

TEST_P(Folios, OtraEmpresaUOtroTipoNoSeSaltan)
{
    Tiene(QStringLiteral("OTRA"), 2, 15, 2);  // another company
    Tiene(QStringLiteral("OTRA"), 3, 15);     // another document kind
    QString campo;
    ASSERT_TRUE(ReservaFolio(campo, true, 15, 2));
    EXPECT_EQ(campo, QStringLiteral("15"));
}

TEST_P(Folios, LiberarQuitaTodosLosDeEstaEstacionParaEseTipo)
{
    Tiene(QStringLiteral("ESTACION1"), 4, 3);
    Tiene(QStringLiteral("ESTACION1"), 4, 9);
    Tiene(QStringLiteral("ESTACION1"), 5, 9);
    Tiene(QStringLiteral("OTRA"), 4, 10);
    QString campo = QStringLiteral("sin tocar");
    ASSERT_TRUE(ReservaFolio(campo, false, 3, 4));
    EXPECT_EQ(campo, QStringLiteral("sin tocar"));
    EXPECT_EQ(Propios(4), QString());
    EXPECT_EQ(Propios(5), QStringLiteral("9"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_FolioUtilizado WHERE FOU_NombreComputadora = 'OTRA'")).toInt(), 1);
}

TEST_P(Folios, DosEstacionesNoReservanElMismoFolio)
{
    QString a, b;
    ASSERT_TRUE(ReservaFolio(a, true, 20, 6));
    auto otra = base->Abre();
    gNombreComputadora = QStringLiteral("ESTACION2");
    ASSERT_TRUE(ReservaFolio(*otra, b, true, 20, 6));
    EXPECT_EQ(a, QStringLiteral("20"));
    EXPECT_EQ(b, QStringLiteral("21"));
    // The table's key holds one owner per folio: a second holder of 20 is refused.
    EXPECT_FALSE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_FolioUtilizado VALUES (1, 'ESTACION3', 6, 20)")));
}

TEST_P(Folios, SinConexionFallaYDejaElFolioPropuesto)
{
    con->Cierra();
    QString campo;
    EXPECT_FALSE(ReservaFolio(campo, true, 15, 2));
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

PROVEXA_INSTANCIA_MOTORES(Folios);
