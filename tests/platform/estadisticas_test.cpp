// The server's counts of tables refreshed after a bulk change: plain and bracketed names
// counted, an emptied table vacuumed and counted, and a name that is no identifier refused
// before anything runs, on either engine.

#include <gtest/gtest.h>

#include "platform/sql/estadisticas.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

class EstadisticasPrueba : public PruebaConMotor {
protected:
    // What the server last counted in a table: rows and pages.
    std::pair<double, int> Contado(const QString& tabla)
    {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT reltuples, relpages FROM pg_class WHERE oid = CAST(? AS regclass)"),
                                     {tabla});
        if (!rs || rs->EOF_()) return {-2, -2};
        return {rs->Campo(0).toDouble(), rs->Campo(1).toInt()};
    }
};

TEST_P(EstadisticasPrueba, CuentaLasTablasDadasYRechazaLoQueNoEsUnNombre)
{
    Ejecuta(QStringLiteral("CREATE TABLE GEN_Contada (CON_Clave INT PRIMARY KEY, CON_Texto VARCHAR(40));"
                           "CREATE TABLE [Tabla Contada] (TCO_Clave INT PRIMARY KEY)"));
    for (const char* tabla : {"GEN_Contada", "[Tabla Contada]"})
        ASSERT_GE(con->EjecutaCambio(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s "
                                                    "WHERE i < 3000) INSERT INTO %1 SELECT i%2 FROM s")
                                         .arg(QLatin1String(tabla),
                                              QLatin1String(qstrcmp(tabla, "GEN_Contada") == 0 ? ", 'TEXTO'" : ""))),
                  0);
    for (const QString& nombre : {QStringLiteral("GEN_Contada; DROP TABLE GEN_Contada"), QStringLiteral("GEN-Contada"),
                                  QStringLiteral("[Tabla]; DROP TABLE GEN_Contada --]"), QStringLiteral("\"GEN_Contada\"")}) {
        EXPECT_FALSE(sql::ActualizaEstadisticas(*con, {QStringLiteral("GEN_Contada"), nombre})) << nombre.toStdString();
        ASSERT_FALSE(con->Errors().isEmpty());
        EXPECT_TRUE(con->Errors().constFirst().descripcion.endsWith(nombre));
    }
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Contada")));
    ASSERT_TRUE(sql::ActualizaEstadisticas(*con, {QStringLiteral("GEN_Contada"), QStringLiteral("[Tabla Contada]")}));
    if (!EsPostgres()) return;
    EXPECT_EQ(Contado(QStringLiteral("gen_contada")).first, 3000.0);
    EXPECT_EQ(Contado(QStringLiteral("\"tabla contada\"")).first, 3000.0);

    // Emptied, outside a transaction: vacuumed and counted empty. (Its pages go back only when
    // no older snapshot on the server still needs the rows: not something a shared server
    // promises a test.)
    ASSERT_GE(con->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Contada")), 0);
    ASSERT_TRUE(sql::ActualizaEstadisticas(*con, {QStringLiteral("GEN_Contada")}, true));
    EXPECT_EQ(Contado(QStringLiteral("gen_contada")).first, 0.0);
}

PROVEXA_INSTANCIA_MOTORES(EstadisticasPrueba);
