// The lines of a requisition typed by a clerk on a real display: after "El producto seleccionado
// no existe" the code typed next is a new code, not digits added to the refused one.
#include <QApplication>
#include <QTableView>

#include "catalogs/forms/vista_rejilla.h"
#include "core/codigo_segmentado.h"
#include "inventory/base_requisiciones.h"
#include "inventory/forms/frm_requisiciones.h"
#include "platform/controls/stext.h"
#include "pantalla/soporte_pantalla.h"
#include "pantalla/teclado_x.h"
#include "platform/controls/stext.h"

namespace provexa::pruebas::pantalla {
namespace {

using requisiciones::FrmRequisiciones;

class RequisicionEnPantalla : public PruebaRequisiciones {
protected:
    void SetUp() override
    {
        PruebaRequisiciones::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Parametros().EMP_SegmentoProducto = QStringLiteral("XX");
        int segmentos = 0;
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, segmentos);
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (1, 'Municipio de Prueba')"));
        for (const char* p : {"A1", "B2"})
            ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, "
                                                        "EXI_AAAAMMProceso, ALM_Clave, EXI_ExistenciaActual, "
                                                        "EXI_CostoActual) VALUES (1, ?, 999999, 1, 10, 2)"),
                                         {QString::fromLatin1(p)}),
                      1);
        // The window opens on this captured requisition: its header is complete.
        Requisicion(5, 1, QDate::currentDate(), "", {{"A1", "1", "2", "2"}});
    }
    void TearDown() override
    {
        gSegmentosProducto = {};
        PruebaRequisiciones::TearDown();
    }
};

TEST_P(RequisicionEnPantalla, TrasUnCodigoQueNoExisteSeTecleaOtroCodigo)
{
    RequierePantalla();
    const DialogosReales dialogos;
    FrmRequisiciones forma(requisiciones::VarianteRequisicion::Estandar);
    forma.resize(1200, 700);
    Abre(&forma);
    QTableView* dtb = forma.Lineas;
    ASSERT_TRUE(dtb);
    ASSERT_EQ(dtb->model()->index(0, 0).data().toString().trimmed(), QStringLiteral("A1"));
    // The stored line's code clicked, then Ins: an empty line opens in its place (the stored
    // one moves down).
    const QRect celda = dtb->visualRect(dtb->model()->index(0, 0));
    QTest::mouseClick(dtb->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
    Asienta();
    ASSERT_EQ(Foco(), dtb) << (Foco() ? Foco()->objectName().toStdString() : "-");
    TecleaAdelantado(QString(QChar(TecladoX::kInsertar)));
    ASSERT_EQ(dtb->currentIndex().row(), 0);
    ASSERT_EQ(dtb->model()->index(1, 0).data().toString().trimmed(), QStringLiteral("A1"));

    {
        Cajas cajas({Qt::Key_Return});
        TecleaAdelantado(QStringLiteral("999999\r"));
        ASSERT_TRUE(cajas.EsperaTodas());
        EXPECT_EQ(cajas.Texto(), QStringLiteral("El producto seleccionado no existe.  Favor de verificar su captura..."));
    }
    ASSERT_TRUE(EsperaActiva(&forma));
    Asienta(200);
    EXPECT_EQ(Foco(), dtb);
    EXPECT_EQ(dtb->currentIndex().row(), 0);
    EXPECT_EQ(dtb->currentIndex().column(), 0);

    // The code typed next is what the cell shows: a new code, not the refused one continued.
    TecleaAdelantado(QStringLiteral("B2"));
    EXPECT_EQ(dtb->model()->index(0, 0).data().toString().trimmed(), QStringLiteral("B2"));
    TecleaAdelantado(QStringLiteral("\r"));
    EXPECT_EQ(dtb->model()->index(0, 0).data().toString().trimmed(), QStringLiteral("B2"));
    EXPECT_EQ(dtb->model()->index(0, 1).data().toString().trimmed(), QStringLiteral("B2"));
    Captura(&forma, QStringLiteral("requisicion_tras_codigo_inexistente"));
    EXPECT_FALSE(QApplication::activeModalWidget());
}

// From "Recibe" Tab goes on to the requesting area (directorate, then department), whose
// directorate gives the major account its default, not past it.
TEST_P(RequisicionEnPantalla, DeRecibeElTabVaAlArea)
{
    RequierePantalla();
    const DialogosReales dialogos;
    FrmRequisiciones forma(requisiciones::VarianteRequisicion::Estandar);
    forma.resize(1200, 700);
    Abre(&forma);
    Clic(forma.stxtCES[3]);
    ASSERT_EQ(Foco(), forma.stxtCES[3]);
    TecleaAdelantado(QStringLiteral("JUAN PEREZ\t"));
    EXPECT_EQ(Foco(), forma.txtClaveDire) << (Foco() ? Foco()->objectName().toStdString() : "-");
    TecleaAdelantado(QStringLiteral("\t"));
    EXPECT_EQ(Foco(), forma.txtClaveDepa) << (Foco() ? Foco()->objectName().toStdString() : "-");
    Captura(&forma, QStringLiteral("requisicion_tab_desde_recibe"));
}

PROVEXA_INSTANCIA_MOTORES(RequisicionEnPantalla);

}  // namespace
}  // namespace provexa::pruebas::pantalla
