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
        if (IsSkipped()) return;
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
    ASSERT_EQ(e.columnas.size(), 7u);
    EXPECT_EQ(e.llavePrimaria.join(QLatin1Char(',')).toLower(), QStringLiteral("mue_clave,mue_folio"));
    struct Caso {
        const char* tipo;  // as each engine spells it, lower case
        int tipoCampo;
        int precision, escala;
        bool nulo;
    };
    const Caso sqlite[] = {{"smallint", kTipoNumerico, 0, 0, false}, {"int", kTipoNumerico, 0, 0, false},
                           {"varchar(30)", kTipoTexto, 0, 0, true},   {"numeric(18,4)", kTipoNumerico, 18, 4, false},
                           {"numeric(9,6)", kTipoNumerico, 9, 6, true}, {"datetime", kTipoFecha, 0, 0, true},
                           {"bit", kTipoNumerico, 0, 0, false}};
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
    EXPECT_EQ(e.columnas[2].tamano, 30);
}

TEST_P(LecturaEsquema, TablasYVistasPorSeparado)
{
    QStringList tablas, vistas;
    ASSERT_TRUE(LeeTablas(*con, tablas));
    ASSERT_TRUE(LeeTablas(*con, vistas, true));
    for (auto& t : tablas) t = t.toLower();
    for (auto& v : vistas) v = v.toLower();
    EXPECT_EQ(tablas, QStringList({QStringLiteral("gen_auto"), QStringLiteral("gen_muestra")}));
    EXPECT_EQ(vistas, QStringList({QStringLiteral("gen_vistamuestra")}));
}

PROVEXA_INSTANCIA_MOTORES(LecturaEsquema);
