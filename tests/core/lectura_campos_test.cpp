// A row read field by field (sql::CamposFila and the readers over it) gives what the same readers
// give over Campo's value, for every kind of column, Nulls and empty texts, texts that come back
// to a column after others, rows read in any order, and nothing but Nulls once the recordset is
// closed.

#include "core/lectura_campos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/moneda_bd.h"
#include "platform/sql/campos_fila.h"
#include "support/base_prueba.h"
#include "support/zona_horaria.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class LecturaCamposPrueba : public PruebaConMotor {
protected:
    // The statement of `filas` rows whose column c takes case (f * 7 + f / 5) % n of its list:
    // runs, returns and jumps down each column.
    QString Consulta(const std::vector<std::vector<QString>>& columnas) const
    {
        QString sql = QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < 599) SELECT i");
        for (size_t c = 0; c < columnas.size(); ++c) {
            sql += QStringLiteral(", CASE (i * 7 + i / 5) % %1").arg(columnas[c].size());
            for (size_t k = 0; k < columnas[c].size(); ++k)
                sql += QStringLiteral(" WHEN %1 THEN %2").arg(k).arg(columnas[c][k]);
            sql += QStringLiteral(" END AS c%1").arg(c);
        }
        return sql + QStringLiteral(" FROM s WHERE i + 0.0 < ? ORDER BY i");
    }

    // Each reader over the row against the same reader over Campo's value, and each typed read
    // against Campo's value where it answers.
    static void ComparaFila(const sql::Recordset& rs, sql::CamposFila& campos, const std::string& donde)
    {
        using Leido = sql::CamposFila::Leido;
        for (int i = 0; i < int(rs.Columnas().size()); ++i) {
            SCOPED_TRACE(donde + " " + rs.Columnas()[i].toStdString());
            const QVariant v = rs.Campo(i);
            const QString texto = NuloATexto(campos, i, QStringLiteral("(nulo)"));
            EXPECT_EQ(texto, NuloATexto(v, QStringLiteral("(nulo)")));
            EXPECT_EQ(texto.isNull(), NuloATexto(v, QStringLiteral("(nulo)")).isNull());
            EXPECT_EQ(NuloALargo(campos, i, -99), NuloALargo(v, -99));
            EXPECT_EQ(NuloAFecha(campos, i, QDate(1900, 1, 2)), NuloAFecha(v, QDate(1900, 1, 2)));
            EXPECT_EQ(LeeMoneda(campos, i).Diezmilesimos(), LeeMoneda(v).Diezmilesimos()) << v.toString().toStdString();

            const QString* t = nullptr;
            const Leido lt = campos.Texto(i, t);
            if (lt != Leido::Otro) {
                EXPECT_EQ(lt == Leido::Nulo, v.isNull());
            }
            if (lt == Leido::Valor) {
                ASSERT_EQ(v.typeId(), QMetaType::QString);
                EXPECT_EQ(*t, v.toString());
                EXPECT_EQ(t->isNull(), v.toString().isNull());
            }
            qint64 n = 0;
            if (campos.Entero(i, n) == Leido::Valor) {
                EXPECT_EQ(n, v.toLongLong());
            }
            qint64 d = 0;
            if (campos.Diezmilesimos(i, d) == Leido::Valor) {
                EXPECT_EQ(d, LeeMoneda(v).Diezmilesimos());
            }
            QDate f;
            if (campos.Fecha(i, f) == Leido::Valor) {
                EXPECT_EQ(f, NuloAFecha(v));
            }
        }
    }
};

TEST_P(LecturaCamposPrueba, CadaCampoLeidoEnLaFilaEsElDeCampo)
{
    const bool pg = EsPostgres();
    const auto fecha = [pg](const char* t) {
        return pg ? QStringLiteral("CAST('%1' AS TIMESTAMP(0))").arg(QLatin1String(t)) : QStringLiteral("'%1'").arg(QLatin1String(t));
    };
    std::vector<std::vector<QString>> columnas{
        {QStringLiteral("CAST(NULL AS VARCHAR(30))"), QStringLiteral("CAST('' AS VARCHAR(30))"),
         QStringLiteral("CAST('  ÁRBOL ñandú ' AS VARCHAR(30))"), QStringLiteral("CAST('PROVEEDOR DE MATERIALES 1' AS VARCHAR(30))"),
         QStringLiteral("CAST('PROVEEDOR DE MATERIALES 2' AS VARCHAR(30))"), QStringLiteral("CAST('12.5' AS VARCHAR(30))"),
         QStringLiteral("CAST('2024-02-29' AS VARCHAR(30))")},
        {QStringLiteral("CAST(NULL AS INT)"), QStringLiteral("CAST(0 AS INT)"), QStringLiteral("CAST(-7 AS INT)"),
         QStringLiteral("CAST(2147483647 AS INT)"), QStringLiteral("CAST(-2147483648 AS INT)")},
        {QStringLiteral("CAST(NULL AS NUMERIC(18,4))"), QStringLiteral("CAST(0 AS NUMERIC(18,4))"),
         QStringLiteral("CAST(-12.5 AS NUMERIC(18,4))"), QStringLiteral("CAST(-0.0001 AS NUMERIC(18,4))"),
         QStringLiteral("CAST(1234.5678 AS NUMERIC(18,4))"), QStringLiteral("CAST(99999999999.9999 AS NUMERIC(18,4))"),
         QStringLiteral("CAST(-100000000000.0001 AS NUMERIC(18,4))"), QStringLiteral("CAST(178.9050 AS NUMERIC(18,4))")},
        {QStringLiteral("NULL"), fecha("2024-02-29 10:11:12"), fecha("2024-02-29 00:00:00"), fecha("1999-12-31 23:59:59"),
         // A midnight the clock skipped where the test runs in São Paulo; a day Apia skipped.
         fecha("2018-11-04 00:00:00"), fecha("2011-12-30 00:00:00"), fecha("2011-12-30 12:00:00")},
    };
    if (pg) {
        columnas.push_back({QStringLiteral("CAST(NULL AS BIGINT)"), QStringLiteral("CAST(-5 AS BIGINT)"), QStringLiteral("CAST(5 AS BIGINT)"),
                            QStringLiteral("CAST(3000000000 AS BIGINT)"), QStringLiteral("CAST(-3000000000 AS BIGINT)"),
                            QStringLiteral("CAST(9223372036854775807 AS BIGINT)"), QStringLiteral("CAST(-9223372036854775808 AS BIGINT)")});
        columnas.push_back({QStringLiteral("CAST(NULL AS SMALLINT)"), QStringLiteral("CAST(-3 AS SMALLINT)"), QStringLiteral("CAST(32767 AS SMALLINT)")});
        columnas.push_back({QStringLiteral("CAST(NULL AS NUMERIC)"), QStringLiteral("CAST(12345678901234.5678 AS NUMERIC(18,4))"),
                            QStringLiteral("CAST(-99999999999999.9999 AS NUMERIC(18,4))"), QStringLiteral("CAST(1.23455 AS NUMERIC(18,5))"),
                            QStringLiteral("CAST(2.5 AS NUMERIC(18,1))"), QStringLiteral("CAST(7 AS NUMERIC)"), QStringLiteral("CAST('NaN' AS NUMERIC)")});
        columnas.push_back({QStringLiteral("CAST(NULL AS DATE)"), QStringLiteral("CAST('2024-02-29' AS DATE)"),
                            QStringLiteral("CAST('2018-11-04' AS DATE)"), QStringLiteral("CAST('infinity' AS DATE)")});
        columnas.push_back({QStringLiteral("CAST(NULL AS TIMESTAMP)"), QStringLiteral("CAST('2024-03-05 10:11:12.5' AS TIMESTAMP)"),
                            QStringLiteral("CAST('2024-03-05 10:11:12+05:30' AS TIMESTAMPTZ)"),
                            QStringLiteral("CAST('2024-03-05 23:59:59' AS TIMESTAMP)")});
        columnas.push_back({QStringLiteral("CAST(NULL AS CHAR(6))"), QStringLiteral("CAST('ab' AS CHAR(6))"),
                            QStringLiteral("CAST('ab' AS CHAR(6))"), QStringLiteral("CAST('x y' AS CHAR(6))")});
        columnas.push_back({QStringLiteral("NULL"), QStringLiteral("true"), QStringLiteral("false")});
        columnas.push_back({QStringLiteral("CAST(NULL AS DOUBLE PRECISION)"), QStringLiteral("CAST(2.5 AS DOUBLE PRECISION)"),
                            QStringLiteral("CAST(-0.1 AS DOUBLE PRECISION)")});
    }
    const QString consulta = Consulta(columnas);
    struct Lectura {
        const char* nombre;
        int filas;
        QVariant limite;  // a value with a fraction: on the server the read then goes through Qt's driver
    };
    const Lectura lecturas[] = {{"grande", 600, 600}, {"pequeña", 12, 12}, {"por el controlador", 600, 600.5}};
    for (const char* zona : {"UTC", "America/Sao_Paulo", "Pacific/Apia"}) {
        const ZonaHoraria z(zona);
        for (const Lectura& l : lecturas) {
            SCOPED_TRACE(std::string(zona) + " " + l.nombre);
            const auto rs = con->Ejecuta(consulta, {l.limite});
            ASSERT_TRUE(rs) << (con->Errors().isEmpty() ? "" : con->Errors().first().descripcion.toStdString());
            ASSERT_EQ(rs->RecordCount(), l.filas);
            sql::CamposFila campos(*rs);
            // Forward, then backward: a text is compared with the column's text of another row.
            for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
                ComparaFila(*rs, campos, "fila " + std::to_string(rs->AbsolutePosition()));
            for (rs->MoveLast(); !rs->BOF(); rs->MovePrevious())
                ComparaFila(*rs, campos, "atrás, fila " + std::to_string(rs->AbsolutePosition()));
            // Outside the set and after the recordset closes, every field reads as Campo's
            // value then: no value.
            ComparaFila(*rs, campos, "antes de la primera");
            rs->MoveFirst();
            rs->Close();
            ComparaFila(*rs, campos, "cerrado");
            EXPECT_EQ(NuloATexto(campos, 1), QString());
            EXPECT_EQ(LeeMoneda(campos, 3), Moneda());
        }
    }
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(LecturaCamposPrueba);
