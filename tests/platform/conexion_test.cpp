/*
 * Checks that a connection behaves the same on both engines, SQLite and PostgreSQL: error numbers,
 * text folding and order, transactions and savepoints, registered procedures, scripts in batches,
 * dates, and connections that were closed. Before each test SetUp creates a parent table with one
 * row, key 1 and name 'uno', and an empty child table that refers to it. Many tests provoke a
 * failure by inserting key 1 again, and the row counts they expect include that first row.
 * Statement errors are read from the connection's own list, and the general number from Err().
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>

#include "platform/sql/guion.h"
#include "platform/sql/procedimientos.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::sql;
using namespace provexa::pruebas;

class Conexiones : public PruebaConMotor {
protected:
    void SetUp() override
    {
        // The base goes first because it provides the connection that Ejecuta uses.
        PruebaConMotor::SetUp();
        // A skip in the base only returns from the base's own SetUp, so without this check the
        // schema would be created with no engine to run it on.
        if (IsSkipped()) return;
        Ejecuta(kEsquemaPadreHijo);
    }
    // The engine-independent number of the first error, or -1 with an empty list, so that a
    // missing error shows as a failed comparison and first() is not called on an empty list.
    long Nativo() const { return con->Errors().isEmpty() ? -1 : con->Errors().first().nativo; }
};

TEST_P(Conexiones, TraduceLosErroresDelMotorALosNumerosNativos)
{
    // Key 1 is already there from SetUp. The detailed number goes to the connection's list, while
    // Err() gets the broader class of the failure.
    EXPECT_FALSE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (?, ?)"), {1, QStringLiteral("otra")}));
    EXPECT_EQ(Nativo(), nativo::kClaveDuplicada);
    EXPECT_EQ(Err().Number, hresult::kViolacionIntegridad);

    // There is no parent 99, so the child row breaks the reference and not its own key.
    EXPECT_FALSE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Hijo VALUES (?, ?)"), {1, 99}));
    EXPECT_EQ(Nativo(), nativo::kConflictoReferencia);

    EXPECT_FALSE(con->Ejecuta(QStringLiteral("SELEC * FROM GEN_Padre")));
    EXPECT_EQ(Nativo(), nativo::kSintaxis);
    EXPECT_EQ(Err().Number, hresult::kErroresEnComando);

    EXPECT_FALSE(con->Ejecuta(QStringLiteral("SELECT * FROM GEN_NoExiste")));
    EXPECT_EQ(Nativo(), nativo::kObjetoInexistente);
    EXPECT_EQ(Err().Number, hresult::kObjetoInexistente);

    // A good statement clears the list.
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("SELECT * FROM GEN_Padre")));
    EXPECT_TRUE(con->Errors().isEmpty());
}

TEST_P(Conexiones, LowerYUpperPleganLasLetrasAcentuadasComoElServidor)
{
    // Stored on one side, bound on the other: each pair is one name to LOWER and to UPPER.
    Ejecuta(QStringLiteral("CREATE TABLE GEN_Nombre (NOM_Texto VARCHAR(40))"));
    // The stored text and the bound one differ in case only; the other two members are the folded
    // forms both must give.
    struct Caso {
        const char* guardado;
        const char* buscado;
        const char* minusculas;
        const char* mayusculas;
    };
    // SQLite's built-in LOWER and UPPER fold only ASCII letters, so the accented rows would fail
    // with them. Pedro is the plain case that works either way.
    const Caso casos[] = {
        {"MARÍA", "maría", "maría", "MARÍA"},
        {"ÑANDÚ", "ñandú", "ñandú", "ÑANDÚ"},
        {"Éxito Ü", "éXITO ü", "éxito ü", "ÉXITO Ü"},
        {"Pedro", "PEDRO", "pedro", "PEDRO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardado);
        const QString guardado = QString::fromUtf8(c.guardado), buscado = QString::fromUtf8(c.buscado);
        // Leaves exactly one row for the case. EjecutaCambio returns the rows changed and a
        // negative number on failure, so the DELETE may answer 0, as it does in the first round,
        // but the INSERT must answer 1.
        ASSERT_TRUE(con->Atomico([&] {
            return con->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Nombre")) >= 0 &&
                   con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Nombre VALUES (?)"), {guardado}) == 1;
        }));
        for (const char* comparacion : {"LOWER(NOM_Texto) = LOWER(?)", "UPPER(NOM_Texto) = UPPER(?)"}) {
            SCOPED_TRACE(comparacion);
            // The value is bound twice, once for the select list and once for the comparison.
            // Column 0 thus folds stored text and column 1 a parameter, which covers both ways
            // into the functions.
            const auto rs = con->Ejecuta(QStringLiteral("SELECT LOWER(NOM_Texto), UPPER(?) FROM GEN_Nombre WHERE ") +
                                             QLatin1String(comparacion),
                                         {buscado, buscado});
            ASSERT_TRUE(rs);
            ASSERT_FALSE(rs->EOF_());
            EXPECT_EQ(rs->Campo(0).toString(), QString::fromUtf8(c.minusculas));
            EXPECT_EQ(rs->Campo(1).toString(), QString::fromUtf8(c.mayusculas));
        }
    }
    // Null stays Null; a unique index over the folded name refuses the same name in other case,
    // on a second connection as on the first.
    const auto nulo = con->Ejecuta(QStringLiteral("SELECT LOWER(NULL), UPPER(NULL)"));
    ASSERT_TRUE(nulo);
    EXPECT_TRUE(nulo->Campo(0).isNull());
    EXPECT_TRUE(nulo->Campo(1).isNull());
    // The index is built on the result of LOWER, so any connection that writes to the table must
    // fold exactly like the one that created it. Functions added to SQLite belong to a single
    // connection, which is why a second one does the inserting.
    Ejecuta(QStringLiteral("DELETE FROM GEN_Nombre;"
                           "CREATE UNIQUE INDEX GEN_Nombre_Texto ON GEN_Nombre (LOWER(NOM_Texto))"));
    const ConexionRef otra = base->Abre();
    ASSERT_TRUE(otra);
    EXPECT_EQ(otra->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Nombre VALUES (?)"), {QStringLiteral("MARÍA")}), 1);
    // Folds to the same "maría" as the row before, so the index refuses it and the count is
    // negative.
    EXPECT_LT(otra->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Nombre VALUES (?)"), {QStringLiteral("maría")}), 0);
    EXPECT_EQ(otra->Errors().isEmpty() ? -1 : otra->Errors().first().nativo, nativo::kClaveDuplicada);
    otra->Cierra();
}

TEST_P(Conexiones, ElOrdenEspanolEsElMismoEnAmbosMotores)
{
    // Accents and case after the plain letter, Ñ after N; byte order would put every lower-case
    // and accented word after Z.
    Ejecuta(QStringLiteral("CREATE TABLE GEN_Nombre (NOM_Texto VARCHAR(40))"));
    // Chosen so that each rule decides somewhere: acido, ACIDO and ÁCIDO differ only in case and
    // accent, NUEZ and ÑORA in the letter Ñ, and ÑORA goes before Ñu because O against U counts
    // before case does.
    const QStringList palabras = QString::fromUtf8("ZAPATO azúcar ÁCIDO ÉTER ÑORA NUEZ OSO acido ACIDO Ñu nuez")
                                     .split(QLatin1Char(' '));
    for (const QString& p : palabras)
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Nombre VALUES (?)"), {p}), 1);
    // Also on a connection opened after the first.
    const ConexionRef otra = base->Abre();
    ASSERT_TRUE(otra);
    // A collation can belong to one connection, as it does in SQLite, so both connections have to
    // know ESPANOL.
    for (const ConexionRef& c : {con, otra}) {
        const auto rs = c->Ejecuta(QStringLiteral("SELECT NOM_Texto FROM GEN_Nombre ORDER BY NOM_Texto COLLATE ESPANOL"));
        ASSERT_TRUE(rs);
        QStringList orden;
        for (; !rs->EOF_(); rs->MoveNext()) orden << rs->Campo(0).toString();
        EXPECT_EQ(orden.join(QLatin1Char(' ')),
                  QString::fromUtf8("acido ACIDO ÁCIDO azúcar ÉTER nuez NUEZ ÑORA Ñu OSO ZAPATO"));
    }
    otra->Cierra();
}

TEST_P(Conexiones, UnaSentenciaSinFilasDaUnRecordsetCerrado)
{
    auto rs = con->Ejecuta(QStringLiteral("UPDATE GEN_Padre SET PAD_Nombre = ? WHERE PAD_Clave = ?"),
                           {QStringLiteral("x"), 1});
    // Success without rows is a recordset that exists but is closed; null is kept for failure.
    // Callers must look at the state before reading fields.
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->State(), Recordset::Cerrado);
    // No WHERE, and the table holds one row, so one change is reported.
    EXPECT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE GEN_Padre SET PAD_Nombre = ?"), {QStringLiteral("y")}), 1);
}

TEST_P(Conexiones, LasRelacionesDiferidasSeRevisanAlConfirmar)
{
    // Deferral is asked for inside the transaction, and it is requested again for the second one
    // below.
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(con->DifiereRelaciones(false));
    // Child first, parent later: legal once checking waits for the commit.
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Hijo VALUES (1, 2)")));
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (2, 'dos')")));
    EXPECT_TRUE(con->CommitTrans());

    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(con->DifiereRelaciones(false));
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Hijo VALUES (2, 77)")));
    // A dangling reference still fails: at the latest when the transaction ends.
    const bool restaurado = con->DifiereRelaciones(true);
    // One engine may refuse when checking is restored and the other only at the commit; the short
    // circuit turns both into one false answer.
    const bool confirmado = restaurado && con->CommitTrans();
    EXPECT_FALSE(confirmado);
    // A failed commit may already have ended the transaction, so it is rolled back only if still
    // open.
    if (!confirmado && con->EnTransaccion()) con->RollbackTrans();
    auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) AS n FROM GEN_Hijo"));
    ASSERT_TRUE(rs);
    // Only the child of the first transaction is left; the one that pointed to 77 is gone.
    EXPECT_EQ(rs->Campo(QStringLiteral("n")).toInt(), 1);
}

TEST_P(Conexiones, AtomicoDeshaceSoloSuParteDentroDeUnaTransaccion)
{
    ASSERT_TRUE(con->BeginTrans());
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (5, 'cinco')")));
    // The body inserts 6 and then fails on 5, so 6 is undone with it. The 5 inserted before the
    // savepoint stays, which gives 1, 5, 7 at the end.
    EXPECT_FALSE(con->Atomico([&] {
        return con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (6, 'seis')")) &&
               con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (5, 'repetida')"));
    }));
    // The failure is still reported after the savepoint was undone …
    ASSERT_FALSE(con->Errors().isEmpty());
    EXPECT_EQ(con->Errors().first().nativo, nativo::kClaveDuplicada);
    // … and the outer transaction can go on (on PostgreSQL it would be aborted otherwise).
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (7, 'siete')")));
    EXPECT_TRUE(con->CommitTrans());
    auto rs = con->Ejecuta(QStringLiteral("SELECT PAD_Clave FROM GEN_Padre ORDER BY PAD_Clave"));
    ASSERT_TRUE(rs);
    QList<int> claves;
    for (; !rs->EOF_(); rs->MoveNext()) claves << rs->Campo(0).toInt();
    EXPECT_EQ(claves, (QList<int>{1, 5, 7}));
}

TEST_P(Conexiones, UnProcedimientoQuePasaPorAltoSuFallaFallaIgualYConservaElError)
{
    // The body answers true although one of its statements failed: on both engines the call
    // fails with the statement's own error, and only its own part is undone.
    RegistraProcedimiento(QStringLiteral("GEN_PruebaIgnoraFalla"), [](LlamadaProcedimiento& p) {
        // Both results are dropped on purpose: the caller must notice the failure from the
        // connection's errors, not from the value returned.
        p.Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (?, 'nueva')"), {p.Arg(0)});
        p.Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (1, 'dup')"));
        return true;
    });
    // Called outside a transaction, so the procedure's own one must be closed again afterwards.
    EXPECT_FALSE(EjecutaProcedimiento(*con, QStringLiteral("GEN_PruebaIgnoraFalla"), {8}));
    EXPECT_EQ(Nativo(), nativo::kClaveDuplicada);
    EXPECT_FALSE(con->EnTransaccion());

    ASSERT_TRUE(con->BeginTrans());
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (5, 'cinco')")));
    // Now inside an outer transaction: 9 is undone, but 5 was inserted before the call and the
    // commit must still succeed.
    EXPECT_FALSE(EjecutaProcedimiento(*con, QStringLiteral("GEN_PruebaIgnoraFalla"), {9}));
    EXPECT_EQ(Nativo(), nativo::kClaveDuplicada);
    EXPECT_TRUE(con->CommitTrans());

    auto rs = con->Ejecuta(QStringLiteral("SELECT PAD_Clave FROM GEN_Padre ORDER BY PAD_Clave"));
    ASSERT_TRUE(rs);
    QList<int> claves;
    for (; !rs->EOF_(); rs->MoveNext()) claves << rs->Campo(0).toInt();
    EXPECT_EQ(claves, (QList<int>{1, 5}));
}

TEST_P(Conexiones, ProcedimientoRecibeSusValoresPorPosicionYDevuelveSuPrimerResultado)
{
    RegistraProcedimiento(QStringLiteral("GEN_PruebaPosiciones"), [](LlamadaProcedimiento& p) {
        if (!p.Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (?, ?)"), {p.Arg(0), p.Arg(1)})) return false;
        // Of the results handed over, the caller gets the first; the 'segundo' row below is there
        // to show that it does not replace it.
        p.Devuelve(p.Ejecuta(QStringLiteral("SELECT PAD_Nombre FROM GEN_Padre WHERE PAD_Clave = ?"), {p.Arg(0)}));
        p.Devuelve(p.Ejecuta(QStringLiteral("SELECT 'segundo' AS x")));
        return true;
    });
    // The name is registered in mixed case and called in lower case. Values fill the arguments by
    // position: 3 is the key and 'tres' the name.
    auto rs = EjecutaProcedimiento(*con, QStringLiteral("gen_pruebaposiciones"), {3, QStringLiteral("tres")});
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Campo(QStringLiteral("PAD_Nombre")).toString(), QStringLiteral("tres"));

    // A failure inside undoes everything the procedure did.
    EXPECT_FALSE(EjecutaProcedimiento(*con, QStringLiteral("GEN_PruebaPosiciones"), {1, QStringLiteral("dup")}));
    EXPECT_EQ(Nativo(), nativo::kClaveDuplicada);

    // An unregistered name is reported like a statement error, with a number in the connection's
    // list.
    EXPECT_FALSE(EjecutaProcedimiento(*con, QStringLiteral("GEN_NoRegistrado"), {}));
    EXPECT_EQ(Nativo(), 2812);
}

TEST_P(Conexiones, ElGuionEjecutaTambienElUltimoLoteSinGO)
{
    // Two batches: one statement before GO, then two with no GO after them. With the row from
    // SetUp that makes 4; losing the last batch would leave 2.
    const auto r = EjecutaGuion(*con, QStringLiteral("INSERT INTO GEN_Padre VALUES (10, 'a');\nGO\n"
                                                     "INSERT INTO GEN_Padre VALUES (11, 'b');\n"
                                                     "INSERT INTO GEN_Padre VALUES (12, 'c')\n"));
    EXPECT_TRUE(r.ok);
    auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Padre"));
    EXPECT_EQ(rs->Campo(0).toInt(), 4);

    // The last argument makes the script one unit. The second batch repeats key 1, and since
    // batches are counted from 0 the failed one is number 1.
    const auto fallido = EjecutaGuion(*con, QStringLiteral("INSERT INTO GEN_Padre VALUES (20, 'x')\nGO\n"
                                                           "INSERT INTO GEN_Padre VALUES (1, 'dup')\nGO\n"),
                                      true);
    EXPECT_FALSE(fallido.ok);
    EXPECT_EQ(fallido.loteFallido, 1);
    EXPECT_EQ(fallido.error.nativo, nativo::kClaveDuplicada);
    // Atomic: the first batch was undone too.
    rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Padre WHERE PAD_Clave = 20"));
    EXPECT_EQ(rs->Campo(0).toInt(), 0);
}

TEST_P(Conexiones, LosNombresEntreCorchetesSeEncuentranComoSeEscribanSusMayusculas)
{
    // PostgreSQL keeps the case of quoted names and folds unquoted ones, so bracketed names need
    // one common spelling to be found when written differently, as the INSERT does here.
    const auto r = EjecutaGuion(*con, QStringLiteral("CREATE TABLE [Polizas Diario] ([Num Poliza] INT, Importe INT);\n"
                                                     "GO\nINSERT INTO [POLIZAS DIARIO] ([num poliza], Importe) "
                                                     "VALUES (7, 2)\n"));
    ASSERT_TRUE(r.ok) << r.error.descripcion.toStdString();
    auto rs = con->Ejecuta(QStringLiteral("SELECT [Num Poliza] FROM [Polizas Diario] WHERE Importe = ?"), {2});
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(QStringLiteral("Num Poliza")).toInt(), 7);
    // A table created without brackets, named with them.
    rs = con->Ejecuta(QStringLiteral("SELECT [PAD_Nombre] FROM [GEN_Padre] WHERE [PAD_Clave] = ?"), {1});
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(QStringLiteral("PAD_Nombre")).toString(), QStringLiteral("uno"));
}

TEST_P(Conexiones, FechasYClavesConBlancos)
{
    Ejecuta(QStringLiteral("CREATE TABLE GEN_Fechas (FEC_Clave VARCHAR(10) PRIMARY KEY, FEC_Fecha DATETIME)"));
    const QDateTime momento(QDate(2000, 1, 1), QTime(13, 45, 10));
    // Stored with a blank at the end and looked up without it: trailing blanks must not count,
    // while the one in the middle does.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Fechas VALUES (?, ?)"), {QStringLiteral("1 2 "), momento}));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Fechas VALUES (?, ?)"),
                             {QStringLiteral("3"), QDate(2024, 2, 29)}));
    auto rs = con->Ejecuta(QStringLiteral("SELECT FEC_Fecha FROM GEN_Fechas WHERE FEC_Clave = ?"), {QStringLiteral("1 2")});
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(0).toDateTime(), momento);
    // The upper bound is excluded, so the range covers all of 29 February whatever the hour. A
    // date without time was stored as that day's midnight and falls on the lower bound.
    rs = con->Ejecuta(QStringLiteral("SELECT FEC_Clave FROM GEN_Fechas WHERE FEC_Fecha >= ? AND FEC_Fecha < ?"),
                      {QDate(2024, 2, 29), QDateTime(QDate(2024, 3, 1), QTime(0, 0))});
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(0).toString(), QStringLiteral("3"));
}

TEST_P(Conexiones, UnaTransaccionConUnaSentenciaFallidaNoSeConfirma)
{
    // On PostgreSQL the server would turn this COMMIT into a silent rollback; on SQLite it would
    // commit the half that worked. Both must report failure and keep nothing.
    ASSERT_TRUE(con->BeginTrans());
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (2, 'dos')")));
    EXPECT_FALSE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (1, 'dup')")));
    // One failed statement dooms the transaction: the commit answers false, closes it and reports
    // an error of its own, so the row with key 2 is not kept.
    EXPECT_FALSE(con->CommitTrans());
    EXPECT_FALSE(con->EnTransaccion());
    ASSERT_FALSE(con->Errors().isEmpty());
    EXPECT_EQ(con->Errors().first().nativo, 3930);
    auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Padre"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Campo(0).toInt(), 1);

    // A failure that a savepoint undid does not stop the commit; the next transaction starts clean.
    ASSERT_TRUE(con->BeginTrans());
    // The explicit bool makes the lambda return whether it worked instead of the recordset itself.
    EXPECT_FALSE(con->Atomico([&] { return bool(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (1, 'x')"))); }));
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (3, 'tres')")));
    EXPECT_TRUE(con->CommitTrans());
}

TEST_P(Conexiones, LosFallosDeUnaTransaccionSonSoloDeSuConexion)
{
    // Every failure of the transaction is kept, the one a savepoint undid too, in order.
    std::optional<Conexion> estacion;
    // An optional lets the connection be destroyed and built again in the same storage, which the
    // second half of the test depends on.
    estacion.emplace(base->Datos());
    ASSERT_TRUE(estacion->Abre());
    ASSERT_TRUE(estacion->BeginTrans());
    // The savepoint undoes the insert, yet its error stays in the transaction's list ahead of the
    // missing table's.
    EXPECT_FALSE(estacion->Atomico(
        [&] { return bool(estacion->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (1, 'x')"))); }));
    EXPECT_FALSE(estacion->Ejecuta(QStringLiteral("SELECT * FROM GEN_NoExiste")));
    QList<long> nativos;
    for (const ErrorBD& e : estacion->ErroresTransaccion()) nativos << e.nativo;
    EXPECT_EQ(nativos, QList<long>({nativo::kClaveDuplicada, nativo::kObjetoInexistente}));
    // The fixture's connection uses the same database but took no part, so its list is empty.
    EXPECT_TRUE(con->ErroresTransaccion().isEmpty());

    // Closed in the middle of that failed transaction and replaced by a new connection in its
    // very place: the new one starts with no failures, and its transaction commits.
    const Conexion* lugar = &*estacion;
    estacion->Cierra();
    estacion.reset();
    estacion.emplace(base->Datos());
    // Confirms the address is reused; otherwise the checks below would prove nothing about state
    // left behind under that address.
    ASSERT_EQ(&*estacion, lugar);
    ASSERT_TRUE(estacion->Abre());
    EXPECT_TRUE(estacion->ErroresTransaccion().isEmpty());
    ASSERT_TRUE(estacion->BeginTrans());
    EXPECT_TRUE(estacion->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (2, 'dos')")));
    EXPECT_TRUE(estacion->ErroresTransaccion().isEmpty());
    EXPECT_TRUE(estacion->CommitTrans());
    auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Padre"));
    ASSERT_TRUE(rs);
    // The row from SetUp and the new key 2; nothing of the abandoned transaction remains.
    EXPECT_EQ(rs->Campo(0).toInt(), 2);
}

TEST_P(Conexiones, LaHoraDelServidorSeGuardaEnSegundosEnteros)
{
    Ejecuta(QStringLiteral("CREATE TABLE GEN_Momento (MOM_Clave INT PRIMARY KEY, MOM_Fecha DATETIME)"));
    Ejecuta(QStringLiteral("INSERT INTO GEN_Momento VALUES (1, GETDATE())"));
    auto rs = con->Ejecuta(QStringLiteral("SELECT MOM_Fecha FROM GEN_Momento"));
    ASSERT_TRUE(rs && !rs->EOF_());
    const QDateTime momento = rs->Campo(0).toDateTime();
    // A fraction dropped on reading but kept in the table would make the equality search below
    // miss its own row.
    EXPECT_EQ(momento.time().msec(), 0);
    // The same moment, bound by the program, finds the row.
    rs = con->Ejecuta(QStringLiteral("SELECT MOM_Clave FROM GEN_Momento WHERE MOM_Fecha = ?"), {momento});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 1);
}

TEST_P(Conexiones, LaHoraDelServidorEsLaHoraLocal)
{
    // A workstation (and a server) in Mexico, six hours behind universal time.
    const QByteArray zonaPrevia = qgetenv("TZ");
    qputenv("TZ", "America/Mexico_City");
    // The C library reads TZ again only when told to, so both the change and its undoing need this
    // call.
    tzset();
    // The server's session has a time zone of its own that the program's environment does not
    // change. SQLite runs inside the process and needs no such step.
    if (EsPostgres()) Ejecuta(QStringLiteral("SET TIME ZONE 'America/Mexico_City'"));
    Ejecuta(QStringLiteral("CREATE TABLE GEN_Momento (MOM_Clave INT PRIMARY KEY, MOM_Fecha DATETIME, "
                           "MOM_Alta DATETIME DEFAULT GETDATE())"));
    // MOM_Alta is left out so that its default fills it, checking GETDATE() both in a statement
    // and in a column definition.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Momento (MOM_Clave, MOM_Fecha) VALUES (1, GETDATE())"));
    const QDateTime ahora = QDateTime::currentDateTime();
    auto rs = con->Ejecuta(QStringLiteral("SELECT MOM_Fecha, MOM_Alta FROM GEN_Momento"));
    // Put back before the first ASSERT, which would leave the function and keep the zone for the
    // tests that follow. A null value means TZ was not set, so it is removed rather than set to
    // empty.
    if (zonaPrevia.isNull()) qunsetenv("TZ");
    else qputenv("TZ", zonaPrevia);
    tzset();
    ASSERT_TRUE(rs && !rs->EOF_());
    // Two minutes allow for a slow run, while a time stored as universal would be off by six
    // hours, 21600 seconds.
    EXPECT_LE(std::abs(rs->Campo(0).toDateTime().secsTo(ahora)), 120) << rs->Campo(0).toString().toStdString();
    EXPECT_LE(std::abs(rs->Campo(1).toDateTime().secsTo(ahora)), 120) << rs->Campo(1).toString().toStdString();
}

TEST_P(Conexiones, UnCambioDeEsquemaNoDejaSentenciasPreparadasViejas)
{
    const QString consulta = QStringLiteral("SELECT * FROM GEN_Padre WHERE PAD_Clave = ?");
    // A first run lets the connection prepare and keep this statement; the same text is sent again
    // after the table changes.
    ASSERT_TRUE(con->Ejecuta(consulta, {1}));
    Ejecuta(QStringLiteral("ALTER TABLE GEN_Padre ADD PAD_Nuevo INT"));
    // The star now covers one more column. PostgreSQL refuses a prepared plan whose result columns
    // have changed, so the old one must not be reused.
    auto rs = con->Ejecuta(consulta, {1});
    ASSERT_TRUE(rs) << (con->Errors().isEmpty() ? "" : con->Errors().first().descripcion.toStdString());
    EXPECT_TRUE(rs->TieneColumna(QStringLiteral("PAD_Nuevo")));
}

// The server's JIT would compile a statement estimated past its thresholds at every run; the
// program's sessions run with it off, a reopened one too.
TEST_P(Conexiones, LasSesionesDelServidorNoCompilanSusSentencias)
{
    if (!EsPostgres()) GTEST_SKIP() << "sólo el servidor compila sus planes";
    // The setting lives in the server session and ends with it, so it is read on the first session
    // and again after reopening.
    for (const bool reabierta : {false, true}) {
        if (reabierta) {
            ASSERT_TRUE(con->Reabre());
        }
        const auto rs = con->Ejecuta(QStringLiteral("SELECT current_setting('jit')"));
        ASSERT_TRUE(rs && !rs->EOF_()) << reabierta;
        EXPECT_EQ(rs->Campo(0).toString(), QStringLiteral("off")) << reabierta;
    }
}

TEST_P(Conexiones, UnaConexionQueElProgramaCerroSeInformaCerradaNoPerdida)
{
    // Registered so that the call below fails because the connection is closed and not because the
    // name is unknown.
    RegistraProcedimiento(QStringLiteral("GEN_PruebaCerrada"), [](LlamadaProcedimiento&) { return true; });
    // Closed on purpose, and a connection never opened: every way of using it says closed
    // (3704), with no server error that would ask to reconnect.
    auto nunca = std::make_shared<Conexion>(base->Datos());
    con->Cierra();
    for (const ConexionRef& c : {con, nunca}) {
        // Wraps different return types (pointer, count, flag) as one question: did it work?
        const std::pair<const char*, std::function<bool()>> usos[] = {
            {"Ejecuta", [&] { return c->Ejecuta(QStringLiteral("SELECT * FROM GEN_Padre")) != nullptr; }},
            {"EjecutaCambio", [&] { return c->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Padre")) >= 0; }},
            {"BeginTrans", [&] { return c->BeginTrans(); }},
            {"procedimiento", [&] { return EjecutaProcedimiento(*c, QStringLiteral("GEN_PruebaCerrada"), {}) != nullptr; }},
        };
        for (const auto& [nombre, uso] : usos) {
            // Cleared before the use, so the number checked cannot come from the previous one.
            Err().Clear();
            EXPECT_FALSE(uso()) << nombre;
            EXPECT_EQ(Err().Number, 3704) << nombre;
            EXPECT_TRUE(c->Errors().isEmpty()) << nombre;
        }
        EXPECT_FALSE(c->EnTransaccion());
    }
    // Opened again by the program, it works.
    ASSERT_TRUE(con->Abre());
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("SELECT * FROM GEN_Padre")));
    // Leaves no error number behind for whatever runs next.
    Err().Clear();
}

// Runs the tests above for the engine parameters; one that makes sense on a single engine skips
// itself, as the JIT test does.
PROVEXA_INSTANCIA_MOTORES(Conexiones);
