/*
 * Checks catalogue definitions of the form "name,table|key,width|description,width|…" from text to
 * query: they are parsed, kept in a registry by name, turned into a SELECT and used to find the
 * description of a key. It also checks how sAdo reads its data source text to choose an engine, a
 * file or a server and port. The RegistroCatalogos and sAdo tests work in memory only. The
 * BusquedaCatalogo tests need a database and run on the engine their parameter gives.
 */
#include <gtest/gtest.h>

#include "platform/datos/catalogos.h"
#include "platform/datos/sado.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::datos;
using namespace provexa::pruebas;

namespace {

// One definition text and the parts it must give. The first column is the key and the second the
// description; otras is only the number of columns after those two.
struct CasoDefinicion {
    const char* texto;
    const char* nombre;
    const char* tabla;
    const char* clave;
    int anchoClave;
    const char* descripcion;
    int anchoDescripcion;
    int otras;
};

}  // namespace

// The part before the first bar holds one name or two. With one, as in GEN_Proveedor, name and
// table are the same; with two, as in "DEPARTAMENTO,GEN_DirecDepa", the first is the name to look
// up and the second the table to read. GEN_SubDirecDepa has four columns, so two are left for
// otras.
TEST(RegistroCatalogos, InterpretaLasDefinicionesDelMenuPrincipal)
{
    const CasoDefinicion casos[] = {
        {"GEN_Proveedor|PRO_CLAVE,5|PRO_Nombre,80", "GEN_Proveedor", "GEN_Proveedor", "PRO_CLAVE", 5, "PRO_Nombre", 80, 0},
        {"GEN_SubDirecDepa|SDD_ClaveSubDire,4|SDD_NombreSD,40|SDD_TitularSD,60|SDD_ClaveDire,4", "GEN_SubDirecDepa",
         "GEN_SubDirecDepa", "SDD_ClaveSubDire", 4, "SDD_NombreSD", 40, 2},
        {"DEPARTAMENTO,GEN_DirecDepa|DYD_ClaveDepa,10|DYD_NombreDD,40|DYD_TitularDD,60", "DEPARTAMENTO",
         "GEN_DirecDepa", "DYD_ClaveDepa", 10, "DYD_NombreDD", 40, 1},
        {"INVENTARIO,INV_Activo|ACT_Inventario,15|ACT_Descripcion,50", "INVENTARIO", "INV_Activo", "ACT_Inventario", 15,
         "ACT_Descripcion", 50, 0},
        {"INV_TipoOrigenDestino,INV_TipoOrigenDestino|TOD_CLave,4|TOD_Descripcion,50", "INV_TipoOrigenDestino",
         "INV_TipoOrigenDestino", "TOD_CLave", 4, "TOD_Descripcion", 50, 0},
        // The blank before the width is kept in the registered text.
        {"COM_FormaPago|PAG_FormaPago,4|PAG_Descripcion, 50", "COM_FormaPago", "COM_FormaPago", "PAG_FormaPago", 4,
         "PAG_Descripcion", 50, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        auto d = InterpretaDefinicionCatalogo(QString::fromUtf8(c.texto));
        // Stops here when the text was refused, because the lines below dereference the result.
        ASSERT_TRUE(d);
        EXPECT_EQ(d->nombre, QString::fromUtf8(c.nombre));
        EXPECT_EQ(d->tabla, QString::fromUtf8(c.tabla));
        EXPECT_EQ(d->clave.nombre, QString::fromUtf8(c.clave));
        EXPECT_EQ(d->clave.ancho, c.anchoClave);
        EXPECT_EQ(d->descripcion.nombre, QString::fromUtf8(c.descripcion));
        EXPECT_EQ(d->descripcion.ancho, c.anchoDescripcion);
        EXPECT_EQ(int(d->otras.size()), c.otras);
    }
}

TEST(RegistroCatalogos, RegistraLasVeintisieteDelMenuPrincipal)
{
    const char* const definiciones[] = {
        "GEN_Proveedor|PRO_CLAVE,5|PRO_Nombre,80", "GEN_Tipomoneda|TIM_Clave,2|TIM_Descripcion,30",
        "GEN_TipoImpuesto|TII_Clave,2|TII_Descripcion,30", "GEN_Unidad|UNI_Clave,2|UNI_Descripcion,20",
        "GEN_Producto|PRD_Codigo,30|PRD_Descripcion,100", "GEN_AgrupadorProducto|AGP_Clave,2|AGP_Descripcion,50",
        "GEN_TipoProducto|TIP_Clave,2|TIP_Descripcion,50", "GEN_Linea|LIN_Clave,4|LIN_Descripcion,50",
        "GEN_SubLinea|SLI_Clave,5|SLI_Descripcion,50", "GEN_SubSubLinea|SSL_Clave,4|SSL_Descripcion,50",
        "GEN_SubSubSubLinea|SSS_Clave,4|SSS_Descripcion,50",
        "GEN_SubDirecDepa|SDD_ClaveSubDire,4|SDD_NombreSD,40|SDD_TitularSD,60|SDD_ClaveDire,4",
        "GEN_DirecDepa|DYD_ClaveDire,4|DYD_NombreDD,40|DYD_TitularDD,60",
        "DEPARTAMENTO,GEN_DirecDepa|DYD_ClaveDepa,10|DYD_NombreDD,40|DYD_TitularDD,60",
        "COM_PersonalCOMPRAS|PCO_Clave,3|PCO_Nombre,40", "GEN_Area|CAT_Clave,4|CAT_Descripcion,50",
        "GEN_Personal|CAT_Clave,6|CAT_Nombre,50", "INV_Activo|ACT_Clave,6|ACT_Descripcion,100",
        "INVENTARIO,INV_Activo|ACT_Inventario,15|ACT_Descripcion,50", "INV_Bodega|ACT_Clave,4|ACT_Descripcion,50",
        "GEN_Grupo|LIN_Clave,4|LIN_Descripcion,50", "GEN_SubGrupo|SLI_Clave,4|SLI_Descripcion,50",
        "INV_Clasificacion|CLS_Clave,4|CLS_Descripcion,50", "INV_Almacen|ALM_CLAVE,4|ALM_NOMBRE,50",
        "INV_Ubicaciones|UBI_Clave,4|UBI_Descripcion,50",
        "INV_TipoOrigenDestino,INV_TipoOrigenDestino|TOD_CLave,4|TOD_Descripcion,50",
        "COM_FormaPago|PAG_FormaPago,4|PAG_Descripcion, 50",
    };
    // The same definitions go through sAdo this time, which must pass them on to its registry.
    sAdo ado;
    // Emptied first, so that the count below is of these definitions alone.
    ado.LimpiaCatalogos();
    for (const char* d : definiciones) EXPECT_TRUE(ado.AgregaCatalogo(QString::fromUtf8(d))) << d;
    // The count also shows that no two of them share a name, since a repeated name would replace
    // the earlier definition instead of adding one.
    EXPECT_EQ(ado.Catalogos().Catalogos().size(), 27u);
    // Two look-ups read GEN_DirecDepa and INV_Activo under other names.
    EXPECT_EQ(ado.Catalogo(QStringLiteral("DEPARTAMENTO"))->tabla, QStringLiteral("GEN_DirecDepa"));
    // Both catalogues read one table but by different keys: the direction here, the department
    // under DEPARTAMENTO. Looking up by table instead of by name would mix them.
    EXPECT_EQ(ado.Catalogo(QStringLiteral("GEN_DirecDepa"))->clave.nombre, QStringLiteral("DYD_ClaveDire"));
    EXPECT_EQ(ado.Catalogo(QStringLiteral("INVENTARIO"))->clave.nombre, QStringLiteral("ACT_Inventario"));
    EXPECT_EQ(ado.Catalogo(QStringLiteral("INV_Activo"))->clave.nombre, QStringLiteral("ACT_Clave"));
}

// The names end up as plain text inside a SELECT, so a table or column that is not a simple
// identifier has to be refused when it is parsed.
TEST(RegistroCatalogos, RechazaDefinicionesMalFormadasOPeligrosas)
{
    // In order: nothing at all, no columns, no description, a key without width, a width that is
    // not a number, SQL after the table, SQL inside a column, and three names where two is the
    // limit.
    for (const char* malo : {"", "GEN_Linea", "GEN_Linea|LIN_Clave,4", "GEN_Linea|LIN_Clave|LIN_Descripcion,50",
                             "GEN_Linea|LIN_Clave,cuatro|LIN_Descripcion,50", "GEN_Linea; DROP TABLE X|A,1|B,2",
                             "GEN_Linea|LIN_Clave,4|LIN_Descripcion) FROM X --,50", "A,B,C|D,1|E,2"}) {
        SCOPED_TRACE(malo);
        EXPECT_FALSE(InterpretaDefinicionCatalogo(QString::fromUtf8(malo)));
    }
}

TEST(RegistroCatalogos, BuscaPorNombreSinImportarMayusculasYLaUltimaDefinicionGana)
{
    RegistroCatalogos r;
    EXPECT_TRUE(r.AgregaCatalogo(QStringLiteral("GEN_DirecDepa|DYD_ClaveDire,4|DYD_NombreDD,40|DYD_TitularDD,60")));
    EXPECT_TRUE(r.AgregaCatalogo(QStringLiteral("DEPARTAMENTO,GEN_DirecDepa|DYD_ClaveDepa,10|DYD_NombreDD,40")));
    // A refused definition must leave the registry as it was: the size is still 2 afterwards.
    EXPECT_FALSE(r.AgregaCatalogo(QStringLiteral("roto")));
    ASSERT_EQ(r.Catalogos().size(), 2u);
    ASSERT_TRUE(r.Busca(QStringLiteral("departamento")));
    EXPECT_EQ(r.Busca(QStringLiteral("departamento"))->clave.nombre, QStringLiteral("DYD_ClaveDepa"));
    EXPECT_EQ(r.Busca(QStringLiteral("gen_direcdepa"))->clave.nombre, QStringLiteral("DYD_ClaveDire"));
    // An unknown name gives a null pointer, so callers have to test the result before using it.
    EXPECT_EQ(r.Busca(QStringLiteral("GEN_Linea")), nullptr);

    // Same name, new key width: the entry is replaced, so the size stays at 2 while the width goes
    // from 4 to 6.
    EXPECT_TRUE(r.AgregaCatalogo(QStringLiteral("GEN_DirecDepa|DYD_ClaveDire,6|DYD_NombreDD,40")));
    EXPECT_EQ(r.Catalogos().size(), 2u);
    EXPECT_EQ(r.Busca(QStringLiteral("GEN_DirecDepa"))->clave.ancho, 6);

    r.LimpiaCatalogos();
    EXPECT_TRUE(r.Catalogos().empty());
}

TEST(RegistroCatalogos, ConsultaConColumnasYCondicion)
{
    auto d = InterpretaDefinicionCatalogo(QStringLiteral("GEN_DirecDepa|DYD_ClaveDire,4|DYD_NombreDD,40|DYD_TitularDD,60"));
    ASSERT_TRUE(d);
    // The columns come in the order of the definition: key, description, others. Without a
    // condition there is no WHERE at all.
    EXPECT_EQ(ConsultaCatalogo(*d), QStringLiteral("SELECT DYD_ClaveDire, DYD_NombreDD, DYD_TitularDD FROM GEN_DirecDepa"));
    EXPECT_EQ(ConsultaCatalogo(*d, QStringLiteral("DYD_ClaveDepa = 0")),
              QStringLiteral("SELECT DYD_ClaveDire, DYD_NombreDD, DYD_TitularDD FROM GEN_DirecDepa WHERE DYD_ClaveDepa = 0"));
}

TEST(sAdo, ArmaLosDatosDeConexionDelOrigen)
{
    sAdo ado;
    // The "sqlite:" prefix selects the file engine; what follows is a folder and InitialCatalog
    // the file in it. Only the end of the path is compared, as the folder above depends on where
    // the program runs.
    ado.DataSource = QStringLiteral("sqlite:empresas");
    ado.InitialCatalog = QStringLiteral("Empresa1.db");
    auto d = ado.DatosDeConexion();
    EXPECT_EQ(d.motor, sql::Motor::SQLite);
    EXPECT_TRUE(d.archivo.endsWith(QStringLiteral("/empresas/Empresa1.db")));

    // Without the prefix the text is a server with an optional port, and InitialCatalog becomes
    // the database name.
    ado.DataSource = QStringLiteral("servidor.local:5433");
    ado.InitialCatalog = QStringLiteral("provexa");
    ado.UserID = QStringLiteral("compras");
    auto p = ado.DatosDeConexion();
    EXPECT_EQ(p.motor, sql::Motor::PostgreSQL);
    EXPECT_EQ(p.servidor, QStringLiteral("servidor.local"));
    EXPECT_EQ(p.puerto, 5433);
    EXPECT_EQ(p.base, QStringLiteral("provexa"));
    EXPECT_EQ(p.usuario, QStringLiteral("compras"));

    // Server addresses, IPv6 ones included.
    const struct {
        const char* origen;
        // A bare IPv6 address is full of colons, so "2001:db8::10" is taken whole and its 10 is
        // not a port. Brackets mark where the address ends: "[::1]:5433" gives ::1 and 5433. Text
        // that fits neither form, such as "[::1" or "servidor:abc", stays whole as the server
        // name.
        const char* servidor;
        // 5432 is expected wherever no valid port could be read.
        int puerto;
    } direcciones[] = {
        {"::1", "::1", 5432},
        {"[::1]:5433", "::1", 5433},
        {"[::1]", "::1", 5432},
        {"[fe80::1%eth0]:6000", "fe80::1%eth0", 6000},
        {"2001:db8::10", "2001:db8::10", 5432},
        {" 10.0.0.5:5434 ", "10.0.0.5", 5434},
        {"servidor", "servidor", 5432},
        {"servidor:abc", "servidor:abc", 5432},
        {"[::1", "[::1", 5432},
        {"[::1]x", "[::1]x", 5432},
    };
    for (const auto& c : direcciones) {
        ado.DataSource = QString::fromUtf8(c.origen);
        const auto q = ado.DatosDeConexion();
        EXPECT_EQ(q.servidor, QString::fromUtf8(c.servidor)) << c.origen;
        EXPECT_EQ(q.puerto, c.puerto) << c.origen;
    }
}

// Adds nothing to its base; it gives these tests a suite name of their own to instantiate.
class BusquedaCatalogo : public PruebaConMotor {};

TEST_P(BusquedaCatalogo, DescripcionDeUnaClaveConRestriccion)
{
    // Directions and departments share the table: department 0 is the row of the direction itself.
    // Key 1 alone therefore matches two rows, and department 10 exists in two directions.
    Ejecuta(QStringLiteral("CREATE TABLE GEN_DirecDepa (DYD_ClaveDire INT, DYD_ClaveDepa INT, DYD_NombreDD VARCHAR(40));"
                           "INSERT INTO GEN_DirecDepa VALUES (1, 0, 'DIRECCION DE OBRAS');"
                           "INSERT INTO GEN_DirecDepa VALUES (1, 10, 'BACHEO');"
                           "INSERT INTO GEN_DirecDepa VALUES (2, 10, 'ALUMBRADO')"));
    auto dir = InterpretaDefinicionCatalogo(QStringLiteral("GEN_DirecDepa|DYD_ClaveDire,4|DYD_NombreDD,40"));
    auto depa = InterpretaDefinicionCatalogo(QStringLiteral("DEPARTAMENTO,GEN_DirecDepa|DYD_ClaveDepa,10|DYD_NombreDD,40"));
    ASSERT_TRUE(dir && depa);

    // The restriction leaves only the row (1, 0) of the two that have direction 1.
    auto r = BuscaDescripcion(*con, *dir, 1, QStringLiteral("DYD_ClaveDepa = 0"));
    EXPECT_TRUE(r.encontrado);
    EXPECT_EQ(r.descripcion, QStringLiteral("DIRECCION DE OBRAS"));

    // The key comes as text although the column is INT, and must still match. Of the two rows with
    // department 10, the restriction picks the one of direction 2.
    r = BuscaDescripcion(*con, *depa, QStringLiteral("10"), QStringLiteral("DYD_ClaveDire = 2"));
    EXPECT_TRUE(r.encontrado);
    EXPECT_EQ(r.descripcion, QStringLiteral("ALUMBRADO"));

    // A key that is not there is an ordinary answer, told apart from a failed query by the
    // separate error flag.
    r = BuscaDescripcion(*con, *dir, 7);
    EXPECT_FALSE(r.encontrado);
    EXPECT_FALSE(r.error);

    // A key column given by the field must be a plain identifier.
    r = BuscaDescripcion(*con, *dir, 1, {}, QStringLiteral("1=1 OR DYD_ClaveDire"));
    EXPECT_TRUE(r.error);
}

// A TEST_P suite runs only once it is instantiated with its parameters.
PROVEXA_INSTANCIA_MOTORES(BusquedaCatalogo);
