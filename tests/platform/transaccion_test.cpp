#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <functional>

#include "platform/sql/lote_filas.h"
#include "platform/sql/recorre_filas.h"
#include "platform/sql/sentencia_repetida.h"
#include "platform/sql/textos_postgres.h"
#include "platform/sql/transaccion.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::sql;
using namespace provexa::pruebas;

class GuardiaTransaccion : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        Ejecuta(kEsquemaPadreHijo);
    }
    QList<int> ClavesPadre()
    {
        QList<int> claves;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT PAD_Clave FROM GEN_Padre ORDER BY PAD_Clave"));
        for (; rs && !rs->EOF_(); rs->MoveNext()) claves << rs->Campo(0).toInt();
        return claves;
    }
    bool Inserta(int clave)
    {
        return con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Padre VALUES (?, 'x')"), {clave}) == 1;
    }
};

// Every way a write sequence can end: only a confirmed one leaves its rows, and the connection is
// out of the transaction afterwards whatever happened.
TEST_P(GuardiaTransaccion, SoloLoConfirmadoQuedaYLaConexionSaleDeLaTransaccion)
{
    struct Caso {
        const char* nombre;
        std::function<bool(Transaccion&)> cuerpo;  // true: the caller confirms
        bool confirmada;
        QList<int> quedan;
    };
    const std::vector<Caso> casos = {
        {"confirmada", [&](Transaccion&) { return Inserta(2); }, true, {1, 2}},
        {"sale antes (rechazo)", [&](Transaccion&) { return Inserta(2) && false; }, false, {1}},
        {"deshecha a mano", [&](Transaccion& t) { Inserta(2); t.Deshace(); return true; }, false, {1}},
        // A failed statement condemns the transaction: the commit is refused and all is undone.
        {"sentencia fallida", [&](Transaccion&) { Inserta(2); Inserta(1); return true; }, false, {1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bool confirmada = false;
        {
            Transaccion t(*con);
            ASSERT_TRUE(t.Abierta());
            if (c.cuerpo(t)) confirmada = t.Confirma();
        }
        EXPECT_EQ(confirmada, c.confirmada);
        EXPECT_FALSE(con->EnTransaccion());
        EXPECT_EQ(ClavesPadre(), c.quedan);
        con->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Padre WHERE PAD_Clave <> 1"));
    }
}

TEST_P(GuardiaTransaccion, DiceQueSentenciaLaHizoFallar)
{
    Transaccion t(*con);
    Inserta(1);  // duplicate key: what aborted it
    Inserta(3);  // on the server, refused only as run in an aborted transaction
    EXPECT_FALSE(t.Confirma());
    EXPECT_FALSE(t.Motivo().isEmpty());
    ASSERT_FALSE(t.Errores().isEmpty());
    EXPECT_EQ(t.Errores().constFirst().nativo, nativo::kClaveDuplicada);
    EXPECT_EQ(ClavesPadre(), QList<int>({1}));
}

// A guard inside another transaction joins it: its Confirma closes its level only.
TEST_P(GuardiaTransaccion, DentroDeOtraSeUneAElla)
{
    {
        Transaccion fuera(*con);
        Inserta(2);
        {
            Transaccion dentro(*con);
            Inserta(3);
            EXPECT_TRUE(dentro.Confirma());
        }
        EXPECT_TRUE(con->EnTransaccion());
        EXPECT_TRUE(fuera.Confirma());
    }
    EXPECT_EQ(ClavesPadre(), QList<int>({1, 2, 3}));
}

// An inner guard that ends unconfirmed undoes the whole transaction, and the outer stays undone:
// what it writes afterwards (by the connection or on the engine's handle) fails with its error
// instead of saving itself on its own, no guard opens inside it, and its Confirma fails.
TEST_P(GuardiaTransaccion, UnaInternaSinConfirmarDeshaceLaExterna)
{
    const std::vector<std::pair<const char*, std::function<void(Transaccion&)>>> finales = {
        {"sale sin confirmar", [](Transaccion&) {}},
        {"Deshace", [](Transaccion& t) { t.Deshace(); }},
    };
    for (const auto& [nombre, termina] : finales) {
        SCOPED_TRACE(nombre);
        {
            Transaccion fuera(*con);
            ASSERT_TRUE(Inserta(2));
            {
                Transaccion dentro(*con);
                ASSERT_TRUE(Inserta(3));
                termina(dentro);
            }
            EXPECT_TRUE(con->EnTransaccion());
            EXPECT_FALSE(Inserta(4));
            ASSERT_FALSE(con->Errors().isEmpty());
            EXPECT_EQ(con->Errors().constFirst().nativo, 3930);
            EXPECT_EQ(SentenciaRepetida(*con, QStringLiteral("INSERT INTO GEN_Padre VALUES (?, 'x')")).Ejecuta({5}), -1);
            EXPECT_FALSE(Transaccion(*con).Abierta());
            EXPECT_FALSE(fuera.Confirma());
            EXPECT_FALSE(fuera.Motivo().isEmpty());
        }
        EXPECT_FALSE(con->EnTransaccion());
        EXPECT_EQ(ClavesPadre(), QList<int>({1}));
    }
    // Three levels: the middle guard's Confirma fails too, and the connection ends clean.
    {
        Transaccion fuera(*con);
        Transaccion medio(*con);
        { Transaccion dentro(*con); }
        EXPECT_FALSE(medio.Confirma());
        EXPECT_TRUE(con->EnTransaccion());
        EXPECT_FALSE(fuera.Confirma());
    }
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_TRUE(Inserta(6));
    EXPECT_EQ(ClavesPadre(), QList<int>({1, 6}));
}

// While the transaction is undone, no path reaches the engine, reads included: the engine is out
// of any transaction then, and a write would save itself, a read would see what the undone
// transaction no longer holds. Reopening the session keeps it undone.
TEST_P(GuardiaTransaccion, MientrasEstaDeshechaNingunCaminoLlegaAlMotor)
{
    const QString lectura = QStringLiteral("SELECT PAD_Clave FROM GEN_Padre");
    const auto nada = [](const QStringList&, const QVariantList&) {};
    const std::vector<std::pair<const char*, std::function<bool()>>> caminos = {
        {"lectura", [&] { return con->Ejecuta(lectura) != nullptr; }},
        {"sentencia repetida",
         [&] { return SentenciaRepetida(*con, QStringLiteral("INSERT INTO GEN_Padre VALUES (?, 'x')")).Ejecuta({5}) >= 0; }},
        {"lote de filas",
         [&] {
             LoteFilas lote(*con, QStringLiteral("INSERT INTO GEN_Padre VALUES "), {TipoValor::Entero, TipoValor::Texto});
             return lote.Agrega({6, QStringLiteral("x")}) && lote.Termina();
         }},
        {"recorrido", [&] { return RecorreFilas(*con, lectura, {}, nada); }},
        {"recorrido exacto", [&] { return RecorreFilasExactas(*con, lectura, {}, nada); }},
        {"textos del servidor",
         [&] {
             if (con->motor() != Motor::PostgreSQL) return RecorreFilasImportes(*con, lectura, {}, nada);
             return TextosPostgres(*con, lectura, {}).Estado() != TextosPostgres::Fin::Fallida;
         }},
        {"atomico", [&] { return con->Atomico([&] { return Inserta(7); }); }},
        {"guardia anidada", [&] { return Transaccion(*con).Abierta(); }},
        {"tras reabrir la sesion", [&] { return con->Reabre() && Inserta(8); }},
    };
    {
        Transaccion fuera(*con);
        ASSERT_TRUE(Inserta(2));
        { Transaccion dentro(*con); }
        for (const auto& [nombre, camino] : caminos) {
            SCOPED_TRACE(nombre);
            EXPECT_FALSE(camino());
            EXPECT_EQ(con->Errors().isEmpty() ? 0L : con->Errors().constFirst().nativo, 3930L);
            EXPECT_TRUE(con->TransaccionDeshecha());
        }
        EXPECT_FALSE(fuera.Confirma());
    }
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(ClavesPadre(), QList<int>({1}));
}

TEST_P(GuardiaTransaccion, SinConexionNoSeAbreNiDeshaceNada)
{
    con->Cierra();
    Transaccion t(*con);
    EXPECT_FALSE(t.Abierta());
    EXPECT_FALSE(t.Confirma());
    EXPECT_FALSE(con->EnTransaccion());
}

PROVEXA_INSTANCIA_MOTORES(GuardiaTransaccion);

// The session dies inside the guard and cannot be reopened at once: the guard's rollback makes
// the connection forget that transaction, so reopening later starts clean and a later save is
// committed, not swallowed by a condemned transaction nobody owns.
TEST(GuardiaTransaccionSesionPerdida, SuRollbackOlvidaLaTransaccionPerdida)
{
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("perdida.db"));
    Conexion c(DatosConexion::SQLite(archivo));
    ASSERT_TRUE(c.Abre());
    ASSERT_GE(c.EjecutaCambio(QStringLiteral("CREATE TABLE GEN_Perdida (PER_Clave INT)")), 0);
    {
        Transaccion t(c);
        ASSERT_TRUE(t.Abierta());
        // The file is replaced by a folder: the session cannot be opened again.
        ASSERT_TRUE(QFile::rename(archivo, archivo + QStringLiteral(".aparte")));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("perdida.db")));
        EXPECT_FALSE(c.Reabre());
    }
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("perdida.db")));
    ASSERT_TRUE(QFile::rename(archivo + QStringLiteral(".aparte"), archivo));
    ASSERT_TRUE(c.Reabre());
    EXPECT_FALSE(c.EnTransaccion());
    {
        Transaccion t(c);
        c.EjecutaCambio(QStringLiteral("INSERT INTO GEN_Perdida VALUES (1)"));
        EXPECT_TRUE(t.Confirma());
    }
    const auto rs = c.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Perdida"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Campo(0).toInt(), 1);
}
