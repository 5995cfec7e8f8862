// On the server a read that repeats is prepared once on its session and run by name after: it
// gives what a read prepared afresh gives whatever its values, is let go of with the rest of the
// connection's statements, and a change of the tables under it fails no read that could run
// again on its own; a read that does not name its columns is never kept, so another session's
// new column fails none, inside a transaction neither.

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "platform/sql/conexion.h"
#include "platform/sql/lectura_rapida.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Which results take a table's columns as they are instead of naming them.
TEST(ColumnasSinNombrar, SoloLasListasDeResultadosConAsterisco)
{
    const struct {
        const char* sql;
        bool sinNombrar;
    } casos[] = {
        {"SELECT * FROM t", true},
        {"select distinct * from t", true},
        {"SELECT a, * FROM t", true},
        {"SELECT t.*, u.b FROM t JOIN u ON u.a = t.a", true},
        {"SELECT a FROM (SELECT * FROM t) x", true},
        {"INSERT INTO t (a) VALUES (?) RETURNING *", true},
        {"SELECT COUNT(*) FROM t", false},
        {"SELECT a * b, 2*3 FROM t", false},
        {"SELECT a FROM t WHERE b LIKE '%, *%' AND \"x*\" = 1", false},
        {"SELECT 'it''s * here', a FROM t", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(sql::ColumnasSinNombrar(QString::fromLatin1(c.sql)), c.sinNombrar) << c.sql;
}

class LecturaPreparadaPrueba : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        if (!EsPostgres()) GTEST_SKIP() << "solo PostgreSQL prepara sus lecturas por nombre";
        Ejecuta(QStringLiteral("CREATE TABLE GEN_Prep (k INT PRIMARY KEY, t VARCHAR(10));"
                               "INSERT INTO GEN_Prep VALUES (1, 'a'), (2, 'b'), (3, 'c')"));
    }

    // The texts of the reads prepared by name on the session, seen with Qt's driver on the same
    // session (a statement of its own that none of the connection's caches takes).
    QStringList Nombradas()
    {
        QSqlQuery q(con->db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT statement FROM pg_prepared_statements WHERE name LIKE "
                                          "'provexa_lectura_%' ORDER BY statement")));
        QStringList r;
        while (q.next()) r << q.value(0).toString();
        return r;
    }

    // Runs a statement on the session with Qt's driver alone: a change of the tables that the
    // connection does not see (as another session's would not be seen).
    void PorDebajo(const QString& sql)
    {
        QSqlQuery q(con->db());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }

    QVariant Lee(const QString& sql, const QVariantList& valores)
    {
        const auto rs = con->Ejecuta(sql, valores);
        EXPECT_TRUE(rs) << sql.toStdString() << ": " << con->DescripcionError().toStdString();
        return rs && !rs->EOF_() ? rs->Campo(0) : QVariant(QStringLiteral("<sin filas>"));
    }
};

// Only a text seen again is prepared, once; texts seen once (keys written into them) never are
// and take no place of it; a change of the schema on the connection deallocates them all.
TEST_P(LecturaPreparadaPrueba, SoloLoQueSeRepiteSePreparaYSeOlvidaConElEsquema)
{
    const QString repetida = QStringLiteral("SELECT t FROM GEN_Prep WHERE k = ?");
    EXPECT_EQ(Lee(repetida, {1}).toString(), QStringLiteral("a"));
    EXPECT_TRUE(Nombradas().isEmpty());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Lee(repetida, {2}).toString(), QStringLiteral("b"));
    ASSERT_EQ(Nombradas(), QStringList{QStringLiteral("SELECT t FROM GEN_Prep WHERE k = $1")});
    // Far more one-off texts than the session keeps statements.
    for (int i = 0; i < 1500; ++i)
        EXPECT_EQ(Lee(QStringLiteral("SELECT COUNT(*) FROM GEN_Prep WHERE k IN (%1, ?)").arg(i + 10), {3}).toInt(), 1);
    EXPECT_EQ(Nombradas(), QStringList{QStringLiteral("SELECT t FROM GEN_Prep WHERE k = $1")});
    EXPECT_EQ(Lee(repetida, {3}).toString(), QStringLiteral("c"));

    ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE TABLE GEN_Otra (a INT)")));
    EXPECT_TRUE(Nombradas().isEmpty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Lee(repetida, {1}).toString(), QStringLiteral("a"));
    EXPECT_EQ(Nombradas().size(), 1);
    // A new session starts with none, and prepares again what repeats.
    ASSERT_TRUE(con->Reabre());
    EXPECT_TRUE(Nombradas().isEmpty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Lee(repetida, {1}).toString(), QStringLiteral("a"));
    EXPECT_EQ(Nombradas().size(), 1);
}

// More texts repeat than the session keeps statements for: the ones prepared so far are let go of
// on the server, and every read still gives its own text's rows, a text let go of included.
TEST_P(LecturaPreparadaPrueba, MasLecturasRepetidasQueLasQueGuardaLaSesion)
{
    const auto texto = [](int i) { return QStringLiteral("SELECT COUNT(*) + %1 FROM GEN_Prep WHERE k = ?").arg(i); };
    for (int i = 0; i < 300; ++i)
        for (int vez = 0; vez < 2; ++vez) ASSERT_EQ(Lee(texto(i), {1}).toInt(), i + 1) << texto(i).toStdString();
    const QStringList nombradas = Nombradas();
    EXPECT_GT(nombradas.size(), 0);
    EXPECT_LE(nombradas.size(), 256);
    EXPECT_FALSE(nombradas.contains(QStringLiteral("SELECT COUNT(*) + 0 FROM GEN_Prep WHERE k = $1")));
    for (int vez = 0; vez < 3; ++vez) EXPECT_EQ(Lee(texto(0), {2}).toInt(), 1);
    EXPECT_TRUE(Nombradas().contains(QStringLiteral("SELECT COUNT(*) + 0 FROM GEN_Prep WHERE k = $1")));
}

// The same text with a Null, a number, a text or bytes in the same place gives what each value
// gives: the server types a mark by where it stands, so one statement serves every value sent as
// text; bytes, sent typed, have a statement of their own.
TEST_P(LecturaPreparadaPrueba, CadaValorDaLoSuyoConElMismoTexto)
{
    const QVariant nulo(QMetaType::fromType<QString>());
    const struct {
        const char* sql;
        QVariant valor;
        QVariant esperado;
    } casos[] = {
        {"SELECT COUNT(*) FROM GEN_Prep WHERE k = COALESCE(?, k)", 2, 1},
        {"SELECT COUNT(*) FROM GEN_Prep WHERE k = COALESCE(?, k)", nulo, 3},
        {"SELECT COUNT(*) FROM GEN_Prep WHERE k = COALESCE(?, k)", QStringLiteral("3"), 1},
        {"SELECT COUNT(*) FROM GEN_Prep WHERE k = COALESCE(?, k)", QVariant(), 3},
        {"SELECT octet_length(?)", QByteArray("\0\1\2", 3), 3},
        {"SELECT octet_length(?)", nulo, QVariant()},
        {"SELECT octet_length(?)", QStringLiteral("abcd"), 4},
        {"SELECT octet_length(?)", 12345, 5},
    };
    for (int vuelta = 0; vuelta < 4; ++vuelta)
        for (const auto& c : casos) {
            SCOPED_TRACE(testing::Message() << c.sql << " con " << c.valor.toString().toStdString() << ", vuelta " << vuelta);
            const QVariant leido = Lee(QString::fromLatin1(c.sql), {c.valor});
            if (c.esperado.isNull()) EXPECT_TRUE(leido.isNull());
            else EXPECT_EQ(leido.toInt(), c.esperado.toInt());
        }
    EXPECT_EQ(Nombradas().size(), 3);
}

// The tables under a read change behind the connection's back (another session alters one, a
// temporary table is made again): a read that does not name its columns ("SELECT *") is never
// kept prepared, so it reads the table as it is, inside a transaction too, and the transaction
// keeps what it wrote. A read that names them is kept: with the same result the server plans it
// again itself; a result of another type (a column of another size) it refuses, and inside a
// transaction that aborts it, failing as any failed statement, never half-committed.
TEST_P(LecturaPreparadaPrueba, UnaTablaCambiadaPorDebajoSeLeeDeNuevoOFallaEnSuTransaccion)
{
    Ejecuta(QStringLiteral("CREATE TABLE GEN_PrepEscrita (k INT)"));
    const struct {
        const char* caso;
        const char* cambio;
        const char* lectura;
        bool enTransaccion;
        bool nombrada;
        bool lee;
    } casos[] = {
        {"otra columna fuera de transacción", "ALTER TABLE GEN_Prep ADD n%1 INT", "SELECT * FROM GEN_Prep WHERE k = ?",
         false, false, true},
        {"otra columna en una transacción", "ALTER TABLE GEN_Prep ADD n%1 INT", "SELECT * FROM GEN_Prep WHERE k = ?", true,
         false, true},
        {"otra columna bajo t.* en una transacción", "ALTER TABLE GEN_Prep ADD n%1 INT",
         "SELECT p.* FROM GEN_Prep p WHERE p.k = ?", true, false, true},
        {"temporal hecha de nuevo igual", "DROP TABLE IF EXISTS tmp_prep; CREATE TEMP TABLE tmp_prep (k INT, t TEXT); "
                                          "INSERT INTO tmp_prep SELECT k, t FROM GEN_Prep",
         "SELECT * FROM tmp_prep WHERE k = ?", true, false, true},
        {"temporal hecha de nuevo con otras columnas en una transacción",
         "DROP TABLE IF EXISTS tmp_prep; CREATE TEMP TABLE tmp_prep (k INT, t TEXT, n%1 INT); "
         "INSERT INTO tmp_prep (k, t) SELECT k, t FROM GEN_Prep",
         "SELECT * FROM tmp_prep WHERE k = ?", true, false, true},
        {"columnas nombradas, otra columna en una transacción", "ALTER TABLE GEN_Prep ADD n%1 INT",
         "SELECT k, t FROM GEN_Prep WHERE k = ?", true, true, true},
        {"columna nombrada de otro tamaño fuera de transacción", "ALTER TABLE GEN_Prep ALTER t TYPE VARCHAR(%1)",
         "SELECT k, t FROM GEN_Prep WHERE k = ?", false, true, true},
        {"columna nombrada de otro tamaño en una transacción", "ALTER TABLE GEN_Prep ALTER t TYPE VARCHAR(%1)",
         "SELECT k, t FROM GEN_Prep WHERE k = ?", true, true, false},
    };
    int cambio = 10;
    const auto cambia = [&](const char* texto) {
        const QString t = QString::fromLatin1(texto);
        PorDebajo(t.contains(QLatin1String("%1")) ? t.arg(++cambio) : t);
    };
    int escritas = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString lectura = QString::fromLatin1(c.lectura);
        cambia(c.cambio);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(Lee(lectura, {2}).toInt(), 2);
        EXPECT_EQ(Nombradas().contains(QString(lectura).replace(QLatin1Char('?'), QStringLiteral("$1"))), c.nombrada);
        if (c.enTransaccion) {
            ASSERT_TRUE(con->BeginTrans());
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_PrepEscrita VALUES (?)"), {cambio}), 1);
        }
        cambia(c.cambio);
        const auto rs = con->Ejecuta(lectura, {2});
        EXPECT_EQ(bool(rs), c.lee) << con->DescripcionError().toStdString();
        if (rs) {
            ASSERT_FALSE(rs->EOF_());
            EXPECT_EQ(rs->Campo(0).toInt(), 2);
        }
        if (c.enTransaccion) {
            EXPECT_EQ(con->CommitTrans(), c.lee);
            EXPECT_FALSE(con->EnTransaccion());
            if (c.lee) ++escritas;
        }
        EXPECT_EQ(Lee(QStringLiteral("SELECT COUNT(*) FROM GEN_PrepEscrita"), {}).toInt(), escritas);
        // Whatever happened, the read runs after it.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Lee(lectura, {3}).toInt(), 3);
    }
}

// Two workstations: the first has read a table by "SELECT *" (again and again, as a posting
// does) and begins a transaction that writes; the second adds a column to that table; the
// first's next read, in its transaction, sees the new column and its transaction is saved.
TEST_P(LecturaPreparadaPrueba, OtraEstacionAgregaUnaColumnaEntreDosLecturasDeUnaTransaccion)
{
    Ejecuta(QStringLiteral("CREATE TABLE GEN_PrepEscrita (k INT)"));
    const QString lectura = QStringLiteral("SELECT * FROM GEN_Prep WHERE k = ?");
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Lee(lectura, {1}).toInt(), 1);
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_PrepEscrita VALUES (1)")), 1);
    {
        const sql::ConexionRef otra = base->Abre();
        ASSERT_TRUE(otra);
        ASSERT_TRUE(otra->Ejecuta(QStringLiteral("ALTER TABLE GEN_Prep ADD Nueva INT DEFAULT 7")));
    }
    const auto rs = con->Ejecuta(lectura, {1});
    ASSERT_TRUE(rs && !rs->EOF_()) << con->DescripcionError().toStdString();
    EXPECT_EQ(rs->Campo(QStringLiteral("Nueva")).toInt(), 7);
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_PrepEscrita VALUES (2)")), 1);
    EXPECT_TRUE(con->CommitTrans());
    EXPECT_EQ(Lee(QStringLiteral("SELECT COUNT(*) FROM GEN_PrepEscrita"), {}).toInt(), 2);
}

// A read to be prepared in a transaction a statement has aborted fails as it would have run
// afresh, and condemns nothing more; after the rollback it is prepared and runs.
TEST_P(LecturaPreparadaPrueba, PrepararEnUnaTransaccionAbortadaFallaComoAntes)
{
    const QString lectura = QStringLiteral("SELECT t FROM GEN_Prep WHERE k = ?");
    EXPECT_EQ(Lee(lectura, {1}).toString(), QStringLiteral("a"));
    ASSERT_TRUE(con->BeginTrans());
    EXPECT_FALSE(con->Ejecuta(QStringLiteral("SELECT 1 / (k - k) FROM GEN_Prep WHERE k = ?"), {1}));
    EXPECT_FALSE(con->Ejecuta(lectura, {1}));
    ASSERT_FALSE(con->Errors().isEmpty());
    EXPECT_FALSE(con->Errors().first().descripcion.isEmpty());
    EXPECT_FALSE(con->CommitTrans());
    EXPECT_TRUE(Nombradas().isEmpty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Lee(lectura, {2}).toString(), QStringLiteral("b"));
    EXPECT_EQ(Nombradas().size(), 1);
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(LecturaPreparadaPrueba);
