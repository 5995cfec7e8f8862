// The official receipt's header typed ahead by a clerk on a real display: the keys go along the
// header as it reads, and the beneficiary proposed from the name is replaced by what is typed. A
// committed receipt exercised from the window: its ledger rows carry its lines as stored.
#include <QPointer>

#include "requests/contexto_abierto.h"
#include "budget/base_contable.h"
#include "core/forms/registro_formas.h"
#include "pantalla/soporte_pantalla.h"
#include "pantalla/teclado_x.h"
#include "pantalla/tesoreria_pantalla.h"
#include "support/recibo_de_prueba.h"
#include "platform/controls/stext.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/forms/vd_frm_recibo_sol_pago_alt.h"
#include "treasury/procedimientos_tesoreria.h"
#include "treasury/recibos/guarda_recibo.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"

namespace provexa::pruebas::pantalla {
namespace {

class ReciboEnPantalla : public TesoreriaEnPantalla<recibos::VDfrmReciboSolPagoAlt> {
protected:
    // The receipt window from its menu item, in a window of its own on the display.
    void AbreRecibo()
    {
        forma = qobject_cast<recibos::VDfrmReciboSolPagoAlt*>(AbreForma(
            QStringLiteral("VDfrmReciboSolPagoAlt"), QStringLiteral("mnuCapturaSolicPago"), {}, Presentacion::Propia));
        ASSERT_TRUE(forma);
        forma->resize(1340, 620);
        pantalla::Abre(forma.data());
    }
};

TEST_P(ReciboEnPantalla, ElEncabezadoSeTecleaComoSeLee)
{
    RequierePantalla();
    const DialogosReales dialogos;
    ASSERT_NO_FATAL_FAILURE(AbreRecibo());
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

TEST_P(ReciboEnPantalla, UnReciboComprometidoSeEjerceConSusLineasComoSeGuardaron)
{
    RequierePantalla();
    // Folio 1 committed with one line of 120.50 whose budget was stored to the ten-thousandth;
    // entry E 9 of 3 February is in accounting.
    ASSERT_TRUE(recibos::GuardaRecibo(pruebas::ContextoAbierto(), *con, ReciboDeUnaLinea(TextoAMoneda(QStringLiteral("400.1234"))), {}).ok);
    EjecutaContable(QStringLiteral("INSERT INTO [Polizas Ejercicio] (PTPOL, PNPOL, PFEC) VALUES (?, ?, ?)"),
                    {QStringLiteral("E"), 9, QDate(2026, 2, 3).startOfDay()});
    const DialogosReales dialogos;
    ASSERT_NO_FATAL_FAILURE(AbreRecibo());
    namespace d = recibos::dato;
    Clic(forma->BARRA->Boton(ui::BotonBarra::Inicio));
    ASSERT_TRUE(forma->lblComprometido->isVisibleTo(forma));
    Clic(forma->chkEjercer);
    ASSERT_TRUE(forma->chkEjercer->isChecked());
    ASSERT_EQ(Foco(), forma->txtDato[d::kPoliza]);
    Escribe(QStringLiteral("9"));
    Tab();
    ASSERT_EQ(Foco(), forma->txtDato[d::kTipoPoliza]) << Foco()->objectName().toStdString();
    Escribe(QStringLiteral("E"));
    Tab();
    ASSERT_EQ(Foco(), forma->txtDato[d::kFechaEjercido]) << Foco()->objectName().toStdString();
    Escribe(QStringLiteral("03/02/2026"));
    Tab();
    // The entry found, the toolbar takes the focus.
    EXPECT_EQ(Foco(), forma->BARRA) << Foco()->objectName().toStdString();
    CapturaPantalla(QStringLiteral("recibo_ejercer"));
    Clic(forma->BARRA->Boton(ui::BotonBarra::Guardar));
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPA_Estatus FROM COM_VDReciboSolicPago WHERE SPA_Folio = 1")).toString(),
              QStringLiteral("A"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago WHERE QPC_Liquidado = 120.5 AND "
                                   "QPC_Asignado = 400.1234"))
                  .toInt(),
              1);
    EXPECT_EQ(forma->txtFolio->text(), QStringLiteral("2"));
}

PROVEXA_INSTANCIA_MOTORES(ReciboEnPantalla);

}  // namespace
}  // namespace provexa::pruebas::pantalla
