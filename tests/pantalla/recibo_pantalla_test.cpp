// The official receipt's header typed ahead by a clerk on a real display: the keys go along the
// header as it reads, and the beneficiary proposed from the name is replaced by what is typed.
#include <QPointer>

#include "budget/base_contable.h"
#include "core/forms/registro_formas.h"
#include "pantalla/soporte_pantalla.h"
#include "pantalla/teclado_x.h"
#include "pantalla/tesoreria_pantalla.h"
#include "platform/controls/stext.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/forms/vd_frm_recibo_sol_pago_alt.h"
#include "treasury/procedimientos_tesoreria.h"

namespace provexa::pruebas::pantalla {
namespace {

using ReciboEnPantalla = TesoreriaEnPantalla<recibos::VDfrmReciboSolPagoAlt>;

TEST_P(ReciboEnPantalla, ElEncabezadoSeTecleaComoSeLee)
{
    RequierePantalla();
    const DialogosReales dialogos;
    forma = qobject_cast<recibos::VDfrmReciboSolPagoAlt*>(
        AbreForma(QStringLiteral("VDfrmReciboSolPagoAlt"), QStringLiteral("mnuCapturaSolicPago"), {}, Presentacion::Propia));
    ASSERT_TRUE(forma);
    forma->resize(1340, 620);
    pantalla::Abre(forma.data());
    namespace d = recibos::dato;
    ASSERT_EQ(Foco(), forma->txtFolio);
    // "G" picks "Gastos por comprobar" in the type beside the date, which shows its account.
    TecleaAdelantado(QStringLiteral("\t77\t03/03/2026\tG\tTESORERIA\tVIATICOS\tJUAN PEREZ\tPAPELERA\t"), 30);
    EXPECT_EQ(forma->txtDato[d::kReferencia]->text(), QStringLiteral("77"));
    EXPECT_EQ(forma->txtDato[d::kFecha]->text(), QStringLiteral("03/03/2026"));
    EXPECT_EQ(forma->TipoSeleccionado(), 2);
    EXPECT_EQ(forma->txtDato[d::kUnidadResp]->text(), QStringLiteral("TESORERIA"));
    EXPECT_EQ(forma->txtDato[d::kConcepto]->text(), QStringLiteral("VIATICOS"));
    EXPECT_EQ(forma->txtDato[d::kNombre]->text(), QStringLiteral("JUAN PEREZ"));
    EXPECT_EQ(forma->txtDato[d::kBeneficiario]->text(), QStringLiteral("PAPELERA"));
    // From the beneficiary on down the accounts, not back up to the type.
    ASSERT_FALSE(forma->txtCtaProveedor.isEmpty());
    EXPECT_EQ(Foco(), forma->txtCtaProveedor.first());
    TecleaAdelantado(QString(forma->txtCtaProveedor.size(), QLatin1Char('\t')), 30);
    EXPECT_EQ(Foco(), forma->txtCtaGastosXComprobar.first());
    CapturaPantalla(QStringLiteral("recibo_encabezado"));
}

PROVEXA_INSTANCIA_MOTORES(ReciboEnPantalla);

}  // namespace
}  // namespace provexa::pruebas::pantalla
