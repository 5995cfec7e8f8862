/*
 * Checks that the reader of table structure reports what each database engine really holds: column
 * types, precision and scale, lengths, nullability and primary keys. The fixture creates two
 * tables and a view on the engine under test. Two tests then compare what is read with values
 * written by hand. The last runs on PostgreSQL alone, adds harder columns and takes its expected
 * values from information_schema, so reader and standard views must agree row by row.
 */
#include <gtest/gtest.h>

#include "core/esquema_tabla.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class LecturaEsquema : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        // A skip raised in the base SetUp only returns from that function. Without this check the
        // script below would still run after the test had been skipped.
        if (IsSkipped()) return;
        // The columns cover both ways of being nullable, an explicit NULL and no clause at all,
        // and two NUMERIC sizes, so that precision and scale cannot pass by being swapped or
        // fixed. The tests index the columns by position: a change of order here must be repeated
        // in the expected lists.
        Ejecuta(QStringLiteral(
            "CREATE TABLE GEN_Muestra (MUE_Clave SMALLINT NOT NULL, MUE_Folio INT NOT NULL, "
            "MUE_Nombre VARCHAR(30) NULL, MUE_Importe NUMERIC(18,4) NOT NULL DEFAULT 0, MUE_Tasa NUMERIC(9,6), "
            "MUE_Fecha DATETIME, MUE_Activo BIT NOT NULL DEFAULT 1, PRIMARY KEY (MUE_Clave, MUE_Folio));"
            "CREATE TABLE GEN_Auto (AUT_ID INT IDENTITY(1,1) PRIMARY KEY, AUT_Texto TEXT);"
            "CREATE VIEW GEN_VistaMuestra AS SELECT MUE_Clave, MUE_Nombre FROM GEN_Muestra"));
    }
};

}  // namespace

TEST_P(LecturaEsquema, ColumnasConSuTipoEscalaYNulos)
{
    EsquemaTabla e;
    ASSERT_TRUE(LeeEsquemaTabla(*con, QStringLiteral("GEN_Muestra"), e));
    ASSERT_TRUE(e.existe);
    // Asserted, not just expected, because the loop below indexes seven columns without a further
    // check.
    ASSERT_EQ(e.columnas.size(), 7u);
    EXPECT_EQ(e.llavePrimaria.join(QLatin1Char(',')).toLower(), QStringLiteral("mue_clave,mue_folio"));
    struct Caso {
        const char* tipo;  // as each engine spells it, lower case
        int tipoCampo;
        int precision, escala;
        bool nulo;
    };
    // SQLite keeps the declared type as written, size included, so numeric(18,4) appears whole in
    // the type and again as precision 18 and scale 4.
    const Caso sqlite[] = {{"smallint", kTipoNumerico, 0, 0, false}, {"int", kTipoNumerico, 0, 0, false},
                           {"varchar(30)", kTipoTexto, 0, 0, true},   {"numeric(18,4)", kTipoNumerico, 18, 4, false},
                           {"numeric(9,6)", kTipoNumerico, 9, 6, true}, {"datetime", kTipoFecha, 0, 0, true},
                           {"bit", kTipoNumerico, 0, 0, false}};
    // PostgreSQL gives the bare type name, so numeric(18,4) and numeric(9,6) both read as numeric
    // and differ only in precision and scale. DATETIME and BIT are expected under the server types
    // that stand for them, timestamp and smallint.
    const Caso pg[] = {{"smallint", kTipoNumerico, 0, 0, false},
                       {"integer", kTipoNumerico, 0, 0, false},
                       {"character varying", kTipoTexto, 0, 0, true},
                       {"numeric", kTipoNumerico, 18, 4, false},
                       {"numeric", kTipoNumerico, 9, 6, true},
                       {"timestamp without time zone", kTipoFecha, 0, 0, true},
                       {"smallint", kTipoNumerico, 0, 0, false}};
    for (size_t i = 0; i < 7; ++i) {
        const Caso& c = EsPostgres() ? pg[i] : sqlite[i];
        const auto& col = e.columnas[i];
        SCOPED_TRACE(col.nombre.toStdString());
        EXPECT_EQ(col.tipoDeclarado.toLower(), QLatin1String(c.tipo));
        EXPECT_EQ(col.tipo, c.tipoCampo);
        EXPECT_EQ(col.precision, c.precision);
        EXPECT_EQ(col.escala, c.escala);
        EXPECT_EQ(col.admiteNulo, c.nulo);
    }
    // On PostgreSQL the type name, character varying, has lost its length, so the 30 of
    // VARCHAR(30) can only be found here.
    EXPECT_EQ(e.columnas[2].tamano, 30);
}

TEST_P(LecturaEsquema, TablasYVistasPorSeparado)
{
    QStringList tablas, vistas;
    ASSERT_TRUE(LeeTablas(*con, tablas));
    ASSERT_TRUE(LeeTablas(*con, vistas, true));
    // PostgreSQL folds unquoted names to lower case and SQLite keeps their spelling; lowering both
    // lets one expected list serve. The order still counts: GEN_Auto is created after GEN_Muestra
    // but must come first.
    for (auto& t : tablas) t = t.toLower();
    for (auto& v : vistas) v = v.toLower();
    EXPECT_EQ(tablas, QStringList({QStringLiteral("gen_auto"), QStringLiteral("gen_muestra")}));
    EXPECT_EQ(vistas, QStringList({QStringLiteral("gen_vistamuestra")}));
}

// The server's catalogue is read directly: what it gives must be what the standard view of the
// columns and of the key constraints gives, for plain columns, a domain, an array, a fixed-size
// text, a view and a table with no key.
TEST_P(LecturaEsquema, EnElServidorComoLasVistasEstandar)
{
    if (!EsPostgres()) GTEST_SKIP() << "solo el servidor tiene information_schema";
    // The key is declared as clave, folio while the columns run folio, clave, so a reader that
    // lists key columns in table order fails. RAR_Doble is dropped at the end because PostgreSQL
    // keeps a dropped column's entry in its catalogue, and the reader must pass over it.
    Ejecuta(QStringLiteral("CREATE DOMAIN provexa_importe AS NUMERIC(12,2) NOT NULL;"
                           "CREATE DOMAIN provexa_letras AS VARCHAR(7);"
                           "CREATE TABLE GEN_Raros (RAR_Folio INT NOT NULL, RAR_Clave SMALLINT NOT NULL, "
                           "RAR_Importe provexa_importe, RAR_Letras provexa_letras, RAR_Lista INTEGER ARRAY, "
                           "RAR_Codigo CHAR(3), RAR_Texto TEXT, RAR_Doble DOUBLE PRECISION, RAR_Dia DATE, "
                           "PRIMARY KEY (RAR_Clave, RAR_Folio));"
                           "CREATE TABLE GEN_SinLlave (SIN_Nota VARCHAR(5));"
                           "ALTER TABLE GEN_Raros DROP COLUMN RAR_Doble"));
    for (const char* tabla : {"GEN_Muestra", "GEN_Auto", "GEN_VistaMuestra", "GEN_Raros", "GEN_SinLlave"}) {
        SCOPED_TRACE(tabla);
        // The view stores the folded names, so its queries need lower case, while the reader is
        // given the mixed-case name.
        const QString nombre = QString::fromLatin1(tabla).toLower();
        EsquemaTabla e;
        ASSERT_TRUE(LeeEsquemaTabla(*con, QString::fromLatin1(tabla), e));
        const auto rs = con->Ejecuta(QStringLiteral("SELECT column_name, data_type, character_maximum_length, "
                                                    "numeric_precision, numeric_scale, is_nullable FROM "
                                                    "information_schema.columns WHERE table_schema = current_schema() "
                                                    "AND table_name = ? ORDER BY ordinal_position"),
                                     {nombre});
        ASSERT_TRUE(rs);
        // Rows are counted here instead of using ordinal_position, which keeps a gap where a
        // column was dropped: in GEN_Raros it goes from 7 to 9.
        size_t i = 0;
        for (; !rs->EOF_(); rs->MoveNext(), ++i) {
            ASSERT_LT(i, e.columnas.size());
            const ColumnaEsquema& c = e.columnas[i];
            SCOPED_TRACE(c.nombre.toStdString());
            EXPECT_EQ(c.nombre, rs->Campo(0).toString());
            EXPECT_EQ(c.tipoDeclarado, rs->Campo(1).toString());
            EXPECT_EQ(c.tamano, rs->Campo(2).toInt());
            // The view also gives a precision for integers, 32 for INT, but the reader keeps
            // precision and scale for numeric alone and leaves 0 elsewhere.
            const bool exacto = c.tipoDeclarado == QLatin1String("numeric");
            EXPECT_EQ(c.precision, exacto ? rs->Campo(3).toInt() : 0);
            EXPECT_EQ(c.escala, exacto ? rs->Campo(4).toInt() : 0);
            EXPECT_EQ(c.admiteNulo, rs->Campo(5).toString() == QLatin1String("YES"));
        }
        // The assertion inside the loop catches missing columns; this one catches extra ones.
        EXPECT_EQ(i, e.columnas.size());
        const auto pk = con->Ejecuta(QStringLiteral("SELECT k.column_name FROM information_schema.table_constraints c "
                                                    "JOIN information_schema.key_column_usage k ON "
                                                    "k.constraint_name = c.constraint_name AND "
                                                    "k.constraint_schema = c.constraint_schema AND k.table_name = c.table_name "
                                                    "WHERE c.constraint_type = 'PRIMARY KEY' AND "
                                                    "c.table_schema = current_schema() AND c.table_name = ? "
                                                    "ORDER BY k.ordinal_position"),
                                     {nombre});
        ASSERT_TRUE(pk);
        QStringList llave;
        for (; !pk->EOF_(); pk->MoveNext()) llave << pk->Campo(0).toString();
        // For the view and GEN_SinLlave the query gives no rows, so the key must be empty.
        EXPECT_EQ(e.llavePrimaria, llave);
    }
    // The fixed-size text, the domains and the array, as the view names them.
    EsquemaTabla raros;
    ASSERT_TRUE(LeeEsquemaTabla(*con, QStringLiteral("GEN_Raros"), raros));
    ASSERT_EQ(raros.columnas.size(), 8u);
    EXPECT_EQ(raros.llavePrimaria, QStringList({QStringLiteral("rar_clave"), QStringLiteral("rar_folio")}));
    EXPECT_EQ(raros.columnas[2].tipoDeclarado, QStringLiteral("numeric"));
    EXPECT_EQ(raros.columnas[2].precision, 12);
    // The column itself has no NOT NULL; the restriction comes from its domain.
    EXPECT_FALSE(raros.columnas[2].admiteNulo);
    EXPECT_EQ(raros.columnas[3].tamano, 7);
    EXPECT_EQ(raros.columnas[4].tipoDeclarado, QStringLiteral("ARRAY"));
    EXPECT_EQ(raros.columnas[5].tipoDeclarado, QStringLiteral("character"));
    EXPECT_EQ(raros.columnas[5].tamano, 3);
}

PROVEXA_INSTANCIA_MOTORES(LecturaEsquema);
