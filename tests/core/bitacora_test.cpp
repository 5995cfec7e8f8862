/*
 * Checks two small services that write beside the user's main work: the audit trail and the memory
 * of the last value captured in a form. Both are run first on a sound database and then with their
 * table dropped, where they must show one message and return. The failure tests wrap the call
 * between two inserts of one transaction, because on PostgreSQL a failed statement makes the
 * server refuse everything after it until a rollback. Both inserts surviving the commit proves
 * that the failure was contained.
 */
#include "core/bitacora.h"
#include "core/recuerda_captura.h"

#include <QDate>

#include "base_nucleo.h"

using namespace provexa;
using namespace provexa::pruebas;

class Bitacora : public PruebaNucleo {};

TEST_P(Bitacora, EscribeUnRenglonConUsuarioEstacionYMomento)
{
    // Two seconds of slack allow for a stored time that is rounded or kept with less precision
    // than the clock's.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
    // The apostrophe would end the text early if it were pasted into the SQL without care.
    RecordTrace(*con, 7, modulo_bitacora::kRequisicion, accion_bitacora::kCancelacion, QStringLiteral("Folio 12 O'Brien"));
    EXPECT_TRUE(dialogos.mostrados.empty());
    const auto rs = con->Ejecuta(QStringLiteral("SELECT * FROM GEN_Bitacora"));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    // The plain numbers are what ends up in the table for kRequisicion and kCancelacion.
    // Renumbering those constants would change the meaning of rows already stored, and this check
    // would fail.
    EXPECT_EQ(rs->Campo(QStringLiteral("BIT_Modulo")).toInt(), 3);
    EXPECT_EQ(rs->Campo(QStringLiteral("BIT_Accion")).toInt(), 2);
    EXPECT_EQ(rs->Campo(QStringLiteral("BIT_UsuarioID")).toInt(), 7);
    EXPECT_EQ(rs->Campo(QStringLiteral("BIT_Descripcion")).toString(), QStringLiteral("Folio 12 O'Brien"));
    // The station comes from the system and not from gNombreComputadora, which the fixture sets to
    // ESTACION1.
    EXPECT_EQ(rs->Campo(QStringLiteral("BIT_Computadora")).toString(), NombreEstacionSistema());
    EXPECT_GE(rs->Campo(QStringLiteral("BIT_Fecha")).toDateTime(), antes);
}

TEST_P(Bitacora, SinConexionAbiertaMuestraElErrorYSigue)
{
    // Built from default data and never opened, so the write cannot succeed.
    sql::Conexion cerrada{sql::DatosConexion{}};
    EXPECT_FALSE(RecordTrace(cerrada, 7, 1, 1, QStringLiteral("x")));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Error in  RecordTrace"));
    EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Critico);
}

TEST_P(Bitacora, UnaFallaDentroDeUnaTransaccionNoLaEcha)
{
    // A broken audit table must not spoil the document being saved in the same transaction.
    Ejecuta(QStringLiteral("DROP TABLE GEN_Bitacora"));
    Ejecuta(QStringLiteral("CREATE TABLE GEN_Prueba (X INT)"));
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Prueba VALUES (1)")));
    // Runs between the two inserts with its table gone. The count of 2 at the end needs both the
    // row written before this failure and the one written after it.
    RecordTrace(*con, gUsuarioID, 1, 1, QStringLiteral("x"));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Error in  RecordTrace"));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Prueba VALUES (2)")));
    ASSERT_TRUE(con->CommitTrans());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Prueba")).toInt(), 2);
}

PROVEXA_INSTANCIA_MOTORES(Bitacora);

class Recuerda : public PruebaNucleo {};

TEST_P(Recuerda, LeerSinGuardarDaVacioYGuardarDosVecesDejaUnRenglon)
{
    // Mode 4 reads and mode 1 stores. A store also returns an empty string, so only a later read
    // shows what was kept.
    EXPECT_EQ(RecuerdaUltimaCaptura(con, gUsuarioID, QStringLiteral("frmA"), QStringLiteral("SubDirClave"), 4), QString());
    EXPECT_EQ(RecuerdaUltimaCaptura(con, gUsuarioID, QStringLiteral("frmA"), QStringLiteral("SubDirClave"), 1, QStringLiteral("3")), QString());
    // The second store replaces "3" with "O'5" in the same row, hence the count of 1 below.
    EXPECT_EQ(RecuerdaUltimaCaptura(con, gUsuarioID, QStringLiteral("frmA"), QStringLiteral("SubDirClave"), 1, QStringLiteral("O'5")), QString());
    EXPECT_EQ(RecuerdaUltimaCaptura(con, gUsuarioID, QStringLiteral("frmA"), QStringLiteral("SubDirClave"), 4), QStringLiteral("O'5"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_RememberLastCaptured")).toInt(), 1);
    // The date is kept as text of eight digits, year first, so it compares in date order as it
    // stands.
    EXPECT_EQ(Valor(QStringLiteral("SELECT REM_DateLastCaptured FROM GEN_RememberLastCaptured")).toString(),
              QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    // Per user and per form.
    gUsuarioID = 8;
    // The user is part of the key: user 8 finds nothing although user 7 has stored a value for the
    // same form and field.
    EXPECT_EQ(RecuerdaUltimaCaptura(con, gUsuarioID, QStringLiteral("frmA"), QStringLiteral("SubDirClave"), 4), QString());
    gUsuarioID = 7;
    EXPECT_EQ(RecuerdaUltimaCaptura(con, gUsuarioID, QStringLiteral("frmB"), QStringLiteral("SubDirClave"), 4), QString());
    // Other modes do nothing.
    EXPECT_EQ(RecuerdaUltimaCaptura(con, gUsuarioID, QStringLiteral("frmA"), QStringLiteral("SubDirClave"), 2, QStringLiteral("9")), QString());
    // The "9" passed with mode 2 was not stored; the earlier value is still there.
    EXPECT_EQ(RecuerdaUltimaCaptura(con, gUsuarioID, QStringLiteral("frmA"), QStringLiteral("SubDirClave"), 4), QStringLiteral("O'5"));
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(Recuerda, UnaFallaPasaPorElManejadorYDaVacio)
{
    Ejecuta(QStringLiteral("DROP TABLE GEN_RememberLastCaptured"));
    EXPECT_EQ(RecuerdaUltimaCaptura(con, gUsuarioID, QStringLiteral("frmA"), QStringLiteral("k"), 4), QString());
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Error número: ")));

    // A store that fails inside a caller's transaction leaves that transaction usable.
    Ejecuta(QStringLiteral("CREATE TABLE GEN_Prueba (X INT)"));
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Prueba VALUES (1)")));
    EXPECT_EQ(RecuerdaUltimaCaptura(con, gUsuarioID, QStringLiteral("frmA"), QStringLiteral("k"), 1, QStringLiteral("v")), QString());
    // The list was not cleared, so the two messages are the one from the failed read above and the
    // one from this store.
    EXPECT_EQ(dialogos.mostrados.size(), 2u);
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Prueba VALUES (2)")));
    ASSERT_TRUE(con->CommitTrans());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Prueba")).toInt(), 2);
}

TEST_P(Recuerda, UnaLecturaQueFallaDentroDeUnaTransaccionNoLaCondena)
{
    Ejecuta(QStringLiteral("DROP TABLE GEN_RememberLastCaptured; CREATE TABLE GEN_Prueba (X INT)"));
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Prueba VALUES (1)")));
    // A failed read needs the same containment as a failed write, since PostgreSQL condemns the
    // transaction for a SELECT on a missing table too.
    EXPECT_EQ(RecuerdaUltimaCaptura(con, gUsuarioID, QStringLiteral("frmA"), QStringLiteral("k"), 4), QString());
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Error número: ")));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Prueba VALUES (2)")));
    ASSERT_TRUE(con->CommitTrans());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Prueba")).toInt(), 2);
}

PROVEXA_INSTANCIA_MOTORES(Recuerda);
