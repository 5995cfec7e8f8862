// The writers of the four classification levels on both engines: lists, new rows with the
// key-0 rows beneath them, description and flag changes, key changes carried down to the lower
// levels and the products, deletes refused while anything still names the key.

#include "base_catalogos.h"

#include "catalogs/procedimientos_niveles.h"
#include "core/valores.h"
#include "platform/sql/errores.h"

namespace provexa::pruebas {
namespace {

// The procedure names and the table names below are parallel arrays from the top level down.
// Levels run from 1 to 4, so both are read at nivel - 1: level 3 takes GEN_SP_SSLinea and
// GEN_SubSubLinea. An entry moved in one must move in the other.
const QString kProcedimientos[] = {QStringLiteral("GEN_SP_Linea"), QStringLiteral("GEN_SP_SLinea"),
                                   QStringLiteral("GEN_SP_SSLinea"), QStringLiteral("GEN_SP_SSSLinea")};
const QString kTablas[] = {QStringLiteral("GEN_Linea"), QStringLiteral("GEN_SubLinea"),
                           QStringLiteral("GEN_SubSubLinea"), QStringLiteral("GEN_SubSubSubLinea")};

// The parents of each level in the fixture (line 1, subline 40000, sub-subline 7), nearest first.
QVariantList PadresDe(int nivel)
{
    // The full path is held nearest parent first, and the cut drops what is not above the level.
    // Level 4 takes mid(0), {7, 40000, 1}; level 2 takes mid(2), {1}; level 1 takes mid(3), an
    // empty list, as a line has no parent.
    const QVariantList todos = {7, 40000, 1};
    return todos.mid(4 - nivel);
}

// Runs the four writers through one call shape, so a test can loop over the levels. Changes are
// made through the procedures, while the stored keys are read straight from the tables, key-0 rows
// included, which the procedures' own lists leave out.
class ProcedimientosNiveles : public BaseCatalogos {
protected:
    // Action 3 stores, 4 deletes, 0 and 10 list. When storing, anterior decides the kind of write:
    // 0 adds a row, the same value as clave changes the row in place, another value moves the row
    // from anterior to clave. A refused call gives back an empty reference, which the tests check
    // as false.
    sql::RecordsetRef Llama(int nivel, int accion, qlonglong clave, qlonglong anterior, const QVariantList& padres,
                            const QString& descripcion = QString(), bool activo = true, int orden = 0,
                            sql::ConexionRef c = {})
    {
        QVariantList v = {accion, clave, anterior};
        // Appending a list to a list adds its elements, not the list as one value, so the number
        // of arguments grows with the level: six for a line, nine for a sub-sub-subline. The order
        // must match the procedure's parameters, since they go by position.
        v << padres << descripcion << activo << orden;
        return sql::EjecutaProcedimiento(c ? *c : *con, kProcedimientos[nivel - 1], v);
    }
    // Looks at con alone: an error raised on another connection handed to Llama does not show
    // here. With no error it gives 0, so a comparison with a native code fails instead of reading
    // an empty list.
    long Nativo() const { return con->Errors().isEmpty() ? 0 : con->Errors().first().nativo; }
    std::string Texto() const { return con->Errors().isEmpty() ? std::string() : con->Errors().first().descripcion.toStdString(); }

    // What the procedure lists, "key|description|flag".
    QStringList Lista(int nivel, const QVariantList& padres, int accion, int orden)
    {
        QStringList filas;
        // Key, previous key, description and flag are fillers when listing; the parents, the
        // action and the order choose the rows.
        auto rs = Llama(nivel, accion, 0, 0, padres, QString(), false, orden);
        EXPECT_TRUE(rs);
        if (!rs) return filas;
        for (; !rs->EOF_(); rs->MoveNext())
            filas << QStringLiteral("%1|%2|%3")
                         .arg(rs->Campo(0).toLongLong())
                         .arg(NuloATexto(rs->Campo(1)))
                         .arg(NuloABooleano(rs->Campo(2)) ? 1 : 0);
        return filas;
    }
    // Every stored row of a table as its keys joined by ".", key-0 rows included, sorted.
    QStringList Claves(int nivel)
    {
        // The table of a level holds its own key and those above it, so the first nivel columns
        // identify a row: for level 2, LIN_Clave and SLI_Clave.
        QStringList columnas = {QStringLiteral("LIN_Clave"), QStringLiteral("SLI_Clave"), QStringLiteral("SSL_Clave"),
                                QStringLiteral("SSS_Clave")};
        columnas = columnas.mid(0, nivel);
        QStringList filas;
        auto rs = con->Ejecuta(QStringLiteral("SELECT %1 FROM %2").arg(columnas.join(QStringLiteral(", ")),
                                                                        kTablas[nivel - 1]));
        EXPECT_TRUE(rs);
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList k;
            for (int i = 0; i < nivel; ++i) k << QString::number(rs->Campo(i).toLongLong());
            filas << k.join(QLatin1Char('.'));
        }
        // The query asks for no order, so the rows are sorted here to compare alike on either
        // engine. The sort is by text, not by number: "1.40000" would come before "1.9", and
        // expected lists have to be written that way.
        filas.sort();
        return filas;
    }
    QString ClavesProducto()
    {
        // An empty string means that product P1 is missing or the query failed, which no expected
        // path equals.
        auto rs = con->Ejecuta(
            QStringLiteral("SELECT LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave FROM GEN_Producto WHERE PRD_Codigo = 'P1'"));
        if (!rs || rs->EOF_()) return QString();
        return QStringLiteral("%1.%2.%3.%4")
            .arg(rs->Campo(0).toLongLong())
            .arg(rs->Campo(1).toLongLong())
            .arg(rs->Campo(2).toLongLong())
            .arg(rs->Campo(3).toLongLong());
    }
    // Line 1, subline 40000, sub-subline 7, sub-sub-subline 3, stored through the writers.
    void Arbol()
    {
        // Stored from the top down, since each call names as parents the rows stored just before
        // it.
        ASSERT_TRUE(Llama(1, 3, 1, 0, {}, QStringLiteral("PAPELERIA"))) << Texto();
        ASSERT_TRUE(Llama(2, 3, 40000, 0, PadresDe(2), QStringLiteral("HOJAS")));
        ASSERT_TRUE(Llama(3, 3, 7, 0, PadresDe(3), QStringLiteral("CARTA")));
        ASSERT_TRUE(Llama(4, 3, 3, 0, PadresDe(4), QStringLiteral("BLANCA")));
    }
    void ProductoEnArbol()
    {
        // The product names the whole path 1.40000.7.3, so a change or delete at any of the four
        // levels touches a key it uses.
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral(
                      "INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, SSL_Clave, "
                      "SSS_Clave, PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave) "
                      "VALUES ('P1', 'HOJA CARTA', 1, 40000, 7, 3, 0, 0, 0, 0)")),
                  1)
            << (con->Errors().isEmpty() ? std::string() : con->Errors().first().descripcion.toStdString());
    }
};

TEST_P(ProcedimientosNiveles, NuevasFilasListadasPorClaveYDescripcionSinLaClaveCero)
{
    Arbol();
    // The key-0 rows beneath each new row are there for products of levels not in use.
    EXPECT_EQ(Claves(2), (QStringList{QStringLiteral("1.0"), QStringLiteral("1.40000")}));
    EXPECT_EQ(Claves(3), (QStringList{QStringLiteral("1.0.0"), QStringLiteral("1.40000.0"), QStringLiteral("1.40000.7")}));
    EXPECT_EQ(Claves(4), (QStringList{QStringLiteral("1.0.0.0"), QStringLiteral("1.40000.0.0"),
                                      QStringLiteral("1.40000.7.0"), QStringLiteral("1.40000.7.3")}));
    const QString existentes[] = {QStringLiteral("1|PAPELERIA|1"), QStringLiteral("40000|HOJAS|1"),
                                  QStringLiteral("7|CARTA|1"), QStringLiteral("3|BLANCA|1")};
    const QString nueva = QStringLiteral("9|ARCHIVO|0");
    for (int nivel = 1; nivel <= 4; ++nivel) {
        SCOPED_TRACE(nivel);
        const QVariantList padres = PadresDe(nivel);
        ASSERT_TRUE(Llama(nivel, 3, 9, 0, padres, QStringLiteral("ARCHIVO"), false));
        const QString existente = existentes[nivel - 1];
        // Key 9 sorts after 1, 7 and 3 but before 40000, so level 2 alone lists the new row first.
        // Keys compared as text would put 40000 before 9 and fail here.
        const QStringList porClave =
            nivel == 2 ? QStringList{nueva, existente} : QStringList{existente, nueva};
        EXPECT_EQ(Lista(nivel, padres, 0, 0), porClave);
        EXPECT_EQ(Lista(nivel, padres, 10, 0), porClave);
        // Action 10 with order 1 goes by description, and ARCHIVO precedes the four existing
        // names. With order 0 it gives the same list as action 0.
        EXPECT_EQ(Lista(nivel, padres, 10, 1), (QStringList{nueva, existente}));
    }
    // Other parents list only their own rows.
    ASSERT_TRUE(Llama(1, 3, 2, 0, {}, QStringLiteral("LIMPIEZA")));
    ASSERT_TRUE(Llama(2, 3, 5, 0, {2}, QStringLiteral("ESCOBAS")));
    EXPECT_EQ(Lista(2, {2}, 0, 0), QStringList{QStringLiteral("5|ESCOBAS|1")});
    EXPECT_EQ(Lista(2, {1}, 10, 0), (QStringList{QStringLiteral("9|ARCHIVO|0"), QStringLiteral("40000|HOJAS|1")}));
}

TEST_P(ProcedimientosNiveles, DescripcionYVigenteCambiados)
{
    Arbol();
    const int claves[] = {1, 40000, 7, 3};
    for (int nivel = 1; nivel <= 4; ++nivel) {
        SCOPED_TRACE(nivel);
        const QVariantList padres = PadresDe(nivel);
        const QString k = QString::number(claves[nivel - 1]);
        // Key and previous key are equal, which changes the row in place. The two trailing spaces
        // must be gone when the row is listed.
        ASSERT_TRUE(Llama(nivel, 3, claves[nivel - 1], claves[nivel - 1], padres, QStringLiteral("NUEVA  "), true));
        EXPECT_EQ(Lista(nivel, padres, 0, 0), QStringList{k + QStringLiteral("|NUEVA|1")});
        // Same description, flag turned off: the row stays in the list and shows 0 instead of
        // vanishing.
        ASSERT_TRUE(Llama(nivel, 3, claves[nivel - 1], claves[nivel - 1], padres, QStringLiteral("NUEVA"), false));
        EXPECT_EQ(Lista(nivel, padres, 0, 0), QStringList{k + QStringLiteral("|NUEVA|0")});
    }
}

TEST_P(ProcedimientosNiveles, CambioDeClaveLlegaALosNivelesInferioresYAlProducto)
{
    Arbol();
    ProductoEnArbol();
    ASSERT_TRUE(Llama(1, 3, 5, 1, {}, QStringLiteral("PAPELERIA"))) << Texto();
    EXPECT_EQ(ClavesProducto(), QStringLiteral("5.40000.7.3"));
    EXPECT_EQ(Claves(4), (QStringList{QStringLiteral("5.0.0.0"), QStringLiteral("5.40000.0.0"),
                                      QStringLiteral("5.40000.7.0"), QStringLiteral("5.40000.7.3")}));
    EXPECT_EQ(Claves(2), (QStringList{QStringLiteral("5.0"), QStringLiteral("5.40000")}));

    ASSERT_TRUE(Llama(2, 3, 40001, 40000, {5}, QStringLiteral("HOJAS")));
    EXPECT_EQ(ClavesProducto(), QStringLiteral("5.40001.7.3"));
    EXPECT_EQ(Claves(3), (QStringList{QStringLiteral("5.0.0"), QStringLiteral("5.40001.0"), QStringLiteral("5.40001.7")}));

    ASSERT_TRUE(Llama(3, 3, 8, 7, {40001, 5}, QStringLiteral("CARTA")));
    EXPECT_EQ(ClavesProducto(), QStringLiteral("5.40001.8.3"));
    ASSERT_TRUE(Llama(4, 3, 4, 3, {8, 40001, 5}, QStringLiteral("BLANCA")));
    EXPECT_EQ(ClavesProducto(), QStringLiteral("5.40001.8.4"));
    EXPECT_EQ(Claves(4), (QStringList{QStringLiteral("5.0.0.0"), QStringLiteral("5.40001.0.0"),
                                      QStringLiteral("5.40001.8.0"), QStringLiteral("5.40001.8.4")}));
    EXPECT_EQ(Lista(4, {8, 40001, 5}, 0, 0), QStringList{QStringLiteral("4|BLANCA|1")});
}

TEST_P(ProcedimientosNiveles, CambioSobreUnaClaveGuardadaRechazado)
{
    Arbol();
    ProductoEnArbol();
    ASSERT_TRUE(Llama(1, 3, 2, 0, {}, QStringLiteral("LIMPIEZA")));
    // Gives sub-subline 7 a stored neighbour under the same parents, so moving 7 to 9 collides
    // below the top level too.
    ASSERT_TRUE(Llama(3, 3, 9, 0, PadresDe(3), QStringLiteral("OFICIO")));
    EXPECT_FALSE(Llama(1, 3, 2, 1, {}, QStringLiteral("PAPELERIA")));
    EXPECT_EQ(Nativo(), sql::nativo::kClaveDuplicada);
    EXPECT_FALSE(Llama(3, 3, 9, 7, PadresDe(3), QStringLiteral("CARTA")));
    EXPECT_EQ(Nativo(), sql::nativo::kClaveDuplicada);
    // A refused move must leave no half-done work: the product and both lines are as they were.
    EXPECT_EQ(ClavesProducto(), QStringLiteral("1.40000.7.3"));
    EXPECT_EQ(Lista(1, {}, 0, 0), (QStringList{QStringLiteral("1|PAPELERIA|1"), QStringLiteral("2|LIMPIEZA|1")}));
    EXPECT_EQ(Claves(4).size(), 6);
}

TEST_P(ProcedimientosNiveles, BorradoRechazadoMientrasAlgoNombraLaClave)
{
    Arbol();
    ProductoEnArbol();
    const int claves[] = {1, 40000, 7, 3};
    // Every level is named by the product, the upper ones also by their lower rows.
    for (int nivel = 1; nivel <= 4; ++nivel) {
        SCOPED_TRACE(nivel);
        EXPECT_FALSE(Llama(nivel, 4, claves[nivel - 1], claves[nivel - 1], PadresDe(nivel)));
        EXPECT_EQ(Nativo(), sql::nativo::kConflictoReferencia);
    }
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Producto")), 1);
    EXPECT_FALSE(Llama(1, 4, 1, 1, {}));
    EXPECT_EQ(Nativo(), sql::nativo::kConflictoReferencia);
    EXPECT_EQ(Claves(4).size(), 4);
    // From the bottom up each delete takes its key-0 rows with it.
    for (int nivel = 4; nivel >= 1; --nivel) {
        SCOPED_TRACE(nivel);
        EXPECT_TRUE(Llama(nivel, 4, claves[nivel - 1], claves[nivel - 1], PadresDe(nivel)))
            << Texto();
    }
    for (int nivel = 1; nivel <= 4; ++nivel) EXPECT_EQ(Claves(nivel), QStringList{}) << nivel;
}

TEST_P(ProcedimientosNiveles, LaClaveCeroNoSeEscribeNiSeBorra)
{
    Ejecuta(QStringLiteral("INSERT INTO GEN_Linea (LIN_Clave, LIN_Descripcion) VALUES (0, '')"));
    EXPECT_FALSE(Llama(1, 3, 0, 0, {}, QStringLiteral("CERO")));
    EXPECT_FALSE(Llama(1, 3, 10000, 0, {}, QStringLiteral("GRANDE")));
    // The largest subline key accepted is 99999, while a line is already refused at 10000: the
    // range depends on the level.
    EXPECT_TRUE(Llama(2, 3, 99999, 0, {0}, QStringLiteral("MAXIMA")));
    EXPECT_FALSE(Llama(2, 3, 100000, 0, {0}, QStringLiteral("GRANDE")));
    // Deleting key 0 reports success and removes nothing; the row is still in the table and still
    // absent from the list.
    EXPECT_TRUE(Llama(1, 4, 0, 0, {}));
    EXPECT_EQ(Claves(1), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Lista(1, {}, 0, 0), QStringList{});
}

TEST_P(ProcedimientosNiveles, ClaveNuevaGuardadaMientrasPorOtraEstacion)
{
    Arbol();
    auto otra = base->Abre();
    // The earlier defaults are written out to reach the last parameter, the second connection,
    // which stands for another workstation.
    ASSERT_TRUE(Llama(2, 3, 12, 0, {1}, QStringLiteral("DE LA OTRA"), true, 0, otra));
    // Previous key 0 asks for a new row, so a key stored meanwhile is refused as a duplicate
    // instead of being overwritten. The list below keeps the other station's description.
    EXPECT_FALSE(Llama(2, 3, 12, 0, {1}, QStringLiteral("MIA")));
    EXPECT_EQ(Nativo(), sql::nativo::kClaveDuplicada);
    EXPECT_EQ(Lista(2, {1}, 0, 0), (QStringList{QStringLiteral("12|DE LA OTRA|1"), QStringLiteral("40000|HOJAS|1")}));
}

}  // namespace

// Gives the parameterised tests above their engines; a TEST_P suite that is not instantiated runs
// no cases.
PROVEXA_INSTANCIA_MOTORES(ProcedimientosNiveles);

}  // namespace provexa::pruebas
