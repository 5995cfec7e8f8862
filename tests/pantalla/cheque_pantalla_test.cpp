// The cheque window typed by a clerk on a real display: Tab goes down the header as it reads,
// and from the concept into the documents' grid.
#include <QPointer>

#include "budget/base_contable.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/forms/registro_formas.h"
#include "pantalla/soporte_pantalla.h"
#include "pantalla/teclado_x.h"
#include "pantalla/tesoreria_pantalla.h"
#include "platform/controls/stext.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/forms/frm_genera_cheques.h"
#include "treasury/procedimientos_tesoreria.h"

namespace provexa::pruebas::pantalla {
namespace {

class ChequeEnPantalla : public TesoreriaEnPantalla<pagos::frmGeneraCheques> {
protected:
    void SetUp() override
    {
        TesoreriaEnPantalla::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // checked again here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        gUsuarioContable = 1;
    }
};

TEST_P(ChequeEnPantalla, TabSigueElEncabezadoYLlegaALaRejilla)
{
    RequierePantalla();
    const DialogosReales dialogos;
    // The cast gives null if the registry opens another class, and the assertion below stops the
    // test before the pointer is used.
    forma = qobject_cast<pagos::frmGeneraCheques*>(
        AbreForma(QStringLiteral("frmGeneraCheques"), QStringLiteral("GENCHEQUES"), {}, Presentacion::Propia));
    ASSERT_TRUE(forma);
    forma->resize(1340, 700);
    pantalla::Abre(forma.data());
    // first() needs a list that is not empty, so each account list is asserted before its first
    // field is read.
    ASSERT_FALSE(forma->txtCtaBanco.isEmpty());
    Clic(forma->txtUsuario);
    TecleaAdelantado(QStringLiteral("\t"));
    EXPECT_EQ(Foco(), forma->txtCtaBanco.first());
    EXPECT_EQ(forma->txtCtaBanco.first()->Help(), QStringLiteral("Cuenta contable del Banco"));
    ASSERT_FALSE(forma->txtCtaProveedor.isEmpty());
    EXPECT_EQ(forma->txtCtaProveedor.first()->Help(), QStringLiteral("Cuenta contable del proveedor"));
    // The first Tab must go from the beneficiary to the concept, where the second text lands; the
    // second Tab must leave it for the grid.
    Clic(forma->txtBeneficiario);
    TecleaAdelantado(QStringLiteral("PAPELERA\tPAGO DE FACTURAS\t"));
    EXPECT_EQ(forma->txtConcepto->text(), QStringLiteral("PAGO DE FACTURAS"));
    QWidget* rejilla = forma->findChild<catalogos::VistaRejilla*>(QStringLiteral("fg"));
    ASSERT_TRUE(rejilla);
    // The focus may be on the grid or on a child of it, such as a cell editor; "-" is printed when
    // no widget has it.
    EXPECT_TRUE(Foco() == rejilla || rejilla->isAncestorOf(Foco())) << (Foco() ? Foco()->objectName().toStdString() : "-");
    CapturaPantalla(QStringLiteral("cheque_en_rejilla"));
}

// TEST_P cases run only for the parameters instantiated here.
PROVEXA_INSTANCIA_MOTORES(ChequeEnPantalla);

}  // namespace
}  // namespace provexa::pruebas::pantalla
