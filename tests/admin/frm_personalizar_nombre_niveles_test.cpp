// The names of the account and cost-centre levels: one box per level of the masks, the print
// level bounded by the account levels, and the row of the company in use.
#include "admin/forms/frm_personalizar_nombre_niveles.h"
#include "admin/nombres_niveles.h"
#include "base_empresa.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class NombresDeNiveles : public PruebaEmpresa {};

TEST_P(NombresDeNiveles, UnaCajaPorNivelYElNivelDeImpresionAcotado)
{
    Parametros().EMP_EnlaceContable = true;
    Parametros().EMP_DBaseContableCta = ajuste;
    auto* f = new frmPersonalizarNombreNiveles;
    EXPECT_EQ(f->NivelesCuenta(), 3);
    EXPECT_EQ(f->NivelesCCosto(), 3);
    ASSERT_EQ(f->txtCuenta.size(), 3);
    EXPECT_EQ(f->lblCuenta[2]->text(), QStringLiteral("Nivel 3"));
    const QStringList nombres{QStringLiteral("Mayor"), QStringLiteral("Subcuenta"), QStringLiteral("Auxiliar")};
    for (int i = 0; i < 3; ++i) f->txtCuenta[i]->setText(nombres[i]);
    f->txtCentroCosto[0]->setText(QStringLiteral("Dependencia"));

    f->txtNivel->setText(4);
    EXPECT_FALSE(f->Graba());
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("El nivel no puede ser mayor al numero de niveles de la cuenta contable.")), 1);
    EXPECT_EQ(f->txtNivel->TextoSinFormato(), QStringLiteral("3"));

    // The company in use is key 2: its row, not row 1, takes the names.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_EtiquetasNombres (EMP_Clave, EMP_CtaNivel1) VALUES (1, 'Uno')"));
    gEmpClave = 2;
    EXPECT_TRUE(f->Graba());
    gEmpClave = 1;
    EXPECT_EQ(Valor(QStringLiteral("SELECT EMP_CtaNivel1 FROM GEN_Empresa_EtiquetasNombres WHERE EMP_Clave = 1")).toString(),
              QStringLiteral("Uno"));
    bool ok = false;
    const auto leidos = admin::LeeNombresNiveles(con, 2, ok);
    ASSERT_TRUE(leidos);
    EXPECT_EQ(leidos->cuentas.mid(0, 4), nombres + QStringList{QString()});
    EXPECT_EQ(leidos->ccostos.first(), QStringLiteral("Dependencia"));
    EXPECT_EQ(leidos->nivelImprimir, 3);
    delete f;
}

TEST_P(NombresDeNiveles, SinMascaraNoSeGuardaNada)
{
    auto* f = new frmPersonalizarNombreNiveles;  // the link is off: no mask
    EXPECT_EQ(f->txtCuenta.size(), 1);
    f->txtCuenta[0]->setText(QStringLiteral("Mayor"));
    EXPECT_FALSE(f->Graba());
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta")), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Empresa_EtiquetasNombres")).toInt(), 0);
    delete f;
}

PROVEXA_INSTANCIA_MOTORES(NombresDeNiveles);

}  // namespace
