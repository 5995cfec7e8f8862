#include <gtest/gtest.h>

#include <limits>

#include "core/limites_columna.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

LimiteColumna NumericoLimites(int enteros, int decimales)
{
    LimiteColumna l;
    l.tipo = kTipoNumerico;
    l.digitosEnteros = enteros;
    l.decimales = decimales;
    return l;
}

// The refusals of each value in a table of limits and values.
class LimitesGuardados : public PruebaConMotor {
protected:
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        if (IsSkipped()) return;
        Ejecuta(QStringLiteral("CREATE TABLE GEN_Limites (LIM_Clave INT PRIMARY KEY, LIM_Nombre VARCHAR(5))"));
    }
    // Whether "ABCDEFGH" fits LIM_Nombre as the limits read on `c` say.
    bool CabeNombreLargo(sql::Conexion& c)
    {
        LimitesTabla l;
        EXPECT_TRUE(l.Lee(c, QStringLiteral("GEN_Limites")));
        QStringList rechazos;
        l.Revisa({QStringLiteral("LIM_Nombre")}, {QStringLiteral("ABCDEFGH")}, rechazos);
        return rechazos.isEmpty();
    }
    void RehaceTabla(sql::Conexion& c, int caracteres)
    {
        ASSERT_TRUE(c.Ejecuta(QStringLiteral("DROP TABLE GEN_Limites")));
        ASSERT_TRUE(c.Ejecuta(QStringLiteral("CREATE TABLE GEN_Limites (LIM_Clave INT PRIMARY KEY, LIM_Nombre VARCHAR(%1))")
                                  .arg(caracteres)));
    }
};

}  // namespace

// Whole digits and decimals are worked out without text where no rounding can carry; where one
// can (…9.995, 0.6 with no decimals) the value is still refused or kept exactly as before.
TEST(LimitesColumna, CifrasEnterasYDecimalesDeNumeros)
{
    const struct {
        const char* caso;
        LimiteColumna limite;
        QVariant valor;
        bool cabe;
    } casos[] = {
        {"entero de tres cifras", NumericoLimites(3, 2), 999, true},
        {"entero de cuatro cifras", NumericoLimites(3, 2), 1000, false},
        {"entero negativo", NumericoLimites(3, 2), -999, true},
        {"cero en columna sin enteros", NumericoLimites(0, 4), 0, true},
        {"uno en columna sin enteros", NumericoLimites(0, 4), 1, false},
        {"el menor entero de 64 bits", NumericoLimites(18, 0), qlonglong(std::numeric_limits<qint64>::min()), false},
        {"decimal que no sube", NumericoLimites(3, 2), 999.994, true},
        {"decimal que sube a otra cifra", NumericoLimites(3, 2), 999.995, false},
        {"decimal que sube sin otra cifra", NumericoLimites(3, 2), 99.999, true},
        {"fracción que sube a la unidad", NumericoLimites(0, 0), 0.6, false},
        {"fracción que no sube", NumericoLimites(0, 0), 0.4, true},
        {"decimal negativo que sube", NumericoLimites(3, 2), -999.996, false},
        {"decimal corriente", NumericoLimites(14, 4), 12.25, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(!RevisaValorColumna(c.limite, c.valor, QStringLiteral("Importe")).has_value(), c.cabe);
    }
}

TEST(LimitesColumna, RedondeoADecimalesDeLaColumna)
{
    const struct {
        const char* caso;
        double valor;
        int decimales;
        double esperado;
    } casos[] = {
        {"sus decimales caben", 12.25, 4, 12.25},
        {"medio", 3.5, 4, 3.5},
        {"el doble más cercano a 0.3 por una suma", 0.1 + 0.2, 4, 0.3},
        {"un decimal de más", 1.00005, 4, 1.0001},
        {"negativo", -2.675, 2, -2.68},
        {"sin decimales", 2.5, 0, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QVariant r = RedondeaADecimalesDeColumna(NumericoLimites(14, c.decimales), c.valor);
        EXPECT_EQ(r.toDouble(), c.esperado);
    }
}

// The limits are kept for the session, and read again whenever what they were read from may
// have changed: a table made again on this connection, one made again inside a transaction that
// is then undone, and on SQLite one made again by another workstation.
TEST_P(LimitesGuardados, SeLeenDeNuevoCuandoCambiaLaTabla)
{
    EXPECT_FALSE(CabeNombreLargo(*con));
    EXPECT_FALSE(CabeNombreLargo(*con));
    RehaceTabla(*con, 10);
    EXPECT_TRUE(CabeNombreLargo(*con));

    ASSERT_TRUE(con->BeginTrans());
    RehaceTabla(*con, 5);
    EXPECT_FALSE(CabeNombreLargo(*con));
    ASSERT_TRUE(con->RollbackTrans());
    EXPECT_TRUE(CabeNombreLargo(*con)) << "los límites de una tabla deshecha se quedaron";

    if (EsPostgres()) return;
    const sql::ConexionRef otra = base->Abre();
    ASSERT_TRUE(otra);
    RehaceTabla(*otra, 5);
    otra->Cierra();
    EXPECT_FALSE(CabeNombreLargo(*con)) << "no se vio la tabla hecha de nuevo por otra estación";
}

PROVEXA_INSTANCIA_MOTORES(LimitesGuardados);
