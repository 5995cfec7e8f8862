// The level names saved by any caller are refused as their window refuses them, with its
// message and nothing stored: no account level to name, a print level past the account levels.
#include "admin/nombres_niveles.h"
#include "base_empresa.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class NombresNivelesRechaza : public PruebaEmpresa {};

TEST_P(NombresNivelesRechaza, LoQueLaVentanaRehusaNoSeGuarda)
{
    const QStringList tres{QStringLiteral("Mayor"), QStringLiteral("Subcuenta"), QStringLiteral("Auxiliar")};
    const struct {
        const char* caso;
        admin::NombresNiveles nombres;
        QString mensaje;
    } casos[] = {
        {"sin niveles de cuenta", {.cuentas = {}, .ccostos = {QStringLiteral("Dependencia")}, .nivelImprimir = 0},
         QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta")},
        {"nivel de impresion pasado", {.cuentas = tres, .ccostos = {}, .nivelImprimir = 4},
         QStringLiteral("El nivel no puede ser mayor al numero de niveles de la cuenta contable.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos.Limpia();
        EXPECT_FALSE(admin::GuardaNombresNiveles(con, 2, c.nombres));
        EXPECT_EQ(dialogos.Textos(), QStringList{c.mensaje});
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Empresa_EtiquetasNombres")).toInt(), 0);
    }
    EXPECT_TRUE(admin::GuardaNombresNiveles(con, 2, {.cuentas = tres, .ccostos = {}, .nivelImprimir = 3}));
    bool ok = false;
    const auto leidos = admin::LeeNombresNiveles(con, 2, ok);
    ASSERT_TRUE(leidos);
    EXPECT_EQ(leidos->nivelImprimir, 3);
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(NombresNivelesRechaza);
