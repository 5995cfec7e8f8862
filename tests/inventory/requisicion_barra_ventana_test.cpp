// The requisition window's record toolbar, headless: ALTA, GUARDAR and BAJA reach the rules and
// the window shows their outcome. Leaves a picture of the saved requisition in the build folder
// (requisicion_guardada.png).

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "core/clave_supervisor.h"
#include "core/codigo_segmentado.h"
#include "core/forms/registro_formas.h"
#include "inventory/base_requisiciones.h"
#include "inventory/forms/formas_inventario.h"
#include "inventory/forms/frm_requisiciones.h"
#include "platform/controls/controles_basicos.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"

namespace provexa::pruebas {
namespace {

using namespace requisiciones;

// Runs the real window instead of a bare controller: the toolbar clicks go through
// FrmRequisiciones, and the test checks labels, buttons, notices and tables.
class BarraVentanaRq : public PruebaRequisiciones {
protected:
    void SetUp() override
    {
        PruebaRequisiciones::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that method, so it is
        // checked here before using a connection that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        Parametros().EMP_SegmentoProducto = QStringLiteral("XX");
        int segmentos = 0;
        // gSegmentosProducto is global: it is filled from the pattern here and emptied again in
        // TearDown.
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, segmentos);
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (1, 'Municipio de Prueba');"
                               "INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, "
                               "EXI_ExistenciaActual, EXI_CostoActual) VALUES (1, 'A1', 999999, 1, 50, 2)"));
        // AbreForma finds the window by its name, so the forms must be registered before the test
        // opens one.
        RegistraFormasInventario();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<FrmRequisiciones*>(w)) w->close();
        // Qt holds deferred deletions until control returns to an event loop, and none runs here.
        // They are sent by hand so the windows are gone before the base class tears down what they
        // use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InstalaDialogosSupervisor({}, {});
        gSegmentosProducto = {};
        PruebaRequisiciones::TearDown();
    }
};

TEST_P(BarraVentanaRq, AltaGuardarYBajaDesdeLaBarra)
{
    // QPointer turns null if the window is destroyed, which can happen while events run; that is
    // why it is asserted again after the wait.
    QPointer<FrmRequisiciones> f = qobject_cast<FrmRequisiciones*>(
        AbreForma(NombreForma(VarianteRequisicion::Estandar), QStringLiteral("Inventario5"), {}, Presentacion::Propia));
    ASSERT_TRUE(f);
    f->resize(1200, 700);
    f->activateWindow();
    QApplication::setActiveWindow(f);
    // Waits at most 200 x 10 ms, about two seconds, for activation. Not becoming active is no
    // failure, since a headless platform may not report it.
    for (int i = 0; i < 200 && f && !f->isActiveWindow(); ++i) QTest::qWait(10);
    ASSERT_TRUE(f);

    dialogos.respuestas.push_back(Respuesta::Si);
    f->BtnBarra1->btnALTAClick();
    ControladorRequisicion& c = f->Controlador();
    ASSERT_TRUE(c.estado.mensajeALTA);
    EXPECT_TRUE(f->MensajeALTA->isVisible());
    c.enc.destino = c.enc.almacen = QStringLiteral("1");
    c.enc.fecha = QDate(2026, 11, 5);
    c.enc.direccion = QStringLiteral("12");
    c.enc.departamento = QStringLiteral("3");
    auto& r = c.Rejilla();
    // Two rows but one filled: the empty one must not be stored, hence one detail row and "1
    // renglón(es)" below.
    r.PonRenglones(2);
    r.PonCelda(0, col_rq::kProducto, QStringLiteral("A1"));
    r.PonCelda(0, col_rq::kDescripcion, QStringLiteral("CLAVOS"));
    r.PonCelda(0, c.diseno.colCantidad, QStringLiteral("3"));
    r.PonCelda(0, c.diseno.colCosto, QStringLiteral("2"));
    // The amount is written by hand as 3 x 2 = 6, and it is the total 6.00 of the notice.
    r.PonCelda(0, c.diseno.colImporte, QStringLiteral("6"));
    f->BtnBarra1->btnGUARDARClick();
    EXPECT_FALSE(c.GuardadoRechazado) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    // A copy, so the notice and the query after BAJA do not depend on what the header shows by
    // then.
    const QString folio = c.enc.folio;
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV_DetalleRequisicion WHERE CRQ_Folio = ?"), {folio.toInt()}).toInt(), 1);
    EXPECT_FALSE(f->MensajeALTA->isVisible());
    EXPECT_TRUE(f->btnIMPRIMIR->isEnabled());
    // What was stored is told; the stock moves only when it is processed.
    EXPECT_EQ(dialogos.avisos.value(dialogos.avisos.size() - 1),
              QStringLiteral("Requisición %1 del almacén 1 guardada: 1 renglón(es), total 6.00. Las existencias "
                             "cambian al procesarla.")
                  .arg(folio));
    // Lets pending paint events run, so the picture shows the saved state.
    QTest::qWait(20);
    f->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/requisicion_guardada.png"));

    InstalaDialogosSupervisor([] { gClaveSupervisorOK = true; }, {});
    dialogos.respuestas.push_back(Respuesta::Si);
    f->BtnBarra1->btnBAJAClick();
    EXPECT_TRUE(f->MensajeBAJA->isVisible());
    EXPECT_EQ(Valor(QStringLiteral("SELECT CRQ_Estatus FROM INV_CuerpoRequisicion WHERE CRQ_Folio = ?"), {folio.toInt()})
                  .toString(),
              QStringLiteral("B"));
}

PROVEXA_INSTANCIA_MOTORES(BarraVentanaRq);

}  // namespace
}  // namespace provexa::pruebas
