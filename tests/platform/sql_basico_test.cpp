#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlQuery>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/sql/conexion.h"
#include "platform/sql/errores.h"
#include "platform/sql/listas_claves.h"
#include "platform/sql/lote_filas.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

class ConexionBasica : public PruebaConMotor {};

TEST_P(ConexionBasica, GuardaYLeeValoresPorNombreSinImportarMayusculas)
{
    Ejecuta(QStringLiteral("CREATE TABLE GEN_Prueba (PRU_Clave INT PRIMARY KEY, PRU_Nombre VARCHAR(40), "
                           "PRU_Importe NUMERIC(18,4), PRU_Fecha DATETIME)"));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Prueba VALUES (?, ?, ?, ?)"),
                             {1, QStringLiteral("Clave con blancos   "), 12.5, QDate(2026, 2, 28)}));
    auto rs = con->Ejecuta(QStringLiteral("SELECT * FROM GEN_Prueba WHERE PRU_Nombre = ?"),
                           {QStringLiteral("Clave con blancos")});
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Campo(QStringLiteral("pru_clave")).toInt(), 1);
    EXPECT_DOUBLE_EQ(rs->Campo(QStringLiteral("PRU_IMPORTE")).toDouble(), 12.5);
    EXPECT_EQ(rs->Campo(QStringLiteral("PRU_Fecha")).toDateTime(), QDateTime(QDate(2026, 2, 28), QTime(0, 0)));
}

PROVEXA_INSTANCIA_MOTORES(ConexionBasica);

// Rows written many at a time keep what a single write keeps: a null text or an invalid date is
// stored as Null (on PostgreSQL the rows travel as arrays, where an empty text is not a date).
class LoteFilasPrueba : public PruebaConMotor {};

TEST_P(LoteFilasPrueba, UnTextoNuloYUnaFechaInvalidaSeGuardanComoNulo)
{
    Ejecuta(QStringLiteral("CREATE TABLE GEN_PruebaLote (PRU_Clave INT PRIMARY KEY, PRU_Nombre VARCHAR(40), "
                           "PRU_Fecha DATETIME, PRU_Otra DATETIME)"));
    using T = TipoValor;
    LoteFilas lote(*con, QStringLiteral("INSERT INTO GEN_PruebaLote (PRU_Clave, PRU_Nombre, PRU_Fecha, PRU_Otra) VALUES "),
                   {T::Entero, T::Texto, T::Fecha, T::Fecha});
    ASSERT_TRUE(lote.Agrega({1, QString(), QString(), QDate()}));
    ASSERT_TRUE(lote.Agrega({2, QStringLiteral("B \"2\""), QDate(2026, 3, 1), QDateTime()}));
    ASSERT_TRUE(lote.Termina());
    auto rs = con->Ejecuta(QStringLiteral("SELECT PRU_Clave, PRU_Nombre, PRU_Fecha, PRU_Otra FROM GEN_PruebaLote "
                                          "ORDER BY PRU_Clave"));
    ASSERT_TRUE(rs);
    QStringList filas;
    for (; !rs->EOF_(); rs->MoveNext()) {
        QStringList f;
        for (int c = 0; c < 4; ++c)
            f << (rs->Campo(c).isNull() ? QStringLiteral("NULL") : rs->Campo(c).toString().left(10));
        filas << f.join(QLatin1Char('|'));
    }
    EXPECT_EQ(filas, (QStringList{QStringLiteral("1|NULL|NULL|NULL"), QStringLiteral("2|B \"2\"|2026-03-01|NULL")}));
}

// Texts arrive right-trimmed and whole whatever they hold (quotes, backslashes, nothing), and
// whole numbers as given, into number and text columns alike.
TEST_P(LoteFilasPrueba, TextosYEnterosLleganComoSeDieron)
{
    Ejecuta(QStringLiteral("CREATE TABLE GEN_PruebaLote (PRU_Clave INT PRIMARY KEY, PRU_Nombre VARCHAR(40), PRU_Numero INT)"));
    using T = TipoValor;
    LoteFilas lote(*con, QStringLiteral("INSERT INTO GEN_PruebaLote (PRU_Clave, PRU_Nombre, PRU_Numero) VALUES "),
                   {T::Entero, T::Texto, T::Entero});
    ASSERT_TRUE(lote.Agrega({1, QStringLiteral("con blancos   "), qlonglong(5)}));
    ASSERT_TRUE(lote.Agrega({2, QStringLiteral("a\\b \"c\""), -7}));
    ASSERT_TRUE(lote.Agrega({3, 42, qlonglong(-8)}));
    ASSERT_TRUE(lote.Agrega({4, QStringLiteral(""), 0}));
    ASSERT_TRUE(lote.Termina());
    auto rs = con->Ejecuta(QStringLiteral("SELECT PRU_Clave, PRU_Nombre, PRU_Numero FROM GEN_PruebaLote ORDER BY PRU_Clave"));
    ASSERT_TRUE(rs);
    QStringList filas;
    for (; !rs->EOF_(); rs->MoveNext())
        filas << QStringList{rs->Campo(0).toString(), rs->Campo(1).toString(), rs->Campo(2).toString()}.join(QLatin1Char('|'));
    EXPECT_EQ(filas, (QStringList{QStringLiteral("1|con blancos|5"), QStringLiteral("2|a\\b \"c\"|-7"),
                                  QStringLiteral("3|42|-8"), QStringLiteral("4||0")}));
}

// An amount given as its ten-thousandths is stored as its text would be, to the last digit and
// at the column's limits, in number and text columns alike; a row given value by value may mix
// such amounts with other values and Nulls.
TEST_P(LoteFilasPrueba, ImportesEnDiezmilesimosLleganComoSuTexto)
{
    Ejecuta(QStringLiteral("CREATE TABLE GEN_PruebaLote (PRU_Clave INT PRIMARY KEY, PRU_Importe NUMERIC(18,4), "
                           "PRU_Texto VARCHAR(30), PRU_Nota VARCHAR(10))"));
    Ejecuta(QStringLiteral("CREATE TABLE GEN_PruebaLoteTexto (PRU_Clave INT PRIMARY KEY, PRU_Importe NUMERIC(18,4))"));
    using T = TipoValor;
    const struct {
        qint64 diezmilesimos;
        const char* texto;
    } casos[] = {{0, "0.0000"},
                 {1, "0.0001"},
                 {-500, "-0.0500"},
                 {1234567, "123.4567"},
                 {10600000, "1060.0000"},
                 {999999999999999999, "99999999999999.9999"},
                 {-999999999999999999, "-99999999999999.9999"}};
    LoteFilas lote(*con, QStringLiteral("INSERT INTO GEN_PruebaLote (PRU_Clave, PRU_Importe, PRU_Texto, PRU_Nota) VALUES "),
                   {T::Entero, T::Decimal, T::Texto, T::Texto});
    LoteFilas comoTexto(*con, QStringLiteral("INSERT INTO GEN_PruebaLoteTexto (PRU_Clave, PRU_Importe) VALUES "),
                        {T::Entero, T::Decimal});
    int clave = 0;
    for (const auto& c : casos) {
        ++clave;
        ASSERT_TRUE(lote.Valor(clave).Decimal(c.diezmilesimos).Decimal(c.diezmilesimos).Valor(QVariant()).FinFila());
        ASSERT_TRUE(comoTexto.Agrega({clave, QString::fromLatin1(c.texto)}));
    }
    ASSERT_TRUE(lote.Termina());
    ASSERT_TRUE(comoTexto.Termina());
    auto rs = con->Ejecuta(QStringLiteral("SELECT a.PRU_Clave, a.PRU_Texto, a.PRU_Nota, b.PRU_Clave FROM GEN_PruebaLote a "
                                          "LEFT JOIN GEN_PruebaLoteTexto b ON b.PRU_Clave = a.PRU_Clave AND "
                                          "b.PRU_Importe = a.PRU_Importe ORDER BY a.PRU_Clave"));
    ASSERT_TRUE(rs);
    clave = 0;
    for (const auto& c : casos) {
        ++clave;
        ASSERT_FALSE(rs->EOF_());
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(rs->Campo(1).toString(), QString::fromLatin1(c.texto));
        EXPECT_TRUE(rs->Campo(2).isNull());
        EXPECT_EQ(rs->Campo(3).toInt(), clave);  // the same amount as its text stored
        rs->MoveNext();
    }
    EXPECT_TRUE(rs->EOF_());
}

// A row that breaks a key, given value by value, fails with the engine's error on the
// connection, and the rows after it are not written.
TEST_P(LoteFilasPrueba, UnaFilaDadaValorPorValorQueFallaDetieneElLote)
{
    Ejecuta(QStringLiteral("CREATE TABLE GEN_PruebaLote (PRU_Clave INT PRIMARY KEY, PRU_Importe NUMERIC(18,4))"));
    using T = TipoValor;
    ASSERT_TRUE(con->BeginTrans());
    bool ok = true;
    {
        LoteFilas lote(*con, QStringLiteral("INSERT INTO GEN_PruebaLote (PRU_Clave, PRU_Importe) VALUES "),
                       {T::Entero, T::Decimal});
        for (const int clave : {1, 2, 2, 3}) ok = lote.Valor(clave).Decimal(clave * 10000).FinFila() && ok;
        ok = lote.Termina() && ok;
        EXPECT_FALSE(lote.Valor(4).Decimal(0).FinFila());
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(sql::Err().Number, 0);
    con->RollbackTrans();
    auto rs = con->Ejecuta(QStringLiteral("SELECT PRU_Clave FROM GEN_PruebaLote"));
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->EOF_());
}

// The rows a statement gives back are the rows a read of the same columns gives: dates as dates,
// Nulls as Nulls, amounts and texts alike.
TEST_P(LoteFilasPrueba, LasFilasDevueltasSonLasDeUnaLectura)
{
    Ejecuta(QStringLiteral("CREATE TABLE GEN_PruebaLote (PRU_Clave INT PRIMARY KEY, PRU_Nombre VARCHAR(40), "
                           "PRU_Fecha DATETIME, PRU_Importe NUMERIC(18,4))"));
    using T = TipoValor;
    const QString columnas = QStringLiteral("PRU_Clave, PRU_Nombre, PRU_Fecha, PRU_Importe");
    LoteFilas lote(*con, QStringLiteral("INSERT INTO GEN_PruebaLote (") + columnas + QStringLiteral(") VALUES "),
                   {T::Entero, T::Texto, T::Fecha, T::Decimal}, QStringLiteral(" RETURNING ") + columnas);
    ASSERT_TRUE(lote.Agrega({1, QStringLiteral("Año ñ"), QDateTime(QDate(2026, 3, 1), QTime(10, 11, 12)), QStringLiteral("12.5")}));
    ASSERT_TRUE(lote.Valor(2).Valor(QString()).Valor(QDate()).Decimal(-1234567).FinFila());
    ASSERT_TRUE(lote.Valor(3).Valor(QStringLiteral("x")).Valor(QDate(2026, 12, 31)).Valor(QVariant()).FinFila());
    ASSERT_TRUE(lote.Termina());
    auto rs = con->Ejecuta(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM GEN_PruebaLote ORDER BY PRU_Clave"));
    ASSERT_TRUE(rs);
    std::vector<QVariantList> devueltas = lote.Devueltas();
    std::sort(devueltas.begin(), devueltas.end(),
              [](const QVariantList& a, const QVariantList& b) { return a[0].toLongLong() < b[0].toLongLong(); });
    ASSERT_EQ(devueltas.size(), size_t(rs->RecordCount()));
    for (const QVariantList& fila : devueltas) {
        ASSERT_FALSE(rs->EOF_());
        for (int c = 0; c < 4; ++c) {
            const QVariant leido = rs->Campo(c);
            SCOPED_TRACE(QStringLiteral("%1/%2: %3 %4").arg(fila[0].toString()).arg(c).arg(QString::fromLatin1(leido.typeName()), leido.toString()).toStdString());
            EXPECT_EQ(fila[c].typeId(), leido.typeId()) << fila[c].typeName();
            EXPECT_EQ(fila[c].isNull(), leido.isNull());
            EXPECT_EQ(fila[c], leido);
        }
        rs->MoveNext();
    }
}

// A keyed update whose row the engine's handle cannot take runs through the connection with each
// value where its marker stands (the set columns come before the key in the text), and a row the
// database refuses fails the update instead of matching nothing.
TEST_P(LoteFilasPrueba, UnaActualizacionPorLaConexionLlevaCadaValorASuLugar)
{
    Ejecuta(QStringLiteral("CREATE TABLE GEN_PruebaLote (PRU_Clave INT PRIMARY KEY, PRU_Importe NUMERIC(18,4), "
                           "PRU_Nombre VARCHAR(20))"));
    Ejecuta(QStringLiteral("INSERT INTO GEN_PruebaLote VALUES (1, 10.5, 'uno'), (2, 20, 'dos')"));
    using T = TipoValor;
    const auto lote = [&] {
        return std::make_unique<LoteFilas>(
            *con, QStringLiteral("UPDATE GEN_PruebaLote SET PRU_Importe = ROUND(GEN_PruebaLote.PRU_Importe + v.column2, 4), "
                                 "PRU_Nombre = v.column3 FROM (VALUES "),
            std::vector<TipoValor>{T::Entero, T::Decimal, T::Texto},
            QStringLiteral(") AS v WHERE GEN_PruebaLote.PRU_Clave = v.column1"));
    };
    const auto fila = [&](int clave) {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT PRU_Importe, PRU_Nombre FROM GEN_PruebaLote WHERE PRU_Clave = ?"), {clave});
        return rs && !rs->EOF_() ? QStringLiteral("%1 %2").arg(rs->Campo(0).toDouble()).arg(rs->Campo(1).toString()) : QString();
    };
    {
        // Row 1 whole; row 2 a value short (its name goes as Null), which the handle does not take.
        auto l = lote();
        ASSERT_TRUE(l->Valor(1).Decimal(12500).Valor(QStringLiteral("UNO")).FinFila());
        ASSERT_TRUE(l->Valor(2).Decimal(-5000).FinFila());
        ASSERT_TRUE(l->Termina());
    }
    EXPECT_EQ(fila(1), QStringLiteral("11.75 UNO"));
    EXPECT_EQ(fila(2), QStringLiteral("19.5 "));
    if (EsPostgres()) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("CREATE FUNCTION falla_lote() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                                "'sin escritura'; END $$ LANGUAGE plpgsql")));
    }
    ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("CREATE TRIGGER falla_lote BEFORE UPDATE ON GEN_PruebaLote FOR EACH "
                                                           "ROW WHEN (OLD.PRU_Clave = 2) EXECUTE FUNCTION falla_lote()")
                                          : QStringLiteral("CREATE TRIGGER falla_lote BEFORE UPDATE ON GEN_PruebaLote WHEN "
                                                           "OLD.PRU_Clave = 2 BEGIN SELECT RAISE(ABORT, 'sin escritura'); END")));
    ASSERT_TRUE(con->BeginTrans());
    bool ok = true;
    {
        auto l = lote();
        for (const int clave : {1, 2}) ok = l->Valor(clave).Decimal(10000).Valor(QStringLiteral("X")).FinFila() && ok;
        ok = l->Termina() && ok;
    }
    EXPECT_FALSE(ok);
    EXPECT_FALSE(con->Errors().isEmpty());
    con->RollbackTrans();
    EXPECT_EQ(fila(1), QStringLiteral("11.75 UNO"));
    EXPECT_EQ(fila(2), QStringLiteral("19.5 "));
}

// Rows given once to a WITH reach every statement that reads it, with their values typed as
// in a VALUES list: on PostgreSQL one statement writes two tables from the same rows.
TEST_P(LoteFilasPrueba, LasFilasDeUnWithLlegan)
{
    Ejecuta(QStringLiteral("CREATE TABLE GEN_PruebaLote (PRU_Clave INT PRIMARY KEY, PRU_Importe NUMERIC(18,4), "
                           "PRU_Nombre VARCHAR(20))"));
    Ejecuta(QStringLiteral("CREATE TABLE GEN_PruebaLoteTexto (PRU_Clave INT PRIMARY KEY, PRU_Importe NUMERIC(18,4))"));
    using T = TipoValor;
    const QString principal = QStringLiteral("INSERT INTO GEN_PruebaLote (PRU_Clave, PRU_Importe, PRU_Nombre) "
                                             "SELECT column1, column2, column3 FROM v WHERE column4 = 1");
    LoteFilas lote(*con, QStringLiteral("WITH v AS (VALUES "), {T::Entero, T::Decimal, T::Texto, T::Entero},
                   EsPostgres() ? QStringLiteral("), otra AS (INSERT INTO GEN_PruebaLoteTexto (PRU_Clave, PRU_Importe) "
                                                 "SELECT column1, column2 FROM v) ") + principal
                                : QStringLiteral(") ") + principal);
    ASSERT_TRUE(lote.Valor(1).Decimal(125000).Valor(QStringLiteral("uno \"1\"")).Valor(1).FinFila());
    ASSERT_TRUE(lote.Valor(2).Decimal(-500).Valor(QVariant()).Valor(0).FinFila());
    ASSERT_TRUE(lote.Valor(3).Decimal(999999999999999999).Valor(QVariant()).Valor(1).FinFila());
    ASSERT_TRUE(lote.Termina());
    const auto lee = [&](const QString& sql) {
        QStringList filas;
        const auto rs = con->Ejecuta(sql);
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList f;
            for (int c = 0; c < int(rs->Columnas().size()); ++c)
                f << (rs->Campo(c).isNull() ? QStringLiteral("NULL") : rs->Campo(c).toString());
            filas << f.join(QLatin1Char('|'));
        }
        return filas;
    };
    // Compared as the text of the amount each row holds.
    EXPECT_EQ(lee(QStringLiteral("SELECT PRU_Clave, PRU_Nombre FROM GEN_PruebaLote WHERE PRU_Importe IN "
                                 "(12.5, 99999999999999.9999) ORDER BY PRU_Clave")),
              (QStringList{QStringLiteral("1|uno \"1\""), QStringLiteral("3|NULL")}));
    if (EsPostgres()) {
        EXPECT_EQ(lee(QStringLiteral("SELECT PRU_Clave, CAST(PRU_Importe AS VARCHAR) FROM GEN_PruebaLoteTexto ORDER BY PRU_Clave")),
                  (QStringList{QStringLiteral("1|12.5000"), QStringLiteral("2|-0.0500"),
                               QStringLiteral("3|99999999999999.9999")}));
    }
}

// On the server a batch of rows is one statement a document: its insert, its upsert over a named
// list of rows and a key list read with it are each prepared once on the session and run by name
// from then on, the rows written every time.
TEST_P(LoteFilasPrueba, CadaDocumentoReusaLasSentenciasPreparadasEnElServidor)
{
    if (!EsPostgres()) GTEST_SKIP() << "solo el servidor prepara por nombre";
    Ejecuta(QStringLiteral("CREATE TABLE GEN_PruebaLote (PRU_Clave INT PRIMARY KEY, PRU_Importe NUMERIC(18,4))"));
    using T = TipoValor;
    const auto preparadas = [this] {
        QSqlQuery q(con->db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT statement FROM pg_prepared_statements WHERE statement LIKE "
                                          "'%unnest%' ORDER BY statement")));
        QStringList r;
        while (q.next()) r << q.value(0).toString();
        return r;
    };
    QStringList primera;
    for (int documento = 0; documento < 4; ++documento) {
        ASSERT_TRUE(con->BeginTrans());
        LoteFilas inserta(*con, QStringLiteral("INSERT INTO GEN_PruebaLote (PRU_Clave, PRU_Importe) VALUES "),
                          {T::Entero, T::Decimal});
        LoteFilas mueve(*con, QStringLiteral("WITH v AS (VALUES "), {T::Entero, T::Decimal},
                        QStringLiteral(") UPDATE GEN_PruebaLote SET PRU_Importe = PRU_Importe + v.column2 FROM v "
                                       "WHERE GEN_PruebaLote.PRU_Clave = v.column1"));
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(inserta.Valor(documento * 10 + i).Decimal(i * 10000).FinFila());
            ASSERT_TRUE(mueve.Valor(documento * 10 + i).Decimal(5000).FinFila());
        }
        ASSERT_TRUE(inserta.Termina());
        ASSERT_TRUE(mueve.Termina());
        QVariantList valores;
        const QString donde = sql::CondicionTuplasEnteras(con->motor(), {QStringLiteral("PRU_Clave"), QStringLiteral("PRU_Clave")},
                                                          std::vector<std::vector<int>>{{documento * 10 + 1, documento * 10 + 1}},
                                                          valores);
        const auto rs = con->Ejecuta(QStringLiteral("SELECT PRU_Importe FROM GEN_PruebaLote WHERE ") + donde, valores);
        ASSERT_TRUE(rs && !rs->EOF_());
        EXPECT_DOUBLE_EQ(rs->Campo(0).toDouble(), 1.5);
        ASSERT_TRUE(con->CommitTrans());
        if (documento == 1) primera = preparadas();
    }
    // Read by name from its second run; the two writes from their first.
    EXPECT_EQ(primera.size(), 3) << primera.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(preparadas(), primera);
    const auto cuenta = con->Ejecuta(QStringLiteral("SELECT COUNT(*), SUM(PRU_Importe) FROM GEN_PruebaLote"));
    ASSERT_TRUE(cuenta);
    EXPECT_EQ(cuenta->Campo(0).toInt(), 12);
    EXPECT_DOUBLE_EQ(cuenta->Campo(1).toDouble(), 30);
}

PROVEXA_INSTANCIA_MOTORES(LoteFilasPrueba);
