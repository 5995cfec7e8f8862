// A requisition line typed in each window, headless: the product fills its line, the quantity
// its amount, and leaving the line writes it into the document; the extended window shows the
// stock per warehouse while the product is chosen.

#include <QApplication>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include "core/codigo_segmentado.h"
#include "core/consultas_empresa.h"
#include "core/forms/registro_formas.h"
#include "inventory/base_requisiciones.h"
#include "inventory/forms/formas_inventario.h"
#include "inventory/forms/frm_requisiciones.h"

namespace provexa::pruebas {
namespace {

using namespace requisiciones;

class LineasVentanaRq : public PruebaRequisiciones {
protected:
    void SetUp() override
    {
        PruebaRequisiciones::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Parametros().EMP_SegmentoProducto = QStringLiteral("XX");
        int segmentos = 0;
        DivideSegmentos(Parametros().EMP_SegmentoProducto, gSegmentosProducto, segmentos);
    }
    void TearDown() override
    {
        gSegmentosProducto = {};
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<FrmRequisiciones*>(w)) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PruebaRequisiciones::TearDown();
    }
    FrmRequisiciones* AbreLineasRq(const char* empresa)
    {
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (1, '%1')").arg(QString::fromLatin1(empresa)));
        RegistraFormasInventario();
        const QString nombre = NombreForma(VariantePorEmpresa(NombreEmpresa()));
        QPointer<FrmRequisiciones> f = qobject_cast<FrmRequisiciones*>(
            AbreForma(nombre, QStringLiteral("Inventario5"), ContextoApertura{}, Presentacion::Propia));
        if (!f) return nullptr;
        f->resize(1200, 700);
        f->activateWindow();
        QApplication::setActiveWindow(f);
        for (int i = 0; i < 200 && f && !f->isActiveWindow(); ++i) QTest::qWait(10);
        return f;
    }
};

TEST_P(LineasVentanaRq, UnaLineaEnCadaVariante)
{
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, "
                                                "ALM_Clave, EXI_ExistenciaActual, EXI_CostoActual) VALUES "
                                                "(1, 'A1', 999999, 1, 10, 2.5)")),
              1);
    for (const char* empresa : {"Municipio de Prueba", "MUNICIPIO DE Quendara"}) {
        SCOPED_TRACE(empresa);
        FrmRequisiciones* f = AbreLineasRq(empresa);
        ASSERT_TRUE(f);
        ControladorRequisicion& c = f->Controlador();
        const bool ext = c.config.Extendida();
        EXPECT_EQ(ext, f->FgALMACEN != nullptr);
        c.enc.almacen = QStringLiteral("1");
        c.enc.tipoES = QStringLiteral("S");
        catalogos::RejillaDatos& r = c.Rejilla();
        const int fila = c.PrimeraFila();
        r.PonCursor(fila, col_rq::kProducto);
        ASSERT_TRUE(r.EscribeEnCelda(QStringLiteral("a1"))) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(r.Celda(fila, col_rq::kProducto), QStringLiteral("A1"));
        EXPECT_EQ(r.Celda(fila, col_rq::kDescripcion), QStringLiteral("A1"));
        EXPECT_EQ(r.Celda(fila, col_rq::kUnidad), QStringLiteral("PIEZA"));
        EXPECT_EQ(TextoAMoneda(r.Celda(fila, c.diseno.colCosto)), TextoAMoneda(QStringLiteral("2.5")));
        if (ext) {
            EXPECT_TRUE(f->FgALMACEN->isVisible());
        }
        r.PonCursor(fila, c.diseno.colCantidad);
        ASSERT_TRUE(r.EscribeEnCelda(QStringLiteral("4")));
        EXPECT_EQ(r.Celda(fila, c.diseno.colImporte), QStringLiteral("10.00"));
        if (ext) {
            EXPECT_FALSE(f->FgALMACEN->isVisible());
        }
        r.PonCursor(fila + 1, col_rq::kProducto);
        ASSERT_EQ(f->Documento().CountDetalle(), 1);
        auto campo = [&](const char* n) {
            return f->Documento().GetCampoDetalle(QStringLiteral("Row0"), QString::fromLatin1(n))->ValorActual.toString().trimmed();
        };
        EXPECT_EQ(campo("PRD_Codigo"), QStringLiteral("A1"));
        EXPECT_EQ(TextoAMoneda(campo("DRQ_Cantidad")), TextoAMoneda(QStringLiteral("4")));
        EXPECT_EQ(TextoAMoneda(campo("DRQ_Importe")), TextoAMoneda(QStringLiteral("10")));
        EXPECT_EQ(campo("DRQ_Cuenta"), QStringLiteral("SC"));
        EXPECT_EQ(c.estado.renglones, QStringLiteral("1"));
        // One more than the existence is refused; the line leaves the grid and the document.
        dialogos.porOmision = Respuesta::Si;
        // Back to the quantity: the extended grid holds the cursor on an empty code cell, and its
        // Esc there goes to the quantity of the line above.
        if (ext) r.Tecla(catalogos::tecla::kEsc);
        else r.PonCursor(fila, c.diseno.colCantidad);
        ASSERT_EQ(std::pair(r.Fila(), r.Col()), std::pair(fila, c.diseno.colCantidad));
        r.EscribeEnCelda(QStringLiteral("11"));
        EXPECT_EQ(dialogos.Cuenta(requisiciones::textos::kMayorExistencia), 1);
        EXPECT_EQ(f->Documento().CountDetalle(), 0);
        EXPECT_TRUE(r.Celda(fila, col_rq::kProducto).isEmpty());
        dialogos.Limpia();
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Ejecuta(QStringLiteral("DELETE FROM GEN_Empresa"));
    }
}

PROVEXA_INSTANCIA_MOTORES(LineasVentanaRq);

}  // namespace
}  // namespace provexa::pruebas
