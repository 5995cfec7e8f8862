/*
 * Exercises CollColumnas, which gathers column and value pairs and turns them into INSERT and
 * UPDATE statements with ? marks, and cBuscaCLAVE, which reads a description by its key. The first
 * test needs no database and checks the text and the bound values. The fixture's tests run the
 * same collection and the key search against a table that SetUp rebuilds before each of them. In
 * both halves typed text has to travel as a bound value and never as part of the statement.
 */
#include "core/busca_clave.h"
#include "core/columnas.h"

#include "base_nucleo.h"

using namespace provexa;
using namespace provexa::pruebas;

TEST(CollColumnas, SentenciasConMarcasEnElOrdenDeLasColumnas)
{
    CollColumnas c;
    c.Add(QStringLiteral("DYD_NombreDD"), QStringLiteral("O'Hara"), 1);
    c.Add(QStringLiteral("DYD_ClaveDire"), 12, 0, QStringLiteral("clave"));
    c.Add(QStringLiteral("DYD_Funcion"), QStringLiteral("3x"), 0);  // a text of kind 0 reads as its number
    const CondicionSQL ins = c.SentenciaInsert(QStringLiteral("GEN_DirecDepa"));
    EXPECT_EQ(ins.texto, QStringLiteral("INSERT INTO GEN_DirecDepa (DYD_NombreDD, DYD_ClaveDire, DYD_Funcion) VALUES (?, ?, ?)"));
    // The values follow the order of the Add calls, one for each mark, with the quote in O'Hara
    // left undoubled because it is bound and not written into the text.
    EXPECT_EQ(ins.valores, (QVariantList{QStringLiteral("O'Hara"), qint64(12), qint64(3)}));

    // A condition made of blanks counts as none, so no WHERE is written and the update covers the
    // whole table.
    const CondicionSQL sinWhere = c.SentenciaUpdate(QStringLiteral("GEN_DirecDepa"), CondicionSQL(QStringLiteral("   ")));
    EXPECT_EQ(sinWhere.texto, QStringLiteral("UPDATE GEN_DirecDepa SET DYD_NombreDD = ?, DYD_ClaveDire = ?, DYD_Funcion = ?"));
    const CondicionSQL conWhere =
        c.SentenciaUpdate(QStringLiteral("GEN_DirecDepa"), CondicionSQL(QStringLiteral("DYD_ClaveDire = ?"), {12}));
    EXPECT_EQ(conWhere.texto, sinWhere.texto + QStringLiteral(" WHERE DYD_ClaveDire = ?"));
    // Three column values plus the 12 of the condition make four; the condition's value belongs
    // last, since its mark is the last one in the text.
    EXPECT_EQ(conWhere.valores.size(), 4);

    EXPECT_EQ(c.Count(), 3);
    // Item also finds a column by the key given to Add, here "clave" looked up as "CLAVE", so
    // letter case does not count.
    EXPECT_EQ(c.Item(QStringLiteral("CLAVE"))->NombreColumna, QStringLiteral("DYD_ClaveDire"));
    // Positions start at 1: removing the first column moves DYD_ClaveDire from position 2 to 1.
    c.Remove(1);
    EXPECT_EQ(c.Item(1)->NombreColumna, QStringLiteral("DYD_ClaveDire"));
    // Names that are not identifiers give no statement.
    c.Add(QStringLiteral("x; DROP TABLE y"), 1, 0);
    EXPECT_TRUE(c.SentenciaInsert(QStringLiteral("GEN_DirecDepa")).texto.isEmpty());
}

// Replaces the installed table with a four-column one, so the rows and the primary key are known
// exactly. The connection, dialogs and SQL helpers come from PruebaNucleo.
class ColumnasYClaves : public PruebaNucleo {
protected:
    void SetUp() override
    {
        PruebaNucleo::SetUp();
        // A skip inside the base SetUp does not stop this one, so without the return the DROP
        // would still run.
        if (IsSkipped()) return;
        // A table of its own under the installed table's name.
        Ejecuta(EsPostgres() ? QStringLiteral("DROP TABLE INV_TipoEntradaSalida CASCADE")
                             : QStringLiteral("DROP TABLE INV_TipoEntradaSalida"));
        Ejecuta(QStringLiteral("CREATE TABLE INV_TipoEntradaSalida (TES_Clave INT PRIMARY KEY, TES_Tipo VARCHAR(1), "
                               "TES_Descripcion VARCHAR(40), TES_Alta DATETIME)"));
    }
};

TEST_P(ColumnasYClaves, InsertaYActualizaConValoresEnlazados)
{
    CollColumnas c;
    c.Add(QStringLiteral("TES_Clave"), 1, 0);
    c.Add(QStringLiteral("TES_Tipo"), QStringLiteral("E"), 1);
    c.Add(QStringLiteral("TES_Descripcion"), QStringLiteral("Donación d'equipo"), 1);
    c.Add(QStringLiteral("TES_Alta"), QDateTime(QDate(1999, 12, 31), QTime(10, 0)), 1);
    ASSERT_TRUE(c.InsertSQL(con, QStringLiteral("INV_TipoEntradaSalida")));
    CollColumnas u;
    u.Add(QStringLiteral("TES_Descripcion"), QStringLiteral("Otra"), 1);
    // Key 2 matches no row, yet the call returns true: zero rows changed is not a failure, and the
    // description read next is still the first one.
    ASSERT_TRUE(u.UpdateSQL(con, QStringLiteral("INV_TipoEntradaSalida"), CondicionSQL(QStringLiteral("TES_Clave = ?"), {2})));
    EXPECT_EQ(Valor(QStringLiteral("SELECT TES_Descripcion FROM INV_TipoEntradaSalida")).toString(),
              QStringLiteral("Donación d'equipo"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT TES_Alta FROM INV_TipoEntradaSalida")).toDateTime(),
              QDateTime(QDate(1999, 12, 31), QTime(10, 0)));
    ASSERT_TRUE(u.UpdateSQL(con, QStringLiteral("INV_TipoEntradaSalida")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT TES_Descripcion FROM INV_TipoEntradaSalida")).toString(), QStringLiteral("Otra"));
    // A failure is left to the caller.
    EXPECT_FALSE(c.InsertSQL(con, QStringLiteral("INV_TipoEntradaSalida")));
    // Key 1 is already stored, so the primary key refuses the second insert. Both engines have to
    // report it under the same native number, which callers can then compare without knowing the
    // engine.
    EXPECT_EQ(con->Errors().first().nativo, 2627);
}

TEST_P(ColumnasYClaves, BuscaClaveEncuentraRestringeYDistingueLaFalla)
{
    Ejecuta(QStringLiteral("INSERT INTO INV_TipoEntradaSalida VALUES (1, 'E', 'Donación', NULL); "
                           "INSERT INTO INV_TipoEntradaSalida VALUES (2, 'S', NULL, NULL)"));
    cBuscaCLAVE b;
    QString d = QStringLiteral("previa");
    const QString t = QStringLiteral("INV_TipoEntradaSalida"), k = QStringLiteral("TES_Clave"),
                  n = QStringLiteral("TES_Descripcion");
    EXPECT_TRUE(b.BuscaClave(con, t, k, n, CondicionSQL(), 1, d, true));
    EXPECT_EQ(d, QStringLiteral("Donación"));
    EXPECT_TRUE(b.BuscaClave(con, t, k, n, CondicionSQL(QStringLiteral("   ")), QStringLiteral("1"), d, false));
    // Key 1 exists with type E, so the added condition on S leaves no row. The search returns
    // false and empties d instead of keeping the description found before.
    EXPECT_FALSE(b.BuscaClave(con, t, k, n, CondicionSQL(QStringLiteral("TES_Tipo = ?"), {QStringLiteral("S")}), 1, d, true));
    EXPECT_EQ(d, QString());
    d = QStringLiteral("previa");
    EXPECT_FALSE(b.BuscaClave(con, t, k, n, CondicionSQL(), 9, d, true));
    EXPECT_EQ(d, QString());
    // A typed key is a value, never SQL.
    EXPECT_FALSE(b.BuscaClave(con, t, QStringLiteral("TES_Tipo"), n, CondicionSQL(), QStringLiteral("E' OR 'a'='a"), d, false));
    // The blank after E does not prevent the match with the stored E.
    EXPECT_TRUE(b.BuscaClave(con, t, QStringLiteral("TES_Tipo"), n, CondicionSQL(), QStringLiteral("E "), d, false));
    // A Null description is an empty one.
    d = QStringLiteral("previa");
    EXPECT_TRUE(b.BuscaClave(con, t, k, n, CondicionSQL(), 2, d, true));
    EXPECT_EQ(d, QString());
    // Neither a missing key nor a Null description shows a dialog; up to here the caller learns
    // the result from the return value and d alone.
    EXPECT_TRUE(dialogos.mostrados.empty());

    // A database failure is told apart and reported.
    d = QStringLiteral("previa");
    // Busca gives the result that a bool cannot: a table that does not exist yields Falla, leaves
    // d untouched and shows one dialog, while a key that is not found empties d silently.
    EXPECT_EQ(b.Busca(con, QStringLiteral("INV_NoExiste"), k, n, CondicionSQL(), 1, d, true), ResultadoBusca::Falla);
    EXPECT_EQ(d, QStringLiteral("previa"));
    EXPECT_EQ(dialogos.mostrados.size(), 1u);
}

PROVEXA_INSTANCIA_MOTORES(ColumnasYClaves);
