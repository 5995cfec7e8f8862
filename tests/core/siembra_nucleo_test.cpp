/*
 * Runs SiembraFilas against a real table and checks three promises: rows go in only when their key
 * is absent, a row the engine rejects makes the call fail, and names that are not plain
 * identifiers are refused. The fixture creates a table with a two-column key and one row, E1
 * PROPIO. The tests then compare the whole table, read back in key order as strings, with what
 * they expect. They share the connection con and the columnas list, whose leading entries form the
 * key.
 */
#include <gtest/gtest.h>

#include "core/siembra_nucleo.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class Siembra : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        // A skip raised in the base SetUp ends only that function, so without this return the
        // CREATE TABLE would still run.
        if (IsSkipped()) return;
        Ejecuta(QStringLiteral("CREATE TABLE GEN_Semilla (SEM_Tipo VARCHAR(1) NOT NULL, SEM_Clave INT NOT NULL, "
                               "SEM_Nombre VARCHAR(20) NOT NULL, PRIMARY KEY (SEM_Tipo, SEM_Clave));"
                               "INSERT INTO GEN_Semilla VALUES ('E', 1, 'PROPIO')"));
    }
    QStringList Filas()
    {
        QStringList r;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT SEM_Tipo, SEM_Clave, SEM_Nombre FROM GEN_Semilla "
                                                    "ORDER BY SEM_Tipo, SEM_Clave"));
        // A null recordset yields an empty list, which matches no expectation here, so a failed
        // read shows up as a mismatch.
        for (; rs && !rs->EOF_(); rs->MoveNext())
            r << QStringLiteral("%1%2 %3").arg(rs->Campo(0).toString(), rs->Campo(1).toString(), rs->Campo(2).toString());
        return r;
    }
    const QStringList columnas{QStringLiteral("SEM_Tipo"), QStringLiteral("SEM_Clave"), QStringLiteral("SEM_Nombre")};
};

}  // namespace

TEST_P(Siembra, InsertaSoloLasFilasCuyaLlaveFalta)
{
    // E1 already exists under another name and must keep PROPIO. The key typed as "E " must read
    // back as E2, without its trailing blank.
    const std::vector<QVariantList> filas = {{QStringLiteral("E"), 1, QStringLiteral("INVENTARIO INICIAL")},
                                             {QStringLiteral("S"), 1, QStringLiteral("CONSUMO INTERNO")},
                                             {QStringLiteral("E "), 2, QStringLiteral("DONACION")}};
    ASSERT_TRUE(SiembraFilas(*con, QStringLiteral("GEN_Semilla"), columnas, 2, filas));
    const QStringList esperadas = {QStringLiteral("E1 PROPIO"), QStringLiteral("E2 DONACION"),
                                   QStringLiteral("S1 CONSUMO INTERNO")};
    EXPECT_EQ(Filas(), esperadas);
    // On the second run each key is present, so the call must succeed and add nothing.
    ASSERT_TRUE(SiembraFilas(*con, QStringLiteral("GEN_Semilla"), columnas, 2, filas));
    EXPECT_EQ(Filas(), esperadas);
}

TEST_P(Siembra, UnaFilaRechazadaFallaSinCondenarLaTransaccionDelLlamador)
{
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(SiembraFilas(*con, QStringLiteral("GEN_Semilla"), columnas, 2,
                             {{QStringLiteral("S"), 1, QStringLiteral("CONSUMO INTERNO")}}));
    // The null breaks NOT NULL on SEM_Nombre. The call returns false, yet the open transaction
    // must stay usable, so S1 can still be committed.
    EXPECT_FALSE(SiembraFilas(*con, QStringLiteral("GEN_Semilla"), columnas, 2,
                              {{QStringLiteral("S"), 2, QVariant()}}));
    ASSERT_FALSE(con->Errors().isEmpty());
    EXPECT_EQ(con->Errors().first().nativo, sql::nativo::kNuloNoPermitido);
    // The caller chooses: here it keeps what went in before the failure.
    ASSERT_TRUE(con->CommitTrans());
    EXPECT_EQ(Filas(), QStringList({QStringLiteral("E1 PROPIO"), QStringLiteral("S1 CONSUMO INTERNO")}));
}

TEST_P(Siembra, NombresQueNoSonIdentificadoresNoLleganALaBase)
{
    EXPECT_FALSE(SiembraFilas(*con, QStringLiteral("GEN_Semilla; DROP TABLE GEN_Semilla"), columnas, 1,
                              {{QStringLiteral("X"), 9, QStringLiteral("NO")}}));
    EXPECT_FALSE(SiembraFilas(*con, QStringLiteral("GEN_Semilla"),
                              {QStringLiteral("SEM_Tipo"), QStringLiteral("SEM_Clave"), QStringLiteral("1=1 --")}, 2,
                              {{QStringLiteral("X"), 9, QStringLiteral("NO")}}));
    // With zero key columns there is nothing to compare rows by, so the call fails even for an
    // empty row list.
    EXPECT_FALSE(SiembraFilas(*con, QStringLiteral("GEN_Semilla"), columnas, 0, {}));
    EXPECT_EQ(Filas(), QStringList({QStringLiteral("E1 PROPIO")}));
}

PROVEXA_INSTANCIA_MOTORES(Siembra);
