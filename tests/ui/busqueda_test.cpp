// The search conditions of the search dialogs, and their count and rows on each engine.
#include <gtest/gtest.h>

#include "impresion_qt.h"
#include "support/base_prueba.h"
#include "ui/busqueda.h"

using namespace provexa;
using namespace provexa::ui;
using namespace provexa::pruebas;

namespace {

// Checks how a search described in a BusquedaCatalogo becomes two SQL statements, one for the rows
// and one for the count, with the typed text held apart as bound values. Almacenes() gives the
// valid warehouse search that the tests copy and then change by a field or two. The ArmaBusqueda
// and ArmaBusquedaProducto tests compare only the built text and values. The BusquedaEnBase tests
// create tables on the fixture's connection, run the built statements through EjecutaBusqueda and
// compare the keys and the count that come back.
BusquedaCatalogo Almacenes()
{
    BusquedaCatalogo b;
    b.FldEnca = QStringLiteral("Catálogo de Almacenes");
    b.DabaseName = QStringLiteral("INV_Almacen");
    b.FldName = QStringLiteral("ALM_Nombre");
    b.FldCve = QStringLiteral("ALM_Clave");
    b.FldCveMaxLen = 3;
    // With 1 there is no parent key; 2 adds the condition on FldSCve, and 3 adds the one on
    // FldSSCve as well.
    b.FldFind = 1;
    return b;
}

TEST(ArmaBusqueda, UnaYVariasPalabras)
{
    BusquedaCatalogo b = Almacenes();
    b.DabaseName = QStringLiteral("GEN_Producto");
    // The key carries its table name here, so a dotted name has to pass as an identifier.
    b.FldCve = QStringLiteral("GEN_Producto.PRD_Codigo");
    b.FldName = QStringLiteral("PRD_Descripcion");
    auto s = ArmaBusqueda(b, QStringLiteral("tornillo"));
    ASSERT_TRUE(s.Valida());
    // The key is selected as trimmed text whatever its column type, and with OrderBy left empty
    // the rows are ordered by FldName.
    EXPECT_EQ(s.filas, QStringLiteral("select TRIM(CAST(GEN_Producto.PRD_Codigo AS VARCHAR(100))), PRD_Descripcion from "
                                      "GEN_Producto WHERE GEN_Producto.PRD_Codigo <> '0' and PRD_Descripcion LIKE ? "
                                      "ESCAPE '!' ORDER BY PRD_Descripcion"));
    // The count repeats the WHERE of the rows and drops the order. If the two conditions drifted
    // apart, the total would no longer match the list.
    EXPECT_EQ(s.conteo, QStringLiteral("SELECT count(GEN_Producto.PRD_Codigo) AS NoRegistros FROM GEN_Producto WHERE "
                                       "GEN_Producto.PRD_Codigo <> '0' and PRD_Descripcion LIKE ? ESCAPE '!'"));
    EXPECT_EQ(s.valores, QVariantList{QStringLiteral("%tornillo%")});

    // Several blanks count as one separator; every word is its own bound pattern.
    s = ArmaBusqueda(b, QStringLiteral("  tornillo   acero "));
    // The blanks at both ends must not yield an empty word, whose pattern %% would match every
    // non-null name.
    EXPECT_EQ(s.valores, (QVariantList{QStringLiteral("%tornillo%"), QStringLiteral("%acero%")}));
    // There is one placeholder for each bound word, since the values are matched to them by
    // position.
    EXPECT_EQ(s.filas.count(QStringLiteral("LIKE ?")), 2);
    // No text: only the key test.
    s = ArmaBusqueda(b, QString());
    EXPECT_TRUE(s.valores.isEmpty());
    EXPECT_FALSE(s.filas.contains(QStringLiteral("LIKE")));
}

TEST(ArmaBusqueda, ComillasYComodinesSeBuscanTalCual)
{
    // The escape sign is '!', so % becomes !%, _ becomes !_ and ! itself becomes !!. The word 50%
    // is therefore bound as %50!%%, where only the outer signs are wildcards.
    const auto s = ArmaBusqueda(Almacenes(), QStringLiteral("O'Neil 50% a_b x!y"));
    EXPECT_EQ(s.valores, (QVariantList{QStringLiteral("%O'Neil%"), QStringLiteral("%50!%%"), QStringLiteral("%a!_b%"),
                                       QStringLiteral("%x!!y%")}));
    // The quote travels in the bound value and stays out of the statement, where it would end a
    // literal.
    EXPECT_FALSE(s.filas.contains(QStringLiteral("O'Neil")));
}

TEST(ArmaBusqueda, ClaveNoCeroPadresFiltroYAgrupadores)
{
    BusquedaCatalogo b = Almacenes();
    // The key test is the same for every kind of key (an untyped zero).
    for (int tipoBD : {0, 1})
        for (int tipoClave : {0, 1}) {
            b.TipoBD = tipoBD, b.TipoFldCve = tipoClave;
            EXPECT_TRUE(ArmaBusqueda(b, {}).filas.contains(QStringLiteral("WHERE ALM_Clave <> '0'")));
        }
    // FldFind 3 needs both parent keys. While FldSSCve is empty neither condition is written, not
    // even the one on LIN_Clave that could be.
    b.FldFind = 3;
    b.FldSCve = QStringLiteral("LIN_Clave");
    b.FldSVal = 4;
    auto s = ArmaBusqueda(b, {});
    EXPECT_FALSE(s.filas.contains(QStringLiteral("LIN_Clave")));  // FldSSCve empty: no parent key
    b.FldSSCve = QStringLiteral("SLI_Clave");
    b.FldSSVal = 7;
    // The filter contains an OR, so it has to be put in parentheses. Without them AND would bind
    // tighter, and a row with TES_Tipo = 'S' would get past the key and parent conditions.
    b.FldFiltro = QStringLiteral("TES_Tipo = 'E' OR TES_Tipo = 'S'");
    b.FldAgrupa = true;
    s = ArmaBusqueda(b, QStringLiteral("norte"));
    EXPECT_TRUE(s.conteo.endsWith(QStringLiteral(
        "WHERE ALM_Clave <> '0' AND LIN_Clave = ? AND SLI_Clave = ? AND (TES_Tipo = 'E' OR TES_Tipo = 'S') and "
        "ALM_Nombre LIKE ? ESCAPE '!' AND CLI_Esagrupador = 1")))
        << s.conteo.toStdString();
    // The values follow the order of the placeholders in the WHERE: first parent, second parent,
    // then the words.
    EXPECT_EQ(s.valores, (QVariantList{4, 7, QStringLiteral("%norte%")}));
    // With FldFind 2 only the first parent is bound; FldSSCve and its 7 are still set but play no
    // part.
    b.FldFind = 2;
    EXPECT_EQ(ArmaBusqueda(b, {}).valores, QVariantList{4});
}

TEST(ArmaBusqueda, NombresQueNoSonIdentificadoresSeRechazan)
{
    // Changes one field of a valid search, so a refusal can come only from that field. Returns
    // true when the built search is not Valida.
    const auto rechaza = [](auto cambia) {
        BusquedaCatalogo b = Almacenes();
        cambia(b);
        return !ArmaBusqueda(b, QStringLiteral("x")).Valida();
    };
    // Table and column names cannot be bound as values; they go into the statement text itself, so
    // anything that is not an identifier must be refused.
    EXPECT_TRUE(rechaza([](BusquedaCatalogo& b) { b.FldName = QStringLiteral("ALM_Nombre; DROP TABLE x"); }));
    EXPECT_TRUE(rechaza([](BusquedaCatalogo& b) { b.FldCve = QStringLiteral("ALM_Clave)--"); }));
    EXPECT_TRUE(rechaza([](BusquedaCatalogo& b) { b.DabaseName = QStringLiteral("INV_Almacen;DELETE FROM x"); }));
    EXPECT_TRUE(rechaza([](BusquedaCatalogo& b) { b.OrderBy = QStringLiteral("ALM_Clave ASC, (SELECT 1)"); }));
    EXPECT_TRUE(rechaza([](BusquedaCatalogo& b) { b.FldName1 = QStringLiteral("a b"); }));
    // The counterpart to the refusals: a plain list of columns with a direction is accepted, which
    // also shows that rechaza does not answer true to everything.
    EXPECT_FALSE(rechaza([](BusquedaCatalogo& b) { b.OrderBy = QStringLiteral("ALM_Clave DESC, ALM_Nombre"); }));
    // The key of one level of an account, as the account searches write it.
    BusquedaCatalogo b = Almacenes();
    // This call is the one form accepted here that is not a plain name. It is rewritten as
    // SUBSTRING with its spacing tidied, so "3 )" comes out as "3)".
    b.FldCve = QStringLiteral("MID(CCTAS, 6, 3 )");
    EXPECT_TRUE(ArmaBusqueda(b, {}).filas.contains(QStringLiteral("SUBSTRING(CCTAS, 6, 3) <> '0'")));
}

TEST(ArmaBusquedaProducto, CodigoExactoDescripcionOTodo)
{
    EXPECT_TRUE(EsNumerico(QStringLiteral("00123")));
    EXPECT_TRUE(EsNumerico(QStringLiteral(" -1,234.5 ")));
    EXPECT_FALSE(EsNumerico(QStringLiteral("12A")));
    // A point without a digit is not a number, though signs, commas, points and outer blanks are
    // allowed around digits.
    EXPECT_FALSE(EsNumerico(QStringLiteral(".")));
    auto s = ArmaBusquedaProducto(QStringLiteral("00123"));
    // Numeric text is compared with the code as text, so 00123 keeps its zeros and is not the same
    // product as 123.
    EXPECT_TRUE(s.filas.endsWith(QStringLiteral("AND PRD_Codigo = ?")));
    EXPECT_EQ(s.valores, QVariantList{QStringLiteral("00123")});
    s = ArmaBusquedaProducto(QStringLiteral("tubo  pvc"));
    EXPECT_EQ(s.valores, QVariantList{QStringLiteral("%tubo  pvc%")});  // the text as a whole
    // The count needs the join with the units too, or it would include products that the rows
    // leave out.
    EXPECT_TRUE(s.conteo.contains(QStringLiteral("FROM GEN_Producto, GEN_Unidad WHERE PRD_UnidadCompra = UNI_Clave")));
    s = ArmaBusquedaProducto(QStringLiteral("   "));
    EXPECT_TRUE(s.valores.isEmpty());
}

// ---------------------------------------------------------------------------------------------

class BusquedaEnBase : public PruebaConMotor {
protected:
    // The base class goes first because it prepares the connection. A skip raised there returns
    // only from its own SetUp, so it has to be asked for here before any table is created.
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        // Rows 3 and 4 differ only in the character after "50", and rows 5 and 6 in the quote and
        // the character before the last 2, so a wildcard left unescaped would bring back one row
        // too many.
        Ejecuta(QStringLiteral(
            "CREATE TABLE INV_Almacen (ALM_Clave INT PRIMARY KEY, ALM_Nombre VARCHAR(60), ALM_Zona INT);"
            "INSERT INTO INV_Almacen VALUES (0, 'RESERVADO GENERAL', 1);"
            "INSERT INTO INV_Almacen VALUES (1, 'Almacen General Norte', 1);"
            "INSERT INTO INV_Almacen VALUES (2, 'ALMACEN DE OBRAS NORTE', 2);"
            "INSERT INTO INV_Almacen VALUES (3, 'Bodega 50% ferreteria', 1);"
            "INSERT INTO INV_Almacen VALUES (4, 'Bodega 500 ferreteria', 1);"
            "INSERT INTO INV_Almacen VALUES (5, 'Taller O''Neil_2', 2);"
            "INSERT INTO INV_Almacen VALUES (6, 'Taller ONeilX2', 2);"
            "CREATE TABLE GEN_Zona (ZON_Clave INT PRIMARY KEY, ZON_Nombre VARCHAR(20));"
            "INSERT INTO GEN_Zona VALUES (1, 'CENTRO')"));
    }

    // Runs the search and returns the first column of its rows in the order received. On failure
    // it records the error, returns an empty list and leaves cantidad untouched.
    QStringList Claves(const BusquedaCatalogo& b, const QString& texto, long* cantidad = nullptr)
    {
        const auto r = EjecutaBusqueda(con, ArmaBusqueda(b, texto));
        EXPECT_TRUE(r.ok) << (con->Errors().isEmpty() ? std::string() : con->Errors().first().descripcion.toStdString());
        QStringList claves;
        // EXPECT_TRUE does not stop the function, so it leaves here before the rows are read.
        if (!r.ok) return claves;
        for (const auto& fila : r.filas->Filas()) claves << fila.value(0).toString();
        EXPECT_EQ(r.cantidad, long(claves.size())) << "the count must be the rows listed";
        if (cantidad) *cantidad = r.cantidad;
        return claves;
    }
};

TEST_P(BusquedaEnBase, PalabrasEnCualquierOrdenSinDistinguirMayusculas)
{
    BusquedaCatalogo b = Almacenes();
    b.OrderBy = QStringLiteral("ALM_Clave");
    EXPECT_EQ(Claves(b, QString()), (QStringList{"1", "2", "3", "4", "5", "6"}));  // key 0 left out
    // Each word may stand anywhere in the name but all must be present, so "norte almacen" also
    // finds "Almacen General Norte".
    EXPECT_EQ(Claves(b, QStringLiteral("norte  almacen")), (QStringList{"1", "2"}));
    EXPECT_EQ(Claves(b, QStringLiteral("NORTE general")), QStringList{"1"});
    EXPECT_TRUE(Claves(b, QStringLiteral("sur")).isEmpty());
}

TEST_P(BusquedaEnBase, ComillaPorcentajeYGuionBajoLiterales)
{
    BusquedaCatalogo b = Almacenes();
    // Unescaped, the pattern would be %50%% and would find row 4, "Bodega 500 ferreteria", as
    // well.
    EXPECT_EQ(Claves(b, QStringLiteral("50%")), QStringList{"3"});
    EXPECT_EQ(Claves(b, QStringLiteral("O'Neil")), QStringList{"5"});
    EXPECT_EQ(Claves(b, QStringLiteral("Neil_2")), QStringList{"5"});
    // As literal text this asks for three percent signs in a row, which no name has; as wildcards
    // it would list every row.
    EXPECT_TRUE(Claves(b, QStringLiteral("%%%")).isEmpty());
}

TEST_P(BusquedaEnBase, ClaveDeTextoFiltroUnionYPadres)
{
    Ejecuta(QStringLiteral("CREATE TABLE GEN_Estado (ESA_Clave VARCHAR(10) PRIMARY KEY, ESA_Descripcion VARCHAR(40));"
                           "INSERT INTO GEN_Estado VALUES ('0', 'NINGUNO');"
                           "INSERT INTO GEN_Estado VALUES ('  JAL ', 'JALISCO');"
                           "INSERT INTO GEN_Estado VALUES ('NL', 'NUEVO LEON')"));
    BusquedaCatalogo e;
    e.DabaseName = QStringLiteral("GEN_Estado");
    e.FldCve = QStringLiteral("ESA_Clave");
    e.FldName = QStringLiteral("ESA_Descripcion");
    e.TipoFldCve = 1;
    EXPECT_EQ(Claves(e, QString()), (QStringList{"JAL", "NL"}));  // the key trimmed, '0' left out

    BusquedaCatalogo b = Almacenes();
    b.FldFiltro = QStringLiteral("ALM_Zona = ?");
    // The filter comes before the words in the WHERE, so its value 2 must be bound ahead of
    // %taller%.
    b.FldFiltroValores = {2};
    b.OrderBy = QStringLiteral("ALM_Clave");
    EXPECT_EQ(Claves(b, QStringLiteral("taller")), (QStringList{"5", "6"}));
    // A join: only warehouses of a named zone, counted the same way.
    b = Almacenes();
    // GEN_Zona holds only zone 1, so the inner join drops the warehouses of zone 2. ZON_Clave is a
    // primary key, so no row is doubled and the count stays right.
    b.FldSQlstr = QStringLiteral(" INNER JOIN GEN_Zona ON ALM_Zona = ZON_Clave");
    b.OrderBy = QStringLiteral("ALM_Clave");
    long n = 0;
    EXPECT_EQ(Claves(b, QStringLiteral("bodega"), &n), (QStringList{"3", "4"}));
    EXPECT_EQ(n, 2);
    b = Almacenes();
    b.FldFind = 2;
    b.FldSCve = QStringLiteral("ALM_Zona");
    b.FldSVal = 2;
    b.OrderBy = QStringLiteral("ALM_Clave DESC");
    EXPECT_EQ(Claves(b, QString()), (QStringList{"6", "5", "2"}));
}

TEST_P(BusquedaEnBase, ProductosPorCodigoYPorDescripcion)
{
    Ejecuta(QStringLiteral(
        "CREATE TABLE GEN_Unidad (UNI_Clave SMALLINT PRIMARY KEY, UNI_Descripcion VARCHAR(20));"
        "CREATE TABLE GEN_Producto (PRD_Codigo CHAR(24) PRIMARY KEY, PRD_Descripcion CHAR(100), PRD_UnidadCompra SMALLINT);"
        "INSERT INTO GEN_Unidad VALUES (1, 'PIEZA');"
        "INSERT INTO GEN_Unidad VALUES (2, 'METRO');"
        "INSERT INTO GEN_Producto VALUES ('00123', 'TUBO PVC 1/2', 2);"
        "INSERT INTO GEN_Producto VALUES ('123', 'TUBO  PVC 3/4', 2);"
        "INSERT INTO GEN_Producto VALUES ('00124', 'TORNILLO ACERO 50% CROMO', 1);"
        "INSERT INTO GEN_Producto VALUES ('00125', 'TUBO COBRE SIN UNIDAD', 9)"));
    const auto busca = [&](const QString& texto) {
        const auto r = EjecutaBusqueda(con, ArmaBusquedaProducto(texto));
        EXPECT_TRUE(r.ok);
        QStringList claves;
        // The code and unit make one string. The code is trimmed because a CHAR(24) column may
        // come back padded with blanks.
        for (const auto& f : r.filas->Filas()) claves << f.value(0).toString().trimmed() + QLatin1Char('/') + f.value(2).toString();
        // The product search has no ORDER BY, so the rows are sorted here before they are
        // compared.
        claves.sort();
        EXPECT_EQ(r.cantidad, long(claves.size()));
        return claves;
    };
    EXPECT_EQ(busca(QStringLiteral("00123")), QStringList{"00123/METRO"});  // exact code, no description search
    EXPECT_EQ(busca(QStringLiteral("tubo pvc")), QStringList{"00123/METRO"});  // the blanks as typed
    EXPECT_EQ(busca(QStringLiteral("TUBO  PVC")), QStringList{"123/METRO"});
    // The percent sign makes the text not numeric, so it goes to the description search, where the
    // sign is escaped.
    EXPECT_EQ(busca(QStringLiteral("50%")), QStringList{"00124/PIEZA"});
    // A product whose purchase unit is missing is neither listed nor counted.
    EXPECT_EQ(busca(QString()), (QStringList{"00123/METRO", "00124/PIEZA", "123/METRO"}));
    // The text matches product 00125, but its unit 9 does not exist in GEN_Unidad.
    EXPECT_TRUE(busca(QStringLiteral("sin unidad")).isEmpty());
}

// Supplies the parameters for the TEST_P cases above; without an instantiation their bodies would
// not run.
PROVEXA_INSTANCIA_MOTORES(BusquedaEnBase);

}  // namespace
