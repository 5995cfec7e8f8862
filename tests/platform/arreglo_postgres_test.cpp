// A list of keys of several columns matched by the engine's form of the list: the same rows
// on both engines, in any order of the columns and for one key, many or none.

#include <gtest/gtest.h>

#include "platform/sql/arreglo_postgres.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

class TuplasEnterasPrueba : public PruebaConMotor {};

TEST_P(TuplasEnterasPrueba, ElijeLasFilasDeLasLlavesDadasYNingunaOtra)
{
    // Rows (a, b, c) with every a and b from 1 to 6 and c = 10 a + b.
    Ejecuta(QStringLiteral("CREATE TABLE GEN_Tuplas (TUP_A INTEGER, TUP_B INTEGER, TUP_C INTEGER)"));
    ASSERT_GE(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Tuplas SELECT x.n, y.n, 10 * x.n + y.n FROM "
                                                "(SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 "
                                                "UNION ALL SELECT 5 UNION ALL SELECT 6) x, (SELECT 1 AS n UNION ALL "
                                                "SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5 "
                                                "UNION ALL SELECT 6) y")),
              0);
    const struct {
        const char* caso;
        QStringList columnas;
        std::vector<std::vector<int>> llaves;
        QList<int> esperadas;  // TUP_C of the rows chosen, in order
    } casos[] = {
        {"una columna", {QStringLiteral("TUP_A")}, {{2}, {5}, {9}}, {21, 22, 23, 24, 25, 26, 51, 52, 53, 54, 55, 56}},
        // A pair must match whole: (1, 3) and (3, 1), not (1, 1) or (3, 3).
        {"dos columnas", {QStringLiteral("TUP_A"), QStringLiteral("TUP_B")}, {{1, 3}, {3, 1}, {6, 6}}, {13, 31, 66}},
        {"columnas en otro orden", {QStringLiteral("TUP_B"), QStringLiteral("TUP_C")}, {{4, 54}, {4, 55}}, {54}},
        {"tres columnas", {QStringLiteral("TUP_A"), QStringLiteral("TUP_B"), QStringLiteral("TUP_C")},
         {{2, 2, 22}, {2, 3, 22}}, {22}},
        {"ninguna llave", {QStringLiteral("TUP_A")}, {}, {}},
    };
    for (const auto& c : casos) {
        // A value before the list keeps its place.
        QVariantList valores{0};
        const QString condicion = sql::CondicionTuplasEnteras(con->motor(), c.columnas, c.llaves, valores);
        const auto rs = con->Ejecuta(QStringLiteral("SELECT TUP_C FROM GEN_Tuplas WHERE TUP_C > ? AND ") + condicion +
                                         QStringLiteral(" ORDER BY TUP_C"),
                                     valores);
        ASSERT_TRUE(rs) << c.caso << ": " << con->DescripcionError().toStdString();
        QList<int> vistas;
        for (; !rs->EOF_(); rs->MoveNext()) vistas << rs->Campo(0).toInt();
        EXPECT_EQ(vistas, c.esperadas) << c.caso;
        // On the server the statement is as short for a thousand keys as for one.
        if (EsPostgres()) {
            EXPECT_EQ(valores.size(), 1 + c.columnas.size() * (c.llaves.empty() ? 0 : 1)) << c.caso;
        }
    }
}

TEST_P(TuplasEnterasPrueba, MilesDeLlavesDeSesentaYCuatroBitsEnUnaSentencia)
{
    // Keys beyond 32 bits, of one and of two columns, and as many as a big day lists: each key
    // finds its own row, none is cut to 32 bits, and the statement keeps one marker a column.
    constexpr qint64 kBase = qint64(1) << 40;
    constexpr int kLlaves = 6000;
    Ejecuta(QStringLiteral("CREATE TABLE GEN_TuplasAnchas (TUA_A BIGINT, TUA_B BIGINT, TUA_N INTEGER)"));
    ASSERT_GE(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_TuplasAnchas WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                                "SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) SELECT CAST(? AS BIGINT) + i, "
                                                "CAST(? AS BIGINT) - i, i FROM n"),
                                 {kLlaves + 10, kBase, -kBase}),
              0);
    std::vector<std::vector<qint64>> una, dos;
    for (int i = 1; i <= kLlaves; i += 2) {
        una.push_back({kBase + i});
        dos.push_back({kBase + i, -kBase - i});
    }
    dos.push_back({kBase + 2, -kBase - 4});  // one column matches, the other does not
    const struct {
        const char* caso;
        QStringList columnas;
        const std::vector<std::vector<qint64>>* llaves;
    } casos[] = {
        {"una columna", {QStringLiteral("TUA_A")}, &una},
        {"dos columnas", {QStringLiteral("TUA_A"), QStringLiteral("TUA_B")}, &dos},
    };
    for (const auto& c : casos) {
        QVariantList valores;
        const QString condicion = sql::CondicionTuplasEnteras(con->motor(), c.columnas, *c.llaves, valores);
        EXPECT_EQ(valores.size(), EsPostgres() ? c.columnas.size() : 1) << c.caso;
        const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*), SUM(TUA_N), MIN(TUA_A), MAX(TUA_A) FROM "
                                                    "GEN_TuplasAnchas WHERE ") +
                                         condicion,
                                     valores);
        ASSERT_TRUE(rs) << c.caso << ": " << con->DescripcionError().toStdString();
        EXPECT_EQ(rs->Campo(0).toLongLong(), kLlaves / 2) << c.caso;
        EXPECT_EQ(rs->Campo(1).toLongLong(), qint64(kLlaves / 2) * (kLlaves / 2)) << c.caso;  // 1 + 3 + ... + 5999
        EXPECT_EQ(rs->Campo(2).toLongLong(), kBase + 1) << c.caso;
        EXPECT_EQ(rs->Campo(3).toLongLong(), kBase + kLlaves - 1) << c.caso;
    }
}

PROVEXA_INSTANCIA_MOTORES(TuplasEnterasPrueba);
