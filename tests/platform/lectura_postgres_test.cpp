// A row read in place on PostgreSQL's client library: each value taken by its kind gives what
// the driver's value gives, an amount keeps every digit its column holds, and whatever a reader
// cannot take by kind is left to the driver's value.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>
#include <limits>
#include <string>
#include <vector>

#include "platform/sql/conexion.h"
#include "platform/sql/recorre_filas.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class LecturaPostgresPrueba : public PruebaConMotor {
protected:
    struct Leida {
        std::vector<sql::ClasePostgres> clases;
        std::vector<bool> nulos;
        std::vector<QByteArray> textos;
        std::vector<bool> enteros, decimales;
        std::vector<qint64> entero, diezmilesimos;
        QVariantList valores;
    };

    // Every row of `consulta` as the typed reader takes it.
    std::vector<Leida> Lee(const QString& consulta, const QVariantList& valores = {})
    {
        std::vector<Leida> r;
        const sql::FinRecorrido fin = sql::RecorreFilasPostgres(*con, consulta, valores, [&](const sql::FilaPostgres& f) {
            Leida l;
            for (int i = 0; i < f.Columnas().size(); ++i) {
                l.clases.push_back(f.ClaseDe(i));
                l.nulos.push_back(f.Nulo(i));
                l.textos.push_back(f.Texto(i).toByteArray());
                qint64 n = -1, d = -1;
                l.enteros.push_back(f.Entero(i, n));
                l.decimales.push_back(f.Diezmilesimos(i, d));
                l.entero.push_back(n);
                l.diezmilesimos.push_back(d);
                l.valores << f.Valor(i);
            }
            r.push_back(std::move(l));
        });
        EXPECT_EQ(fin, sql::FinRecorrido::Leido);
        return r;
    }
};

TEST_P(LecturaPostgresPrueba, CadaValorPorSuClaseEsElDelControlador)
{
    if (!EsPostgres()) {
        // Elsewhere nothing runs: the caller reads its own way.
        EXPECT_EQ(sql::RecorreFilasPostgres(*con, QStringLiteral("SELECT 1"), {}, [](const sql::FilaPostgres&) {}),
                  sql::FinRecorrido::NoAplica);
        return;
    }
    // The amounts as their columns hold them: Null, 0, negatives, every digit of NUMERIC(18,4),
    // the most a 64-bit count of ten-thousandths holds, and shapes the reader leaves alone.
    struct Caso {
        const char* expresion;
        bool exacto;
        qint64 diezmilesimos;
    };
    const Caso casos[] = {
        {"CAST(NULL AS NUMERIC(18,4))", false, 0},
        {"CAST(0 AS NUMERIC(18,4))", true, 0},
        {"CAST(-0.0001 AS NUMERIC(18,4))", true, -1},
        {"CAST(7 AS NUMERIC)", true, 70000},
        {"CAST(-12.5 AS NUMERIC(18,4))", true, -125000},
        {"CAST(12345678901234.5678 AS NUMERIC(18,4))", true, 123456789012345678},
        {"CAST(-99999999999999.9999 AS NUMERIC(18,4))", true, -999999999999999999},
        {"CAST(-922337203685477.5808 AS NUMERIC(30,4))", true, std::numeric_limits<qint64>::min()},
        {"CAST(922337203685477.5808 AS NUMERIC(30,4))", false, 0},  // beyond 64 bits
        {"CAST(1.23456 AS NUMERIC)", false, 0},                     // a fifth decimal: rounding is the caller's
        {"CAST('NaN' AS NUMERIC)", false, 0},
        {"CAST(2.5 AS DOUBLE PRECISION)", false, 0},                // not a NUMERIC
        {"CAST(25 AS INT)", false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.expresion);
        const auto filas = Lee(QStringLiteral("SELECT ") + QString::fromLatin1(c.expresion) + QStringLiteral(" AS n"));
        ASSERT_EQ(filas.size(), 1u);
        const Leida& l = filas[0];
        EXPECT_EQ(l.decimales[0], c.exacto);
        if (c.exacto) EXPECT_EQ(l.diezmilesimos[0], c.diezmilesimos);
        else EXPECT_EQ(l.diezmilesimos[0], -1);  // untouched
    }

    // One row of every kind: whole numbers, a date, texts with accents and trailing blanks, Null.
    const auto filas = Lee(QStringLiteral("SELECT CAST(? AS INT) AS e, CAST(-32768 AS SMALLINT) AS s, "
                                          "CAST(9007199254740993 AS BIGINT) AS g, CAST(NULL AS INT) AS en, "
                                          "CAST('2024-02-29 10:11:12' AS TIMESTAMP(0)) AS d, "
                                          "CAST('ÁRBOL ñandú  ' AS VARCHAR(30)) AS t, CAST('' AS VARCHAR(5)) AS v, "
                                          "CAST(NULL AS VARCHAR(5)) AS tn, CAST('12' AS VARCHAR(5)) AS te, "
                                          "TRUE AS b"),
                           {-7});
    ASSERT_EQ(filas.size(), 1u);
    const Leida& l = filas[0];
    using C = sql::ClasePostgres;
    EXPECT_EQ(l.clases, (std::vector<C>{C::Entero, C::Entero, C::Entero, C::Entero, C::FechaHora, C::Texto, C::Texto,
                                        C::Texto, C::Texto, C::Otra}));
    EXPECT_EQ(l.nulos, (std::vector<bool>{false, false, false, true, false, false, false, true, false, false}));
    EXPECT_EQ(l.enteros, (std::vector<bool>{true, true, true, false, false, false, false, false, false, false}));
    EXPECT_EQ(l.entero[0], -7);
    EXPECT_EQ(l.entero[1], -32768);
    EXPECT_EQ(l.entero[2], 9007199254740993);  // beyond a double's digits
    for (int i = 0; i < 3; ++i) EXPECT_EQ(l.entero[size_t(i)], l.valores[i].toLongLong()) << i;
    EXPECT_EQ(l.textos[4], QByteArray("2024-02-29 10:11:12"));
    EXPECT_EQ(l.valores[4].toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(10, 11, 12)));
    EXPECT_EQ(QString::fromUtf8(l.textos[5]), QStringLiteral("ÁRBOL ñandú  "));
    EXPECT_EQ(l.valores[5].toString(), QStringLiteral("ÁRBOL ñandú  "));
    EXPECT_TRUE(l.textos[6].isEmpty());
    EXPECT_TRUE(l.textos[7].isEmpty());
    EXPECT_FALSE(l.valores[6].isNull());
    EXPECT_TRUE(l.valores[7].isNull());
    EXPECT_EQ(l.valores[9], QVariant(true));
}

TEST_P(LecturaPostgresPrueba, UnaSesionOcupadaOUnFalloNoLeenPorLaBiblioteca)
{
    if (!EsPostgres()) GTEST_SKIP() << "solo PostgreSQL";
    // A read of the driver with rows still to give keeps the session: nothing runs here.
    {
        QSqlQuery abierta(con->db());
        abierta.setForwardOnly(true);
        ASSERT_TRUE(abierta.exec(QStringLiteral("SELECT generate_series(1, 3)")));
        ASSERT_TRUE(abierta.next());
        int filas = 0;
        EXPECT_EQ(sql::RecorreFilasPostgres(*con, QStringLiteral("SELECT 1"), {}, [&](const sql::FilaPostgres&) { ++filas; }),
                  sql::FinRecorrido::NoAplica);
        EXPECT_EQ(filas, 0);
    }
    // A failure is on the connection, and the session is free for the next read.
    con->LimpiaErrores();
    EXPECT_EQ(sql::RecorreFilasPostgres(*con, QStringLiteral("SELECT 1 / (n - 2) FROM generate_series(1, 3) n"), {},
                                        [](const sql::FilaPostgres&) {}),
              sql::FinRecorrido::Fallido);
    EXPECT_FALSE(con->Errors().isEmpty());
    std::vector<qint64> leidos;
    EXPECT_EQ(sql::RecorreFilasPostgres(*con, QStringLiteral("SELECT n FROM generate_series(1, ?) n"), {3},
                                        [&](const sql::FilaPostgres& f) {
                                            qint64 n = 0;
                                            EXPECT_TRUE(f.Entero(0, n));
                                            leidos.push_back(n);
                                        }),
              sql::FinRecorrido::Leido);
    EXPECT_EQ(leidos, (std::vector<qint64>{1, 2, 3}));
}

PROVEXA_INSTANCIA_MOTORES(LecturaPostgresPrueba);

}  // namespace
