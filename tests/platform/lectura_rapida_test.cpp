// Rows read on the engine's own client library come out exactly as Qt's drivers give them, and
// stored dates come back as the local date and time they name, whatever zone the workstation is
// in, without a zone look-up for each value.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sql/conexion.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/fecha_hora.h"
#include "platform/sql/recorre_filas.h"
#include "platform/sql/sentencia_repetida.h"
#include "support/base_prueba.h"
#include "support/sesion_observada.h"
#include "support/zona_horaria.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

TEST(FechaHoraBD, ElTextoGuardadoEsLaFechaYHoraLocal)
{
    struct Caso {
        const char* texto;
        QDateTime esperada;
    };
    const Caso casos[] = {
        {"2024-02-29 10:11:12", QDateTime(QDate(2024, 2, 29), QTime(10, 11, 12))},
        {"1999-12-31 23:59:59", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))},
        {"2023-02-29 10:11:12", {}},  // no such day
        {"2024-01-05 24:00:00", {}},
        {"2024-01-05T10:11:12", {}},
        {"2024-1-05 10:11:12", {}},
        {"2024-01-05 10:11:1x", {}},
        {"2024-01-05", {}},
    };
    for (const char* zona : {"UTC", "America/Mexico_City"}) {
        const ZonaHoraria z(zona);
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(zona) + " " + c.texto);
            // The zone of the moment the test runs in, not of the one before.
            const QDateTime esperada = c.esperada.isValid() ? QDateTime(c.esperada.date(), c.esperada.time()) : QDateTime();
            const QDateTime leida = sql::FechaHoraDeTexto(QByteArrayView(c.texto));
            EXPECT_EQ(leida.isValid(), esperada.isValid());
            if (!esperada.isValid()) continue;
            EXPECT_EQ(leida, esperada);
            EXPECT_EQ(leida.timeSpec(), Qt::LocalTime);
            EXPECT_EQ(leida.toMSecsSinceEpoch(), esperada.toMSecsSinceEpoch());
            EXPECT_EQ(sql::FechaHoraDeTexto(QString::fromLatin1(c.texto)), esperada);
            EXPECT_EQ(sql::TextoFechaHora(leida.date(), leida.time()), QString::fromLatin1(c.texto));
        }
    }
    EXPECT_EQ(sql::TextoFechaHora(QDate(2026, 3, 1)), QStringLiteral("2026-03-01 00:00:00"));
    EXPECT_EQ(sql::TextoFechaHora(QDate(999, 3, 1), QTime(1, 2, 3)), QStringLiteral("0999-03-01 01:02:03"));
}

// The value the program had before this path: Qt's driver, and on SQLite the stored date text
// read as a local date and time by Qt's own parser.
QVariant ComoLoDaQt(const QVariant& v, sql::Motor motor)
{
    if (motor != sql::Motor::SQLite || v.typeId() != QMetaType::QString) return v;
    const QString s = v.toString();
    if ((s.size() != 19 && s.size() != 23) || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-') ||
        s[10] != QLatin1Char(' ') || s[13] != QLatin1Char(':'))
        return v;
    const QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dt.isValid() ? QVariant(dt) : v;
}

bool MismoValor(const QVariant& a, const QVariant& b)
{
    if (a.typeId() != b.typeId() || a.isNull() != b.isNull()) return false;
    if (a.typeId() == QMetaType::Double && std::isnan(a.toDouble())) return std::isnan(b.toDouble());
    if (a.typeId() == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime() && a.toDateTime().timeSpec() == b.toDateTime().timeSpec();
    if (a.typeId() == QMetaType::QString) return a.toString() == b.toString() && a.toString().isNull() == b.toString().isNull();
    return a == b;
}

class LecturaRapidaPrueba : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        Ejecuta(QStringLiteral("CREATE TABLE GEN_Lectura (LEC_Clave INT PRIMARY KEY, n NUMERIC(18,4), t VARCHAR(60), "
                               "d DATETIME, e INT, g BIGINT)"));
        const QVariant nulo;
        const QList<QVariantList> filas{
            {1, 1234.5678, QStringLiteral("ÁRBOL ñandú"), QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12)), 7, qlonglong(1) << 40},
            {2, -0.0001, QStringLiteral("2024-03-05 10:11:12"), QDate(2024, 12, 31), -3, -(qlonglong(1) << 40)},
            {3, 0, QStringLiteral(""), nulo, 0, 0},
            {4, nulo, nulo, nulo, nulo, nulo},
            {5, 12, QStringLiteral("2024-02-30 10:11:12"), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), 1, 5},
            {6, 3, QStringLiteral("2024-03-05 10:11:12.345"), QDate(2024, 3, 5), 2, 6},
        };
        for (const QVariantList& f : filas)
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Lectura VALUES (?, ?, ?, ?, ?, ?)"), f), 1);
    }

    // Every statement read through the connection gives what Qt's driver gives for it.
    void ComparaConQt(const QString& consulta, const QVariantList& valores = {})
    {
        SCOPED_TRACE(consulta.toStdString());
        const auto rs = con->Ejecuta(consulta, valores);
        ASSERT_TRUE(rs) << (con->Errors().isEmpty() ? "" : con->Errors().first().descripcion.toStdString());
        QSqlQuery q(con->db());
        q.setForwardOnly(true);
        // The driver's doubles: the connection gives an amount of 15 digits or fewer (every one
        // of these rows) as the double the driver would, and only a longer one as its text.
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        ASSERT_TRUE(q.prepare(sql::AdaptaSQL(consulta, GetParam())));
        for (int i = 0; i < valores.size(); ++i) q.bindValue(i, sql::ValorParaMotor(valores[i]));
        ASSERT_TRUE(q.exec());
        QStringList nombres;
        for (int i = 0; i < q.record().count(); ++i) nombres << q.record().fieldName(i);
        EXPECT_EQ(rs->Columnas(), nombres);
        int fila = 0;
        for (; q.next(); ++fila, rs->MoveNext()) {
            ASSERT_FALSE(rs->EOF_()) << "fila " << fila;
            for (int i = 0; i < nombres.size(); ++i) {
                const QVariant esperado = ComoLoDaQt(q.value(i), GetParam());
                const QVariant leido = rs->Campo(i);
                EXPECT_TRUE(MismoValor(leido, esperado))
                    << "fila " << fila << " " << nombres[i].toStdString() << ": " << leido.typeName() << " "
                    << leido.toString().toStdString() << " / " << esperado.typeName() << " "
                    << esperado.toString().toStdString();
            }
        }
        EXPECT_TRUE(rs->EOF_());
        EXPECT_EQ(rs->RecordCount(), fila);
    }
};

TEST_P(LecturaRapidaPrueba, LosValoresSonLosDelControladorDeQt)
{
    for (const char* zona : {"UTC", "America/Mexico_City"}) {
        const ZonaHoraria z(zona);
        SCOPED_TRACE(zona);
        ComparaConQt(QStringLiteral("SELECT * FROM GEN_Lectura ORDER BY LEC_Clave"));
        ComparaConQt(QStringLiteral("SELECT \"t\", n * 2 AS doble, COUNT(*) AS cuantos, MAX(d) AS ultima FROM GEN_Lectura "
                                    "WHERE d BETWEEN ? AND ? OR t = ? GROUP BY t, n ORDER BY t"),
                     {QDate(2024, 1, 1), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)), QStringLiteral("ÁRBOL ñandú  ")});
        ComparaConQt(QStringLiteral("SELECT LEC_Clave FROM GEN_Lectura WHERE LEC_Clave > ? ORDER BY 1"), {100});
        if (!EsPostgres()) continue;
        ComparaConQt(QStringLiteral(
            "SELECT CAST('2024-03-05 10:11:12' AS TIMESTAMP(0)) AS a, CAST('2024-03-05 10:11:12.5' AS TIMESTAMP) AS b, "
            "CAST('2024-03-05 10:11:12.5+05:30' AS TIMESTAMPTZ) AS c, CAST('infinity' AS TIMESTAMP) AS d, "
            "CAST('0099-03-05 10:11:12' AS TIMESTAMP) AS e, CAST('2024-01-02' AS DATE) AS f, CAST('10:00:01' AS TIME) AS g, "
            "CAST(5 AS BIGINT) AS h, CAST(-5 AS BIGINT) AS i, CAST(2 AS SMALLINT) AS j, true AS k, "
            "CAST(1.25 AS REAL) AS l, CAST('NaN' AS NUMERIC) AS m, CAST('x' AS CHAR(3)) AS n, CAST('abc' AS BYTEA) AS o, "
            "CAST(7 AS OID) AS p, CAST('{}' AS JSON) AS q, CAST(NULL AS TIMESTAMP) AS r, CAST(NULL AS NUMERIC) AS s, "
            "CAST(NULL AS BOOLEAN) AS t, CAST(NULL AS BIGINT) AS u, CAST(NULL AS DATE) AS v, ? AS w, ? AS x"),
                     {QStringLiteral("a'b?"), 3});
    }
}

// A large read (a report's, converted in parts at once on the server) whose values repeat down
// their columns, with Nulls between equal values and across the parts' bounds, gives every value
// as Qt's driver gives it.
TEST_P(LecturaRapidaPrueba, UnaLecturaGrandeConValoresRepetidosEsLaDelControladorDeQt)
{
    ComparaConQt(QStringLiteral(
        "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 45001) "
        "SELECT i, CAST(i / 7 AS NUMERIC(18,4)) / 4 AS n, CASE WHEN i % 3 = 0 THEN NULL ELSE 'T' || (i / 5) END AS t, "
        "CASE WHEN i % 11 = 0 THEN NULL ELSE 'ÁRBOL' END AS u, CASE WHEN i % 4 = 1 THEN NULL ELSE i / 9 END AS e "
        "FROM s ORDER BY i"));
}

// A read's fields taken in any order (backward, by jumps, a field twice, by name in another case,
// from a second thread at the same time) give the values of the rows converted whole, for every
// kind of column, with values that repeat near and far down their columns, Nulls and empty texts
// among them; a closed recordset gives nothing.
TEST_P(LecturaRapidaPrueba, LosCamposLeidosEnCualquierOrdenSonLosDeLasFilasEnteras)
{
    QString columnas = QStringLiteral(
        "i, i % 7 AS e, CAST(i % 5 AS NUMERIC(18,4)) / 4 AS n, CASE WHEN i % 4 = 0 THEN NULL WHEN i % 4 = 1 THEN '' "
        "ELSE 'ÁRBOL ' || (i % 9) END AS t, CASE WHEN i % 3 = 0 THEN NULL ELSE 'PROVEEDOR DE MATERIALES ' || (i % 50) END AS p");
    if (EsPostgres())
        columnas += QStringLiteral(
            ", CAST(i % 4 AS BIGINT) - 2 AS g, CAST(i % 3 AS SMALLINT) AS s, (i % 3 = 0) AS b, CAST(i AS REAL) / 8 AS r, "
            "CAST(i AS DOUBLE PRECISION) / 3 AS d, CAST(12345678901234.5678 + i % 3 AS NUMERIC(18,4)) AS l, "
            "CAST('NaN' AS NUMERIC) AS nn, CAST(DATE '2024-01-01' + i % 11 AS TIMESTAMP(0)) AS f, "
            "CAST(DATE '2024-01-01' + i % 13 AS DATE) AS fd, CAST('2024-03-05 10:11:12.5' AS TIMESTAMP) + i % 2 * INTERVAL '1 day' AS fs, "
            "CAST('2024-03-05 10:11:12+05:30' AS TIMESTAMPTZ) AS fz, CAST('10:00:01' AS TIME) AS h, "
            "CAST('x' || i % 6 AS BYTEA) AS y, CAST('a' || i % 2 AS CHAR(4)) AS c, CASE WHEN i % 5 = 0 THEN NULL ELSE i % 5 END AS en");
    const QString consulta = QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 700) "
                                            "SELECT ") + columnas + QStringLiteral(" FROM s ORDER BY i");
    for (const char* zona : {"UTC", "America/Mexico_City"}) {
        const ZonaHoraria z(zona);
        SCOPED_TRACE(zona);
        const auto rs = con->Ejecuta(consulta);
        ASSERT_TRUE(rs) << (con->Errors().isEmpty() ? "" : con->Errors().first().descripcion.toStdString());
        const int filas = rs->RecordCount(), n = int(rs->Columnas().size());
        ASSERT_EQ(filas, 700);
        std::vector<QVariantList> leidas(static_cast<size_t>(filas), QVariantList(n));
        // Backward, each field twice and the second time by its name in capitals.
        for (rs->MoveLast(); !rs->BOF(); rs->MovePrevious())
            for (int i = n - 1; i >= 0; --i) {
                leidas[size_t(rs->AbsolutePosition())][i] = rs->Campo(i);
                EXPECT_TRUE(MismoValor(rs->Campo(rs->Columnas()[i].toUpper()), rs->Campo(i)));
            }
        // By jumps across the whole read, compared with what was read backward; meanwhile a copy
        // of it is walked forward on another thread.
        std::vector<QVariantList> delOtroHilo(static_cast<size_t>(filas));
        sql::Recordset copia = *rs;
        std::thread otro([&] {
            for (copia.MoveFirst(); !copia.EOF_(); copia.MoveNext())
                for (int i = 0; i < n; ++i)
                    delOtroHilo[size_t(copia.AbsolutePosition())] << copia.LeeCampo(i, [](const QVariant& v) { return v; });
        });
        for (int k = 0; k < filas; ++k) {
            const int fila = int((qint64(k) * 389) % filas);
            rs->Move(fila);
            for (int i = 0; i < n; ++i) {
                const QVariant v = rs->Campo(i);
                EXPECT_TRUE(MismoValor(v, leidas[size_t(fila)][i])) << "fila " << fila << " " << rs->Columnas()[i].toStdString();
                // Taken in place, the field is the same value, and so is its copy after it.
                EXPECT_TRUE(rs->LeeCampo(i, [&](const QVariant& enLugar) { return MismoValor(enLugar, v); }))
                    << "fila " << fila << " " << rs->Columnas()[i].toStdString();
            }
        }
        otro.join();
        // The rows converted whole give the same values, and the fields read after them too.
        const std::vector<QVariantList>& enteras = rs->Filas();
        ASSERT_EQ(enteras.size(), size_t(filas));
        rs->MoveFirst();
        for (int f = 0; f < filas; ++f, rs->MoveNext())
            for (int i = 0; i < n; ++i) {
                const std::string donde = "fila " + std::to_string(f) + " " + rs->Columnas()[i].toStdString();
                EXPECT_TRUE(MismoValor(leidas[size_t(f)][i], enteras[size_t(f)][i]))
                    << donde << ": " << leidas[size_t(f)][i].toString().toStdString() << " / "
                    << enteras[size_t(f)][i].toString().toStdString();
                EXPECT_TRUE(MismoValor(delOtroHilo[size_t(f)][i], enteras[size_t(f)][i])) << donde;
                EXPECT_TRUE(MismoValor(rs->Campo(i), enteras[size_t(f)][i])) << donde;
            }
        EXPECT_TRUE(rs->EOF_());
        // A Null is never taken for an empty text, nor the other way round.
        const int t = rs->IndiceColumna(QStringLiteral("t"));
        EXPECT_TRUE(leidas[3][t].isNull());
        EXPECT_FALSE(leidas[4][t].isNull());
        EXPECT_EQ(leidas[4][t].toString(), QString());
        EXPECT_TRUE(leidas[7][t].isNull());
        rs->Close();
        EXPECT_TRUE(rs->EOF_());
        EXPECT_EQ(rs->RecordCount(), 0);
        EXPECT_FALSE(rs->Campo(0).isValid());
        EXPECT_FALSE(rs->LeeCampo(0, [](const QVariant& v) { return v.isValid(); }));
    }
}

// Each field of a read on the server is its own value, of its column's kind, when values come
// back to a column after others, as its last one or from far up, with Nulls and empty texts
// between them: in a large read (which keeps each column's recent values) and in a small one.
TEST_P(LecturaRapidaPrueba, CadaCampoEsSuValorAunqueVuelvaTrasOtros)
{
    if (!EsPostgres()) GTEST_SKIP() << "solo PostgreSQL";
    struct Caso {
        const char* expresion;
        QVariant esperado;
    };
    const QVariant nuloTexto(QMetaType::fromType<QString>()), nuloNumero(QMetaType::fromType<double>()),
        nuloFecha(QMetaType::fromType<QDateTime>()), nuloEntero(QMetaType::fromType<int>());
    // By column: its cases, all of the column's type.
    const std::vector<std::vector<Caso>> columnas{
        {{"CAST(NULL AS VARCHAR(30))", nuloTexto},
         {"CAST('' AS VARCHAR(30))", QString(QLatin1String(""))},
         {"CAST(' ' AS VARCHAR(30))", QStringLiteral(" ")},
         {"CAST('ÁRBOL ñandú' AS VARCHAR(30))", QStringLiteral("ÁRBOL ñandú")},
         {"CAST('PROVEEDOR DE MATERIALES 1' AS VARCHAR(30))", QStringLiteral("PROVEEDOR DE MATERIALES 1")},
         {"CAST('PROVEEDOR DE MATERIALES 2' AS VARCHAR(30))", QStringLiteral("PROVEEDOR DE MATERIALES 2")}},
        {{"CAST(NULL AS NUMERIC(18,4))", nuloNumero},
         {"CAST(0 AS NUMERIC(18,4))", 0.0},
         {"CAST(-12.5 AS NUMERIC(18,4))", -12.5},
         {"CAST(-0.0001 AS NUMERIC(18,4))", -0.0001},
         {"CAST(12345678901234.5678 AS NUMERIC(18,4))", QStringLiteral("12345678901234.5678")},
         {"CAST(-99999999999999.9999 AS NUMERIC(18,4))", QStringLiteral("-99999999999999.9999")},
         {"CAST(999999999999.999 AS NUMERIC(18,4))", 999999999999.999}},
        {{"CAST(NULL AS TIMESTAMP(0))", nuloFecha},
         {"CAST('2024-02-29 10:11:12' AS TIMESTAMP(0))", QDateTime(QDate(2024, 2, 29), QTime(10, 11, 12))},
         {"CAST('2024-02-29 10:11:13' AS TIMESTAMP(0))", QDateTime(QDate(2024, 2, 29), QTime(10, 11, 13))},
         {"CAST('1999-12-31 23:59:59' AS TIMESTAMP(0))", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))}},
        {{"CAST(NULL AS INT)", nuloEntero}, {"CAST(0 AS INT)", 0}, {"CAST(-7 AS INT)", -7}, {"CAST(2147483647 AS INT)", 2147483647}},
    };
    // Row i takes case (i * 7 + i / 5) % n of each column: runs, returns and jumps.
    QString sql = QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < 599) SELECT i");
    for (size_t c = 0; c < columnas.size(); ++c) {
        sql += QStringLiteral(", CASE (i * 7 + i / 5) % %1").arg(columnas[c].size());
        for (size_t k = 0; k < columnas[c].size(); ++k)
            sql += QStringLiteral(" WHEN %1 THEN %2").arg(k).arg(QString::fromUtf8(columnas[c][k].expresion));
        sql += QStringLiteral(" END AS c%1").arg(c);
    }
    sql += QStringLiteral(" FROM s WHERE i < ? ORDER BY i");
    for (const char* zona : {"UTC", "America/Mexico_City"}) {
        const ZonaHoraria z(zona);
        for (const int filas : {600, 12}) {
            SCOPED_TRACE(std::string(zona) + " " + std::to_string(filas));
            const auto rs = con->Ejecuta(sql, {filas});
            ASSERT_TRUE(rs) << (con->Errors().isEmpty() ? "" : con->Errors().first().descripcion.toStdString());
            ASSERT_EQ(rs->RecordCount(), filas);
            for (int f = 0; !rs->EOF_(); rs->MoveNext(), ++f)
                for (size_t c = 0; c < columnas.size(); ++c) {
                    const Caso& caso = columnas[c][size_t((f * 7 + f / 5) % int(columnas[c].size()))];
                    // Taken in place and as a copy, the one after the other: the same value.
                    const bool enLugar = (f + int(c)) % 2 == 0;
                    const QVariant leido = enLugar ? rs->LeeCampo(int(c) + 1, [](const QVariant& v) { return v; })
                                                   : rs->Campo(int(c) + 1);
                    EXPECT_TRUE(MismoValor(leido, caso.esperado))
                        << "fila " << f << " " << caso.expresion << (enLugar ? " (en su lugar)" : "") << ": "
                        << leido.typeName() << " " << leido.toString().toStdString();
                    EXPECT_TRUE(rs->LeeCampo(int(c) + 1, [&](const QVariant& v) { return MismoValor(v, leido); }));
                }
        }
    }
}

// Rows walked one by one give each value as the engine's driver gives it (on SQLite the stored
// text of a date, a Null without a kind), also where the statement takes the driver's path.
TEST_P(LecturaRapidaPrueba, LasFilasRecorridasSonLasDelControladorDeQt)
{
    const QString todas = QStringLiteral("SELECT * FROM GEN_Lectura WHERE LEC_Clave >= ? ORDER BY LEC_Clave");
    const QString tipos = QStringLiteral(
        "SELECT CAST('2024-03-05 10:11:12' AS TIMESTAMP(0)) AS a, CAST('2024-03-05 10:11:12.5+05:30' AS TIMESTAMPTZ) AS b, "
        "CAST('2024-01-02' AS DATE) AS c, CAST(-5 AS BIGINT) AS d, true AS e, CAST('NaN' AS NUMERIC) AS f, "
        "CAST('abc' AS BYTEA) AS g, CAST(NULL AS TIMESTAMP) AS h, ? AS i");
    struct Caso {
        QString consulta;
        QVariantList valores;
    };
    QList<Caso> casos{{todas, {1}}, {todas, {1.5}}, {todas, {100}}};
    if (EsPostgres()) casos.append({tipos, {QStringLiteral("a'b?")}});
    for (const char* zona : {"UTC", "America/Mexico_City"}) {
        const ZonaHoraria z(zona);
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(zona) + " " + c.consulta.toStdString() + " " + c.valores[0].toString().toStdString());
            QSqlQuery q(con->db());
            q.setForwardOnly(true);
            q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
            ASSERT_TRUE(q.prepare(sql::AdaptaSQL(c.consulta, GetParam())));
            for (int i = 0; i < c.valores.size(); ++i) q.bindValue(i, sql::ValorParaMotor(c.valores[i]));
            ASSERT_TRUE(q.exec());
            QList<QVariantList> esperadas;
            QStringList nombres;
            for (int i = 0; i < q.record().count(); ++i) nombres << q.record().fieldName(i);
            while (q.next()) {
                QVariantList f;
                for (int i = 0; i < nombres.size(); ++i) f << q.value(i);
                esperadas << f;
            }
            q.finish();
            QList<QVariantList> leidas;
            ASSERT_TRUE(sql::RecorreFilas(*con, c.consulta, c.valores, [&](const QStringList& n, const QVariantList& f) {
                EXPECT_EQ(n, nombres);
                leidas << f;
            }));
            ASSERT_EQ(leidas.size(), esperadas.size());
            for (qsizetype k = 0; k < leidas.size(); ++k)
                for (int i = 0; i < nombres.size(); ++i) {
                    const QVariant& leido = leidas[k][i];
                    const QVariant& esperado = esperadas[k][i];
                    if (!EsPostgres() && esperado.isNull()) {
                        EXPECT_TRUE(leido.isNull()) << nombres[i].toStdString();
                        continue;
                    }
                    EXPECT_TRUE(MismoValor(leido, esperado))
                        << "fila " << k << " " << nombres[i].toStdString() << ": " << leido.typeName() << " "
                        << leido.toString().toStdString() << " / " << esperado.typeName() << " "
                        << esperado.toString().toStdString();
                }
        }
    }
}

// On PostgreSQL a read goes on the client library once the driver's statements before it have
// ended (a change, a read taken to its end, inside a transaction too), and through the driver
// only while a read of the driver still has rows to give; the rows are the same either way.
TEST_P(LecturaRapidaPrueba, EnElServidorLaLecturaTomaLaBibliotecaCuandoLaSesionEstaLibre)
{
    if (!EsPostgres()) GTEST_SKIP() << "solo PostgreSQL";
    const SesionObservada sesion(*base, *con);
    const QString consulta = QStringLiteral("SELECT * FROM GEN_Lectura WHERE LEC_Clave >= ? ORDER BY LEC_Clave");
    QList<QVariantList> esperadas;
    {
        QSqlQuery q(con->db());
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        ASSERT_TRUE(q.prepare(sql::AdaptaSQL(consulta, GetParam())));
        q.bindValue(0, 1);
        ASSERT_TRUE(q.exec());
        while (q.next()) {
            QVariantList f;
            for (int i = 0; i < q.record().count(); ++i) f << q.value(i);
            esperadas << f;
        }
    }
    ASSERT_EQ(esperadas.size(), 6);
    struct Caso {
        const char* antes;
        bool biblioteca;
    };
    const Caso casos[] = {{"un cambio", true}, {"una lectura leída entera", true}, {"un cambio en una transacción", true},
                          {"una lectura a medias", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.antes);
        std::optional<QSqlQuery> previa;
        const std::string antes = c.antes;
        if (antes == "un cambio en una transacción") {
            ASSERT_TRUE(con->BeginTrans());
        }
        if (antes.find("cambio") != std::string::npos)
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE GEN_Lectura SET e = e WHERE LEC_Clave = ?"), {1}), 1);
        else {
            previa.emplace(con->db());
            previa->setForwardOnly(true);
            ASSERT_TRUE(previa->exec(QStringLiteral("SELECT LEC_Clave FROM GEN_Lectura ORDER BY 1")));
            ASSERT_TRUE(previa->next());
            if (c.biblioteca)
                while (previa->next()) {}
        }
        QList<QVariantList> leidas;
        ASSERT_TRUE(sql::RecorreFilas(*con, consulta, {1}, [&](const QStringList&, const QVariantList& f) { leidas << f; }));
        EXPECT_EQ(sesion.PorLaBiblioteca(), c.biblioteca) << sesion.Ultima().toStdString();
        ASSERT_EQ(leidas.size(), esperadas.size());
        for (qsizetype k = 0; k < leidas.size(); ++k)
            for (qsizetype i = 0; i < leidas[k].size(); ++i)
                EXPECT_TRUE(MismoValor(leidas[k][i], esperadas[k][i])) << "fila " << k << " columna " << i;
        if (c.biblioteca) {
            // The rows a window reads through the connection take the same way.
            const auto rs = con->Ejecuta(consulta, {1});
            ASSERT_TRUE(rs);
            EXPECT_TRUE(sesion.PorLaBiblioteca()) << sesion.Ultima().toStdString();
        }
        if (con->EnTransaccion()) {
            ASSERT_TRUE(con->RollbackTrans());
        }
    }
}

// A walk that fails part way reports the engine's error, and the connection reads on after it.
TEST_P(LecturaRapidaPrueba, UnRecorridoQueFallaDejaLaConexionLista)
{
    const QString falla = EsPostgres() ? QStringLiteral("SELECT LEC_Clave, 1 / (LEC_Clave - 3) FROM GEN_Lectura WHERE LEC_Clave > ? ORDER BY 1")
                                       : QStringLiteral("SELECT LEC_Clave, abs(-9223372036854775807 - 1 + (LEC_Clave - 3)) FROM GEN_Lectura "
                                                        "WHERE LEC_Clave > ? ORDER BY 1");
    QList<int> vistas;
    EXPECT_FALSE(sql::RecorreFilas(*con, falla, {0}, [&](const QStringList&, const QVariantList& f) { vistas << f[0].toInt(); }));
    ASSERT_FALSE(con->Errors().isEmpty());
    EXPECT_FALSE(con->Errors().first().descripcion.isEmpty());
    EXPECT_FALSE(vistas.contains(3));
    EXPECT_FALSE(sql::RecorreFilas(*con, QStringLiteral("SELECT nada FROM GEN_Lectura"), {}, [](const QStringList&, const QVariantList&) {}));
    vistas.clear();
    con->LimpiaErrores();
    EXPECT_TRUE(sql::RecorreFilas(*con, QStringLiteral("SELECT LEC_Clave FROM GEN_Lectura WHERE LEC_Clave < ? ORDER BY 1"), {3},
                                  [&](const QStringList&, const QVariantList& f) { vistas << f[0].toInt(); }));
    EXPECT_EQ(vistas, (QList<int>{1, 2}));
    const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Lectura WHERE LEC_Clave > ?"), {0});
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(0).toInt(), 6);
}

// A read that fails after another failure reports its own error first, as any statement does,
// on every path a read takes (the engine's handle, the client library, Qt's driver).
TEST_P(LecturaRapidaPrueba, UnRecorridoQueFallaTrasOtroFalloDaSuPropioError)
{
    const auto nada = [](const QStringList&, const QVariantList&) {};
    const QString inexistente = QStringLiteral("SELECT nada FROM GEN_Lectura WHERE LEC_Clave = ?");
    const std::vector<std::pair<const char*, std::function<bool()>>> lecturas{
        {"RecorreFilas", [&] { return sql::RecorreFilas(*con, inexistente, {1}, nada); }},
        {"RecorreFilasExactas", [&] { return sql::RecorreFilasExactas(*con, inexistente, {1}, nada); }},
    };
    for (const auto& [nombre, lee] : lecturas) {
        SCOPED_TRACE(nombre);
        EXPECT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Lectura (LEC_Clave) VALUES (?)"), {1}), -1);
        ASSERT_FALSE(con->Errors().isEmpty());
        ASSERT_NE(con->Errors().first().nativo, sql::nativo::kColumnaInexistente);
        EXPECT_FALSE(lee());
        ASSERT_EQ(con->Errors().size(), 1);
        EXPECT_EQ(con->Errors().first().nativo, sql::nativo::kColumnaInexistente);
    }
}

// A statement that fails while its rows are read reports the engine's error, and inside a
// transaction condemns it, as any other failed statement.
TEST_P(LecturaRapidaPrueba, UnaLecturaQueFallaCondenaLaTransaccion)
{
    const QString falla = EsPostgres() ? QStringLiteral("SELECT 1 / (e - e) FROM GEN_Lectura WHERE LEC_Clave = ?")
                                       : QStringLiteral("SELECT abs(-9223372036854775807 - 1 - (e - e)) FROM GEN_Lectura WHERE LEC_Clave = ?");
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Lectura WHERE LEC_Clave = ?"), {6}), 1);
    EXPECT_FALSE(con->Ejecuta(falla, {1}));
    ASSERT_FALSE(con->Errors().isEmpty());
    EXPECT_FALSE(con->Errors().first().descripcion.isEmpty());
    EXPECT_FALSE(con->CommitTrans());
    const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Lectura WHERE LEC_Clave = ?"), {6});
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(0).toInt(), 1);
    // A column that does not exist is the native error the program tests.
    EXPECT_FALSE(con->Ejecuta(QStringLiteral("SELECT nada FROM GEN_Lectura WHERE LEC_Clave = ?"), {1}));
    ASSERT_FALSE(con->Errors().isEmpty());
    EXPECT_EQ(con->Errors().first().nativo, sql::nativo::kColumnaInexistente);
}

// Rows walked one by one that fail report the error as any other read does (the native code the
// program tests) and, inside a transaction, condemn it: nothing of it is committed.
TEST_P(LecturaRapidaPrueba, UnRecorridoQueFallaCondenaLaTransaccion)
{
    const QString enMarcha = EsPostgres() ? QStringLiteral("SELECT 1 / (e - e) FROM GEN_Lectura WHERE LEC_Clave = ?")
                                          : QStringLiteral("SELECT abs(-9223372036854775807 - 1 - (e - e)) FROM GEN_Lectura WHERE LEC_Clave = ?");
    const struct {
        QString consulta;
        long nativo;  // 0: any
    } casos[] = {{enMarcha, 0}, {QStringLiteral("SELECT nada FROM GEN_Lectura WHERE LEC_Clave = ?"), sql::nativo::kColumnaInexistente}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.consulta.toStdString());
        ASSERT_TRUE(con->BeginTrans());
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Lectura WHERE LEC_Clave = ?"), {6}), 1);
        EXPECT_FALSE(sql::RecorreFilas(*con, c.consulta, {1}, [](const QStringList&, const QVariantList&) {}));
        ASSERT_FALSE(con->Errors().isEmpty());
        EXPECT_FALSE(con->Errors().first().descripcion.isEmpty());
        if (c.nativo) {
            EXPECT_EQ(con->Errors().first().nativo, c.nativo);
        }
        EXPECT_FALSE(con->CommitTrans());
        const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Lectura WHERE LEC_Clave = ?"), {6});
        ASSERT_TRUE(rs && !rs->EOF_());
        EXPECT_EQ(rs->Campo(0).toInt(), 1);
    }
}

// A statement that begins with WITH may write rather than read: it runs once, whether or not it
// gives back rows, and a write without rows answers as any other write does.
TEST_P(LecturaRapidaPrueba, UnWithQueEscribeCorreUnaSolaVez)
{
    const auto cuenta = [&] {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_Lectura WHERE LEC_Clave >= ?"), {900});
        return rs && !rs->EOF_() ? rs->Campo(0).toInt() : -1;
    };
    const int antes = cuenta();
    ASSERT_TRUE(con->BeginTrans());
    const auto rs = con->Ejecuta(QStringLiteral("WITH s(i) AS (SELECT 900) INSERT INTO GEN_Lectura (LEC_Clave) SELECT i FROM s"));
    ASSERT_TRUE(rs) << (con->Errors().isEmpty() ? QString() : con->Errors().first().descripcion).toStdString();
    ASSERT_TRUE(con->CommitTrans());
    EXPECT_TRUE(rs->EOF_());
    EXPECT_EQ(cuenta(), antes + 1);
    if (EsPostgres()) {
        // With rows given back, the rows are the answer, and the write happened once as well.
        const auto devueltas = con->Ejecuta(
            QStringLiteral("WITH s(i) AS (SELECT 901) INSERT INTO GEN_Lectura (LEC_Clave) SELECT i FROM s RETURNING LEC_Clave"));
        ASSERT_TRUE(devueltas && !devueltas->EOF_());
        EXPECT_EQ(devueltas->Campo(0).toInt(), 901);
        EXPECT_EQ(cuenta(), antes + 2);
    }
}

// A statement read again after another workstation changed the table's columns gives the
// columns it has now (both engines keep a repeated read prepared: SQLite with the names of its
// columns, the server with the type of its result).
TEST_P(LecturaRapidaPrueba, OtraEstacionCambiaLasColumnasEntreDosLecturas)
{
    const QString consulta = QStringLiteral("SELECT * FROM GEN_Lectura WHERE LEC_Clave = ?");
    auto rs = con->Ejecuta(consulta, {1});
    rs = con->Ejecuta(consulta, {1});
    ASSERT_TRUE(rs);
    EXPECT_FALSE(rs->TieneColumna(QStringLiteral("Nueva")));
    const sql::ConexionRef otra = base->Abre();
    ASSERT_TRUE(otra);
    ASSERT_TRUE(otra->Ejecuta(QStringLiteral("ALTER TABLE GEN_Lectura ADD Nueva INT")));
    ASSERT_EQ(otra->EjecutaCambio(QStringLiteral("UPDATE GEN_Lectura SET Nueva = ? WHERE LEC_Clave = ?"), {9, 1}), 1);
    otra->Cierra();
    rs = con->Ejecuta(consulta, {1});
    ASSERT_TRUE(rs && !rs->EOF_()) << (con->Errors().isEmpty() ? "" : con->Errors().first().descripcion.toStdString());
    EXPECT_EQ(rs->Campo(QStringLiteral("Nueva")).toInt(), 9);
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(LecturaRapidaPrueba);
