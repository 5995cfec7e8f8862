// Reading and writing on SQLite's own handle keeps what Qt's driver keeps, and a stored value
// is judged equal to a value only when the engine itself would judge them so.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <memory>
#include <sqlite3.h>

#include "platform/sql/conexion.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/lectura_directa.h"
#include "platform/sql/sentencia_repetida.h"
#include "platform/sql/sqlite/funciones_sqlite.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class LecturaDirectaPrueba : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        if (EsPostgres()) GTEST_SKIP() << "solo SQLite";
        Ejecuta(QStringLiteral("CREATE TABLE GEN_PruebaDirecta (PRU_Clave INT PRIMARY KEY, n NUMERIC(18,4), "
                               "t VARCHAR(400), d DATETIME, e INT)"));
    }
    // The stored value of a column (kind and literal), as the engine tells it.
    QString Guardado(int clave, const QString& columna)
    {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT typeof(%1) || ':' || quote(%1) FROM GEN_PruebaDirecta "
                                                    "WHERE PRU_Clave = ?")
                                         .arg(columna),
                                     {clave});
        return rs && !rs->EOF_() ? rs->Campo(0).toString() : QStringLiteral("<ninguno>");
    }
};

struct Valor {
    const char* nombre;
    QVariant valor;
};

const std::vector<Valor>& Valores()
{
    static const std::vector<Valor> v{
        {"entero", 7},
        {"entero largo", qlonglong(1) << 40},
        {"real", 12.5},
        {"real entero", 11.0},
        {"texto con blancos", QStringLiteral("abc  ")},
        {"texto nulo", QString()},
        {"texto vacío", QStringLiteral("")},
        {"texto acentuado", QStringLiteral("ñandú ")},
        {"texto largo", QString(300, QLatin1Char('x')) + QStringLiteral("  ")},
        {"texto numérico", QStringLiteral("6")},
        {"entero nulo", QVariant(QMetaType::fromType<int>())},
        {"nulo", QVariant()},
        {"fecha", QDate(2026, 3, 1)},
        {"fecha y hora", QDateTime(QDate(2026, 3, 1), QTime(8, 30))},
        {"lógico", true},
        // What a decoder shows for the stray bytes stored below: not the bytes the engine keeps.
        {"texto de reemplazo", QStringView(u"N\uFFFD 5").toString()},
        {"texto de reemplazo doble", QStringView(u"a\uFFFD\uFFFDb").toString()},
        {"texto con par sustituto", QStringView(u"a\U0001F600").toString()},
        {"texto con sustituto suelto", QStringView(u"a\xD83D").toString()},
    };
    return v;
}

TEST_P(LecturaDirectaPrueba, EscribeComoElControladorDeQt)
{
    for (const QString& columna : {QStringLiteral("n"), QStringLiteral("t"), QStringLiteral("d"), QStringLiteral("e")}) {
        for (const Valor& v : Valores()) {
            SCOPED_TRACE(columna.toStdString() + " " + v.nombre);
            Ejecuta(QStringLiteral("DELETE FROM GEN_PruebaDirecta"));
            sql::SentenciaRepetida directa(*con, QStringLiteral("INSERT INTO GEN_PruebaDirecta (PRU_Clave, %1) VALUES (1, ?)")
                                                     .arg(columna));
            ASSERT_EQ(directa.Ejecuta({v.valor}), 1);
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_PruebaDirecta (PRU_Clave, %1) VALUES (2, ?)")
                                             .arg(columna),
                                         {v.valor}),
                      1);
            EXPECT_EQ(Guardado(1, columna), Guardado(2, columna));
        }
    }
}

// One statement run again and again keeps each value as bound: a text bound after a longer or
// a shorter one is stored whole, not mixed with the one before.
TEST_P(LecturaDirectaPrueba, UnaSentenciaQueSeRepiteGuardaCadaValorComoElControladorDeQt)
{
    for (const QString& columna : {QStringLiteral("t"), QStringLiteral("n")}) {
        Ejecuta(QStringLiteral("DELETE FROM GEN_PruebaDirecta"));
        sql::SentenciaRepetida directa(*con, QStringLiteral("INSERT INTO GEN_PruebaDirecta (PRU_Clave, %1) VALUES (?, ?)")
                                                 .arg(columna));
        const std::vector<Valor>& valores = Valores();
        for (size_t i = 0; i < valores.size(); ++i) ASSERT_EQ(directa.Ejecuta({int(2 * i), valores[i].valor}), 1);
        for (size_t i = 0; i < valores.size(); ++i) {
            SCOPED_TRACE(columna.toStdString() + " " + valores[i].nombre);
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_PruebaDirecta (PRU_Clave, %1) VALUES (?, ?)")
                                             .arg(columna),
                                         {int(2 * i + 1), valores[i].valor}),
                      1);
            EXPECT_EQ(Guardado(int(2 * i), columna), Guardado(int(2 * i + 1), columna));
        }
    }
}

// Values bound by their kind, without a variant, are stored as the driver stores the same value,
// however many times the statement runs: a text after a longer or a shorter one, a null text as
// Null, an empty one as an empty text.
TEST_P(LecturaDirectaPrueba, LosValoresVinculadosPorSuClaseSeGuardanComoElControladorDeQt)
{
    struct Fila {
        const char* nombre;
        qint64 entero;
        double real;
        QString texto;
    };
    const std::vector<Fila> filas{
        {"largo", qint64(1) << 40, 12.5, QString(300, QLatin1Char('x')) + QStringLiteral("  ")},
        {"corto tras largo", -7, -0.0001, QStringLiteral("ab ")},
        {"acentuado", 0, 99999999999999.9844, QStringLiteral("ñandú ")},
        {"nulo", 1, 11.0, QString()},
        {"vacío", 2, 0.5, QStringLiteral("")},
        {"blancos", 3, 1e-4, QStringLiteral("   ")},
        {"tras acentuado", 4, 2.25, QStringLiteral("abc")},
    };
    const QString sql = QStringLiteral("INSERT INTO GEN_PruebaDirecta (PRU_Clave, e, n, t) VALUES (?, ?, ?, ?)");
    sql::SentenciaRepetida directa(*con, sql);
    ASSERT_TRUE(directa.Directa());
    ASSERT_EQ(directa.Posiciones(), 4);
    for (size_t i = 0; i < filas.size(); ++i) {
        const Fila& f = filas[i];
        ASSERT_TRUE(directa.VinculaEntero(1, qint64(2 * i)) && directa.VinculaEntero(2, f.entero) &&
                    directa.VinculaReal(3, f.real) && directa.VinculaTexto(4, f.texto));
        ASSERT_EQ(directa.EjecutaVinculados(), 1) << f.nombre;
        ASSERT_EQ(con->EjecutaCambio(sql, {int(2 * i + 1), f.entero, f.real, f.texto}), 1) << f.nombre;
    }
    for (size_t i = 0; i < filas.size(); ++i)
        for (const QString& columna : {QStringLiteral("e"), QStringLiteral("n"), QStringLiteral("t")}) {
            SCOPED_TRACE(std::string(filas[i].nombre) + " " + columna.toStdString());
            EXPECT_EQ(Guardado(int(2 * i), columna), Guardado(int(2 * i + 1), columna));
        }
    EXPECT_EQ(Guardado(6, QStringLiteral("t")), QStringLiteral("null:NULL"));
    EXPECT_EQ(Guardado(8, QStringLiteral("t")), QStringLiteral("text:''"));
}

// A run refused by the engine answers -1; the caller's run through the connection records why
// and condemns the transaction. A later run that succeeds clears the last error, as every
// statement does, but neither what the transaction lost nor the refusal of its commit.
TEST_P(LecturaDirectaPrueba, UnaSentenciaVinculadaQueFallaCondenaLaTransaccion)
{
    const QString sql = QStringLiteral("INSERT INTO GEN_PruebaDirecta (PRU_Clave, t) VALUES (?, ?)");
    sql::SentenciaRepetida directa(*con, sql);
    ASSERT_TRUE(directa.Directa());
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(directa.VinculaEntero(1, 1) && directa.VinculaTexto(2, QStringLiteral("uno")));
    ASSERT_EQ(directa.EjecutaVinculados(), 1);
    ASSERT_EQ(directa.EjecutaVinculados(), -1);  // the same key again
    EXPECT_EQ(directa.EjecutaPorConexion({1, QStringLiteral("uno")}), -1);
    EXPECT_FALSE(con->Errors().isEmpty());
    ASSERT_TRUE(directa.VinculaEntero(1, 2));
    EXPECT_EQ(directa.EjecutaVinculados(), 1);
    EXPECT_TRUE(con->Errors().isEmpty());
    ASSERT_EQ(con->ErroresTransaccion().size(), 1);
    EXPECT_FALSE(con->CommitTrans());
    const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM GEN_PruebaDirecta"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(0).toInt(), 0);
}

TEST_P(LecturaDirectaPrueba, SoloEsIgualLoQueElMotorTieneIgual)
{
    // Stored values of every kind a column may hold, each against every value bound in it.
    const QStringList guardados{"6", "6.0", "6.5", "'6'", "NULL", "'x'", "'abc'", "'abc '", "''", "'ñandú'",
                                "X'616263'", "'2026-03-01 00:00:00'", "'2026-03-01'", "7", "11", "12.5",
                                // Bytes that are no UTF-8 (written by other tools, as Latin-1).
                                "CAST(X'4EBA2035' AS TEXT)", "CAST(X'61C08062' AS TEXT)", "'a' || CHAR(128512)",
                                "CAST(X'61EDA0BD' AS TEXT)"};
    for (const QString& columna : {QStringLiteral("n"), QStringLiteral("t"), QStringLiteral("d"), QStringLiteral("e")}) {
        for (const QString& guardado : guardados) {
            for (const Valor& v : Valores()) {
                SCOPED_TRACE(columna.toStdString() + " " + guardado.toStdString() + " " + v.nombre);
                Ejecuta(QStringLiteral("DELETE FROM GEN_PruebaDirecta"));
                Ejecuta(QStringLiteral("INSERT INTO GEN_PruebaDirecta (PRU_Clave, %1) VALUES (1, %2)").arg(columna, guardado));
                sql::SentenciaRepetida escribe(*con, QStringLiteral("INSERT INTO GEN_PruebaDirecta (PRU_Clave, %1) "
                                                                    "VALUES (2, ?)")
                                                         .arg(columna));
                ASSERT_EQ(escribe.Ejecuta({v.valor}), 1);
                const auto rs = con->Ejecuta(QStringLiteral("SELECT CASE WHEN a.%1 IS b.%1 THEN 1 ELSE 0 END FROM "
                                                            "GEN_PruebaDirecta a, GEN_PruebaDirecta b WHERE a.PRU_Clave = 1 "
                                                            "AND b.PRU_Clave = 2")
                                                 .arg(columna));
                ASSERT_TRUE(rs && !rs->EOF_());
                const bool verdad = rs->Campo(0).toInt() == 1;

                sql::LecturaDirecta lectura(*con, QStringLiteral("SELECT %1 FROM GEN_PruebaDirecta WHERE PRU_Clave = 1")
                                                      .arg(columna));
                ASSERT_TRUE(lectura.Valida());
                ASSERT_TRUE(lectura.Ejecuta({}));
                ASSERT_TRUE(lectura.Siguiente());
                const bool igual = lectura.Igual(0, v.valor);
                // Never equal when the engine says otherwise. A value the column turns into another
                // kind (a text into a number, a number into a text), or a text the engine converts
                // its own way (a lone surrogate), may be judged different: it is only written again.
                if (igual) {
                    EXPECT_TRUE(verdad);
                }
                const bool texto = v.valor.typeId() == QMetaType::QString;
                const bool numero = v.valor.typeId() == QMetaType::Int || v.valor.typeId() == QMetaType::LongLong ||
                                    v.valor.typeId() == QMetaType::Double || v.valor.typeId() == QMetaType::Bool;
                const bool seConvierte = columna == QLatin1String("t") ? numero && !v.valor.isNull() : texto;
                const bool sustitutoSuelto = std::string_view(v.nombre) == "texto con sustituto suelto";
                if (!seConvierte && !sustitutoSuelto) {
                    EXPECT_EQ(igual, verdad);
                }
            }
        }
    }
}

TEST_P(LecturaDirectaPrueba, LeeLosValoresComoElControladorDeQt)
{
    Ejecuta(QStringLiteral("INSERT INTO GEN_PruebaDirecta VALUES (1, 6.5, 'ñandú', '2026-03-01 00:00:00', NULL), "
                           "(2, 6, '', NULL, 4), "
                           // Texts that are no UTF-8 (Latin-1 from other tools) read as the driver decodes them.
                           "(3, 1, CAST(X'4EBA2035' AS TEXT), CAST(X'E282' || '2026' AS TEXT), 5), "
                           "(4, 2, CAST(X'61C08062' AS TEXT), NULL, CAST(X'BA' AS TEXT))"));
    const QString sql = QStringLiteral("SELECT PRU_Clave, n, t, d, e FROM GEN_PruebaDirecta WHERE PRU_Clave >= ? "
                                       "ORDER BY PRU_Clave");
    sql::LecturaDirecta lectura(*con, sql);
    ASSERT_TRUE(lectura.Valida());
    EXPECT_EQ(lectura.Columnas(), QStringList({"PRU_Clave", "n", "t", "d", "e"}));
    ASSERT_TRUE(lectura.Ejecuta({1}));
    QSqlQuery q(con->db());
    q.setForwardOnly(true);
    ASSERT_TRUE(q.prepare(sql));
    q.bindValue(0, 1);
    ASSERT_TRUE(q.exec());
    QVariantList fila;
    int filas = 0;
    for (; lectura.Siguiente(fila); ++filas) {
        ASSERT_TRUE(q.next());
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(fila[i].isNull(), q.value(i).isNull());
            EXPECT_EQ(fila[i].toString(), q.value(i).toString());
        }
    }
    EXPECT_FALSE(q.next());
    EXPECT_FALSE(lectura.Fallo());
    EXPECT_EQ(filas, 4);
    // A statement that cannot be read is told on the connection.
    sql::LecturaDirecta mala(*con, QStringLiteral("SELECT x FROM GEN_NoExiste"));
    EXPECT_FALSE(mala.Valida());
    EXPECT_FALSE(con->Errors().isEmpty());
}

// How many statements of this text are prepared on the connection's handle now.
int PreparadasCon(sql::Conexion& con, const QString& sql)
{
    sqlite3* h = sql::ManejadorSQLite(con.db());
    const QByteArray texto = sql::AdaptaSQL(sql, sql::Motor::SQLite).toUtf8();
    int n = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st))
        if (texto == sqlite3_sql(st)) ++n;
    return n;
}

TEST_P(LecturaDirectaPrueba, UnaLecturaRepetidaTomaLaSentenciaPreparadaYLeeLoQueHayAhora)
{
    // A read run again (a posting's, once per posting) takes the statement the connection kept
    // from the last one, reset: it sees the rows as they are now, two reads of one text alive at
    // once each read them whole, and a work table made sure of again lets the statement be; a
    // change of the schema lets it go.
    const QString sql = QStringLiteral("SELECT PRU_Clave FROM GEN_PruebaDirecta WHERE PRU_Clave >= ? ORDER BY PRU_Clave");
    const auto lee = [&](sql::LecturaDirecta& l) {
        QStringList r;
        if (!l.Ejecuta({0})) return QStringList{QStringLiteral("<falla>")};
        QVariantList fila;
        while (l.Siguiente(fila)) r << fila[0].toString();
        return r;
    };
    Ejecuta(QStringLiteral("INSERT INTO GEN_PruebaDirecta (PRU_Clave) VALUES (1)"));
    {
        sql::LecturaDirecta l(*con, sql);
        EXPECT_EQ(lee(l), QStringList({"1"}));
    }
    EXPECT_EQ(PreparadasCon(*con, sql), 1);
    Ejecuta(QStringLiteral("INSERT INTO GEN_PruebaDirecta (PRU_Clave) VALUES (2)"));
    {
        sql::LecturaDirecta a(*con, sql), b(*con, sql);
        ASSERT_TRUE(a.Ejecuta({0}));
        ASSERT_TRUE(a.Siguiente());  // a row left unread: b reads on its own statement
        EXPECT_EQ(lee(b), QStringList({"1", "2"}));
        EXPECT_EQ(PreparadasCon(*con, sql), 2);
    }
    EXPECT_EQ(PreparadasCon(*con, sql), 1);
    // Nothing held open: another connection writes.
    auto otra = std::make_shared<sql::Conexion>(con->datos());
    ASSERT_TRUE(otra->Abre());
    EXPECT_EQ(otra->EjecutaCambio(QStringLiteral("INSERT INTO GEN_PruebaDirecta (PRU_Clave) VALUES (3)")), 1);
    otra->Cierra();
    // A work table made (no statement could name it before) and made sure of again.
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_GE(con->EjecutaCambio(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmp_prueba_directa (x INT)")), 0);
        EXPECT_EQ(PreparadasCon(*con, sql), 1);
        sql::LecturaDirecta l(*con, sql);
        EXPECT_EQ(lee(l), QStringList({"1", "2", "3"}));
    }
    EXPECT_TRUE(con->Ejecuta(QStringLiteral("SELECT x FROM tmp_prueba_directa")));
    // A temporary table that hides the one the statement names, and any other definition.
    for (const char* definicion : {"CREATE TEMP TABLE IF NOT EXISTS GEN_PruebaDirecta (PRU_Clave INT)",
                                   "ALTER TABLE tmp_prueba_directa ADD f INT"}) {
        SCOPED_TRACE(definicion);
        {
            sql::LecturaDirecta l(*con, sql);
            ASSERT_TRUE(l.Valida());
        }
        ASSERT_EQ(PreparadasCon(*con, sql), 1);
        Ejecuta(QString::fromLatin1(definicion));
        EXPECT_EQ(PreparadasCon(*con, sql), 0);
    }
    sql::LecturaDirecta oculta(*con, sql);
    EXPECT_EQ(lee(oculta), QStringList());
}

TEST_P(LecturaDirectaPrueba, UnaEscrituraRepetidaTomaLaSentenciaPreparadaYEscribeSusPropiosValores)
{
    // A batch written again (a posting's kardex rows) takes the statement the last one left,
    // unbound: each writes its own values, texts bound in place among them.
    const QString inserta = QStringLiteral("INSERT INTO GEN_PruebaDirecta (PRU_Clave, t) VALUES (?, ?)");
    for (int clave : {1, 2}) {
        sql::SentenciaRepetida s(*con, inserta);
        ASSERT_TRUE(s.Directa());
        ASSERT_TRUE(s.VinculaEntero(1, clave));
        ASSERT_TRUE(s.VinculaTexto(2, QStringLiteral("texto %1  ").arg(clave)));
        EXPECT_EQ(s.EjecutaVinculados(), 1);
    }
    EXPECT_EQ(PreparadasCon(*con, inserta), 1);
    EXPECT_EQ(Guardado(1, QStringLiteral("t")), QStringLiteral("text:'texto 1'"));
    EXPECT_EQ(Guardado(2, QStringLiteral("t")), QStringLiteral("text:'texto 2'"));
}

PROVEXA_INSTANCIA_MOTORES(LecturaDirectaPrueba);

}  // namespace
