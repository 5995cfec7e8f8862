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

PROVEXA_INSTANCIA_MOTORES(TuplasEnterasPrueba);
