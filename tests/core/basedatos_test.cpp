/*
 * Drives EjecutaSP and ManejaErrorBD against a real database and checks what the user is told, how
 * often, and what state the connection and the data are left in. A statement's failure stays
 * recorded on its connection, or in the global Err, and the handler turns it into a message, a
 * native number or a question about reconnecting. The scripted dialogs answer in the user's place
 * and keep each message shown, so a test sets its answers before the call and counts messages
 * after it. The second suite ends the server process behind an open connection to follow the
 * reconnection path.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "core/basedatos.h"
#include "platform/sql/procedimientos.h"
#include "platform/sql/transaccion.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"
#include "support/recurso_agotado.h"

using namespace provexa;
using namespace provexa::sql;
using namespace provexa::pruebas;

// Fixture with a parent and a child table, with the test's connection also set as the main one.
// The tests count on the schema script leaving one parent row, key 1 with the name "uno".
class ErroresBD : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        // A skip inside the base SetUp only returns from that function, so without this check the
        // rest would run with no database prepared.
        if (IsSkipped()) return;
        Ejecuta(kEsquemaPadreHijo);
        gConexion = con;
    }
    void TearDown() override
    {
        gConexion.reset();
        // The hook is a global and one test stores in it a lambda that refers to a local counter.
        // Clearing it here covers a test that stops early, which would otherwise leave the hook
        // pointing at a dead variable.
        gDescargaVentanaPrincipal = nullptr;
        PruebaConMotor::TearDown();
    }
    DialogosGuionados dialogos;
};

TEST_P(ErroresBD, ProcedimientoRegistradoConValoresPorPosicion)
{
    RegistraProcedimiento(QStringLiteral("GEN_AltaPadre"), [](LlamadaProcedimiento& p) {
        // Arguments are taken by position: for the call below Arg(0) is 2 and Arg(1) is "dos".
        // Returning false on a failed insert stops the procedure before its SELECT.
        if (!p.Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (?, ?)"), {p.Arg(0), p.Arg(1)})) return false;
        p.Devuelve(p.Ejecuta(QStringLiteral("SELECT PAD_Clave, PAD_Nombre FROM GEN_Padre ORDER BY PAD_Clave")));
        return true;
    });
    auto rs = EjecutaSP(gConexion, true, QStringLiteral("GEN_AltaPadre"), {2, QStringLiteral("dos")});
    ASSERT_TRUE(rs);
    // Two rows are the one from the schema plus the new one. The procedure orders them by key, so
    // MoveLast lands on key 2.
    ASSERT_EQ(rs->RecordCount(), 2);
    rs->MoveLast();
    // The lower case is deliberate: the column was selected as PAD_Nombre, and the look-up by name
    // must not depend on case.
    EXPECT_EQ(rs->Campo(QStringLiteral("pad_nombre")).toString(), QStringLiteral("dos"));

    // No values at all runs the text as it is.
    EXPECT_TRUE(EjecutaSP(gConexion, false, QStringLiteral("DELETE FROM GEN_Padre WHERE PAD_Clave = 2")));
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(ErroresBD, ClaveDuplicadaMuestraSuMensajeUnaVezYNoDevuelveNada)
{
    // Key 1 is already taken by the row the schema inserts.
    EXPECT_FALSE(EjecutaSP(con, false, QStringLiteral("INSERT INTO GEN_Padre VALUES (?, ?)"), {1, QStringLiteral("x")}));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, textos::kClaveDuplicada);
    EXPECT_EQ(dialogos.mostrados[0].titulo, textos::kTituloAccesoBD);
    EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Critico);
}

TEST_P(ErroresBD, ConflictoDeReferenciaDevuelve547SinMensaje)
{
    // The child's second value refers to parent 1, so that parent can no longer be deleted.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Hijo VALUES (1, 1)"));
    EXPECT_FALSE(EjecutaSP(con, false, QStringLiteral("DELETE FROM GEN_Padre WHERE PAD_Clave = ?"), {1}));
    EXPECT_TRUE(dialogos.mostrados.empty());
    // Starts as true so that the check below can tell an untouched flag from one that was set to
    // false.
    bool reintentar = true;
    long nativo = 0;
    // EjecutaSP stayed silent but left the error on the connection. The handler reads it from
    // there and hands back the number, so a caller can word its own message for a row still in
    // use.
    ManejaErrorBD(con, reintentar, nativo);
    EXPECT_EQ(nativo, 547);
    EXPECT_TRUE(reintentar);  // only the lost-connection question touches the flag
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(ErroresBD, ErrorDeSintaxisSeMuestraUnaVezSinReintentar)
{
    // If this error led to a question about retrying, the Yes would run the statement again and
    // more than one message would be recorded.
    dialogos.porOmision = Respuesta::Si;
    EXPECT_FALSE(EjecutaSP(con, false, QStringLiteral("SELEC PAD_Clave FROM GEN_Padre")));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Error número: 102, ")));
    EXPECT_EQ(dialogos.mostrados[0].titulo, textos::kTituloAccesoBD);
}

TEST_P(ErroresBD, SinConexionSeExaminaLaPrincipalYElErrorDeEjecucion)
{
    // Running straight on the connection only records the error and shows nothing. ManejaErrorBD
    // without arguments then finds it through gConexion, which SetUp made the same connection.
    con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (1, 'dup')"));
    ManejaErrorBD();
    EXPECT_EQ(dialogos.Cuenta(textos::kClaveDuplicada), 1);

    dialogos.Limpia();
    // The duplicate key error has to go first: with the connection's list empty, the handler turns
    // to the run-time error in Err, which has its own title and no icon.
    con->LimpiaErrores();
    Err().Raise(13, QStringLiteral("No coinciden los tipos"));
    ManejaErrorBD(con);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Error número: 13, No coinciden los tipos"));
    EXPECT_EQ(dialogos.mostrados[0].titulo, textos::kTituloEjecucion);
    EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Ninguno);
    // Err is shared by the whole program, so an error left here would still be seen by whatever
    // runs next.
    Err().Clear();
}

TEST_P(ErroresBD, ErrorDelServidor50998CierraLaSesion)
{
    RegistraProcedimiento(QStringLiteral("GEN_TerminaSesion"), [](LlamadaProcedimiento& p) {
        // The text given to Falla must reach the user word for word, without the "Error número"
        // prefix that other server errors get.
        return p.Falla(nativo::kErrorDeProcedimiento, QStringLiteral("La licencia de esta empresa venció."));
    });
    int descargas = 0;
    gDescargaVentanaPrincipal = [&] { ++descargas; };
    EXPECT_FALSE(EjecutaSP(gConexion, true, QStringLiteral("GEN_TerminaSesion")));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("La licencia de esta empresa venció."));
    EXPECT_EQ(dialogos.mostrados[0].titulo, TituloAplicacion());
    EXPECT_FALSE(gConexion->EstaAbierta());
    EXPECT_EQ(descargas, 1);

    // What runs next on the connection the server ended finds it closed: no offer to reconnect,
    // and it stays closed.
    dialogos.Limpia();
    // Yes is the answer that would reopen the connection, so an unwanted offer to reconnect would
    // also show up in the last check.
    dialogos.porOmision = Respuesta::Si;
    EXPECT_FALSE(EjecutaSP(gConexion, false, QStringLiteral("SELECT * FROM GEN_Padre")));
    EXPECT_EQ(dialogos.Cuenta(textos::kConexionPerdida), 0);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Error número: 3704, ")));
    EXPECT_EQ(dialogos.mostrados[0].titulo, textos::kTituloEjecucion);
    EXPECT_FALSE(gConexion->EstaAbierta());
    Err().Clear();

    // Without a main window only the message and the close happen.
    dialogos.Limpia();
    gDescargaVentanaPrincipal = nullptr;
    // The procedure stays registered, so reopening the connection is enough to run the same ending
    // again, this time with no hook to call.
    ASSERT_TRUE(gConexion->Abre());
    EXPECT_FALSE(EjecutaSP(gConexion, true, QStringLiteral("GEN_TerminaSesion")));
    EXPECT_FALSE(gConexion->EstaAbierta());
}

// The database's machine out of disk, memory or connections: the user reads what ran out, that
// nothing already saved was lost and who frees it, never the server's English; nothing is written.
TEST_P(ErroresBD, UnServidorSinRecursosLoDiceEnEspanol)
{
    // PostgreSQL is tried with four states of SQLSTATE class 53, insufficient resources; the other
    // engine has a single state to try.
    const QStringList estados = EsPostgres() ? QStringList{QStringLiteral("53100"), QStringLiteral("53200"),
                                                           QStringLiteral("53300"), QStringLiteral("53000")}
                                             : QStringList{QStringLiteral("13")};
    for (const QString& estado : estados) {
        SCOPED_TRACE(estado.toStdString());
        dialogos.Limpia();
        ASSERT_TRUE(AgotaRecursoAlEscribir(*con, QStringLiteral("GEN_Padre"), estado));
        dialogos.porOmision = Respuesta::Si;
        EXPECT_FALSE(EjecutaSP(gConexion, false, QStringLiteral("INSERT INTO GEN_Padre VALUES (?, ?)"), {7, QStringLiteral("siete")}));
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        const QString texto = dialogos.mostrados[0].texto;
        EXPECT_EQ(texto, TextoRecursoAgotado(GetParam(), estado));
        EXPECT_TRUE(texto.contains(QStringLiteral("no se perdió nada"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("El administrador debe"))) << texto.toStdString();
        // Fragments of the servers' own wording, and the prefix of the general error message:
        // finding one means the raw error reached the user.
        for (const char* ingles : {"Error número", "could not", "ERROR", "No space", "HINT", "memory", "clients"})
            EXPECT_FALSE(texto.contains(QLatin1String(ingles))) << texto.toStdString();
        EXPECT_EQ(dialogos.Cuenta(textos::kConexionPerdida), 0);
        // The count runs on the same connection, so it shows both that row 7 was not written and
        // that the connection still works after the failure.
        const RecordsetRef rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Padre WHERE PAD_Clave = 7"));
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->Campo(0).toInt(), 0);
    }
    Err().Clear();
}

TEST_P(ErroresBD, RecordsetsGlobalesYCierres)
{
    gRecordset = EjecutaSP(gConexion, false, QStringLiteral("SELECT * FROM GEN_Padre"));
    ComandoGlobal().CommandText = QStringLiteral("x");
    ASSERT_TRUE(gRecordset);
    // A second reference keeps the recordset alive once the global is released, so its state can
    // be read: it must have been closed, not merely let go.
    auto guardado = gRecordset;
    LiberaRecordsetGlobal();
    EXPECT_FALSE(gRecordset);
    EXPECT_FALSE(gComando);
    EXPECT_EQ(guardado->State(), Recordset::Cerrado);
    EXPECT_TRUE(ComandoGlobal().CommandText.isEmpty());  // a fresh command on next touch

    CierraRecordset(nullptr);  // nothing happens
    // Built in memory with one column and one row, so closing it involves no connection.
    auto rs = std::make_shared<Recordset>(QStringList{QStringLiteral("a")}, std::vector<QVariantList>{{1}});
    CierraRs(rs);
    EXPECT_EQ(rs->State(), Recordset::Cerrado);
}

TEST_P(ErroresBD, HabilitaRelacionDifiereDentroDeLaTransaccionDelLlamador)
{
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(HabilitaRelacion(con, QStringLiteral("GEN_Hijo"), false));
    // The child goes in before its parent 5 exists, which is only possible while the relation is
    // off. By the time it is turned on again the parent is there and the commit passes.
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Hijo VALUES (5, 5)")));
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (5, 'cinco')")));
    ASSERT_TRUE(HabilitaRelacion(con, QStringLiteral("GEN_Hijo"), true));
    EXPECT_TRUE(con->CommitTrans());

    // A dangling reference is refused when the caller's transaction ends.
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(HabilitaRelacion(con, QStringLiteral("GEN_Hijo"), false));
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Hijo VALUES (6, 66)")));
    // The refusal may come when the relation is turned on again or at the commit, and either one
    // satisfies the test. If the first fails, the commit is not attempted.
    const bool ok = HabilitaRelacion(con, QStringLiteral("GEN_Hijo"), true) && con->CommitTrans();
    EXPECT_FALSE(ok);
    // Depending on which step refused, the transaction may still be open.
    if (con->EnTransaccion()) con->RollbackTrans();
}

PROVEXA_INSTANCIA_MOTORES(ErroresBD);

// A lost server connection is only possible on PostgreSQL.
class ConexionPerdida : public ErroresBD {
protected:
    void SetUp() override
    {
        // The engine is checked before the base SetUp, so no database is prepared for a test that
        // will not run.
        if (!EsPostgres()) GTEST_SKIP() << "sólo en PostgreSQL";
        ErroresBD::SetUp();
        if (IsSkipped()) return;
    }
    void TerminaServidorDe(const ConexionRef& c)
    {
        // The victim has to be asked for its own process number while it still answers; a separate
        // administrative connection then ends that process. The client side is told nothing and
        // finds out at its next statement.
        auto pid = c->Ejecuta(QStringLiteral("SELECT pg_backend_pid()"));
        ASSERT_TRUE(pid);
        auto admin = ConexionAdministrativaPG();
        ASSERT_TRUE(admin);
        ASSERT_TRUE(admin->Ejecuta(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid->Campo(0)}));
    }
};

TEST_P(ConexionPerdida, SiReconectaYLaSentenciaTermina)
{
    TerminaServidorDe(con);
    dialogos.respuestas = {Respuesta::Si};
    auto rs = EjecutaSP(con, false, QStringLiteral("SELECT PAD_Nombre FROM GEN_Padre WHERE PAD_Clave = ?"), {1});
    ASSERT_TRUE(rs);
    // The statement was sent again together with its value 1, since the row found is that of key
    // 1.
    EXPECT_EQ(rs->Campo(0).toString(), QStringLiteral("uno"));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, textos::kConexionPerdida);
    EXPECT_EQ(dialogos.mostrados[0].titulo, textos::kTituloConexion);
    EXPECT_EQ(dialogos.mostrados[0].botones, Botones::SiNo);
}

TEST_P(ConexionPerdida, DentroDeUnaTransaccionNadaSeConfirmaTrasReconectar)
{
    // The transaction died with the server process: what the caller does after the reconnection
    // must not be committed on its own, without what came before.
    ASSERT_TRUE(con->BeginTrans());
    // Row 2 goes in before the cut, row 3 is the statement that meets it, and row 4 comes after
    // the reconnection. If the new session simply accepted statements, 3 and 4 would be stored
    // without 2.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (?, ?)"), {2, QStringLiteral("dos")}));
    TerminaServidorDe(con);
    dialogos.porOmision = Respuesta::Si;
    EjecutaSP(con, false, QStringLiteral("INSERT INTO GEN_Padre VALUES (?, ?)"), {3, QStringLiteral("tres")});
    con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (?, ?)"), {4, QStringLiteral("cuatro")});
    EXPECT_FALSE(con->CommitTrans());
    EXPECT_FALSE(con->EnTransaccion());

    // A second connection sees only what was committed, so a count of 0 means that none of the
    // three rows was kept.
    auto otra = base->Abre();
    auto rs = otra->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Padre WHERE PAD_Clave > 1"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Campo(0).toInt(), 0);
    // The connection works again for the next operation.
    ASSERT_TRUE(con->BeginTrans());
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (?, ?)"), {5, QStringLiteral("cinco")}));
    EXPECT_TRUE(con->CommitTrans());
}

TEST_P(ConexionPerdida, NoTerminaEnSeguida)
{
    TerminaServidorDe(con);
    // One answer is enough: after a No there must be neither a second question nor a closing
    // message.
    dialogos.respuestas = {Respuesta::No};
    EXPECT_FALSE(EjecutaSP(con, false, QStringLiteral("SELECT 1")));
    EXPECT_EQ(dialogos.mostrados.size(), 1u);
}

TEST_P(ConexionPerdida, ConElServidorCaidoTerminaTrasDiezReintentos)
{
    // A database of its own that stops accepting connections stands for a server that stays down.
    auto admin = ConexionAdministrativaPG();
    ASSERT_TRUE(admin);
    // The random suffix keeps test runs that share a server from choosing the same database name.
    const QString nombre = QStringLiteral("pvx_caida_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
    ASSERT_TRUE(admin->Ejecuta(QStringLiteral("CREATE DATABASE ") + nombre));
    DatosConexion datos = base->Datos();
    datos.base = nombre;
    datos.opciones.clear();
    {
        // The inner block destroys this connection before the DROP DATABASE below, which
        // PostgreSQL refuses while a session is still using the database.
        auto caida = std::make_shared<Conexion>(datos);
        ASSERT_TRUE(caida->Abre());
        // This refuses new sessions but leaves the open one alone. So the connection is opened
        // first, then the door is shut, and only then is its process ended; in another order it
        // could not open, or could reconnect.
        ASSERT_TRUE(admin->Ejecuta(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(nombre)));
        TerminaServidorDe(caida);
        dialogos.porOmision = Respuesta::Si;
        EXPECT_FALSE(EjecutaSP(caida, false, QStringLiteral("SELECT 1")));
        // Each Yes leads to a failed attempt and another question, until kMaxReintentos of them
        // have been asked. The last message is then a plain notice that communication was lost.
        EXPECT_EQ(dialogos.Cuenta(textos::kConexionPerdida), kMaxReintentos);
        ASSERT_FALSE(dialogos.mostrados.empty());
        EXPECT_EQ(dialogos.mostrados.back().texto, textos::kComunicacionPerdida);
        EXPECT_EQ(dialogos.mostrados.back().titulo, textos::kTituloComunicacion);
    }
    admin->Ejecuta(QStringLiteral("DROP DATABASE ") + nombre);
}

// A save cut by a lost connection (its transaction rolled back) is told in one sentence: on Yes
// the connection is back and nothing of the save was kept; on No it was not saved either. Any other
// failure is left to the caller.
TEST_P(ConexionPerdida, UnGuardadoCortadoDiceQueNoSeGuardoNada)
{
    const struct {
        Respuesta respuesta;
        QString aviso;
        bool reabierta;
    } casos[] = {{Respuesta::Si, textos::kOperacionInterrumpida, true}, {Respuesta::No, textos::kOperacionSinConexion, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aviso.toStdString());
        dialogos.mostrados.clear();
        {
            // The transaction object goes out of scope before the report is asked for, so the save
            // is already over when the user answers.
            Transaccion t(*con);
            ASSERT_TRUE(t);
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (?, ?)"), {7, QStringLiteral("siete")}));
            TerminaServidorDe(con);
            // Run straight on the connection, the failure shows no message, which leaves the
            // question and the notice checked below to ReportaGuardadoCortado.
            EXPECT_FALSE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Padre VALUES (?, ?)"), {8, QStringLiteral("ocho")}));
        }
        dialogos.respuestas = {c.respuesta};
        EXPECT_TRUE(ReportaGuardadoCortado(con));
        EXPECT_EQ(dialogos.Textos(), (QStringList{textos::kConexionPerdida, c.aviso}));
        EXPECT_EQ(bool(con->Ejecuta(QStringLiteral("SELECT 1"))), c.reabierta);
        // After a No the connection stays closed, and the checks after the loop need it open
        // again.
        if (!c.reabierta) {
            ASSERT_TRUE(con->Reabre());
        }
        auto otra = base->Abre();
        auto rs = otra->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Padre WHERE PAD_Clave IN (7, 8)"));
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->Campo(0).toInt(), 0);
    }
    // A failure of another kind: nothing said here.
    dialogos.mostrados.clear();
    // The server answers and rejects the query, so the connection is sound and the report must
    // return false without a word.
    EXPECT_FALSE(con->Ejecuta(QStringLiteral("SELECT * FROM NoHayTal")));
    EXPECT_FALSE(ReportaGuardadoCortado(con));
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// A suite derived from another needs its own instantiation; the one made for ErroresBD does not
// cover these tests.
PROVEXA_INSTANCIA_MOTORES(ConexionPerdida);
