// Quotation capture typed by a clerk on a real display: Tab leaves the days and the price cells
// as Enter does, whatever the cell holds.
#include <QTableView>

#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "pantalla/soporte_pantalla.h"
#include "pantalla/teclado_x.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "purchasing/base_captura.h"
#include "purchasing/forms/formas_compras.h"
#include "purchasing/forms/modelo_captura_cotizacion.h"
#include "purchasing/forms/solcotizacion.h"
#include "purchasing/captura_cotizacion.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"

namespace provexa::pruebas::pantalla {
namespace {

class CotizacionEnPantalla : public PruebaCaptura {
protected:
    void SetUp() override
    {
        PruebaCaptura::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gConexion = con;
        Parametros() = CParametros{};
        Parametros().PAR_DecimalesRedondeo = 2;
        registro_ = CopiaRegistroFormas();
        RegistraFormasCompras();
        auto& ado = datos::AdoPrincipal();
        ado.LimpiaCatalogos();
        ado.AgregaCatalogo(QStringLiteral("GEN_TipoMONEDA|TIM_CLAVE,2|TIM_Descripcion,40"));
        ado.AgregaCatalogo(QStringLiteral("COM_FormaPago|PAG_FormaPago,2|PAG_Descripcion,40"));
        ado.EstableceConexion(con);
    }
    void TearDown() override
    {
        // A quotation left typed asks before it closes: the window goes without asking, so the
        // next test opens its own.
        delete forma.data();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (registro_) RestableceRegistroFormas(*registro_);
        datos::AdoPrincipal().LimpiaCatalogos();
        datos::AdoPrincipal().EstableceConexion(nullptr);
        gConexion = nullptr;
        Parametros() = CParametros{};
        PruebaCaptura::TearDown();
    }
    QPointer<compras::SolCotizacion> forma;
    std::optional<QList<QPair<QString, FabricaForma>>> registro_;
};

// Quotation 57-1-1: brand, days and price of line 1 typed ahead with Tab between them, then the
// brand of line 2; the days were 552 and the price 0.00 when Tab stayed in the days.
TEST_P(CotizacionEnPantalla, TabDejaLosDiasYElPrecio)
{
    RequierePantalla();
    const DialogosReales dialogos;
    forma = qobject_cast<compras::SolCotizacion*>(AbreForma(QStringLiteral("SolCotizacion")));
    ASSERT_TRUE(forma);
    pantalla::Abre(forma.data());
    TecleaAdelantado(QStringLiteral("57\t1\t1\t"), 100);
    ASSERT_EQ(forma->Modelo().rowCount(), 3);
    namespace c = compras::columna_captura;
    ASSERT_EQ(forma->FG->currentIndex().column(), c::kMarca);
    TecleaAdelantado(QStringLiteral("Acme\t5\t52.00\tOtra"));
    const compras::LineaCapturada& l = forma->Modelo().Lineas()[0];
    EXPECT_EQ(l.marca, QStringLiteral("Acme"));
    EXPECT_EQ(l.tiempoEntrega, 5);
    EXPECT_EQ(l.precio, M("52.00"));
    EXPECT_EQ(forma->FG->currentIndex().row(), 1);
    CapturaPantalla(QStringLiteral("cotizacion_tras_tab"));

    // Three digits fill the days cell; Tab still leaves it.
    TecleaAdelantado(QStringLiteral("\t123\t7\t"));
    EXPECT_EQ(forma->Modelo().Lineas()[1].tiempoEntrega, 123);
    EXPECT_EQ(forma->Modelo().Lineas()[1].precio, M("7"));
}

// Enter typed ahead in the header moves on and loads the quotation as Tab does.
TEST_P(CotizacionEnPantalla, EnterEnElEncabezadoCargaComoTab)
{
    RequierePantalla();
    const DialogosReales dialogos;
    forma = qobject_cast<compras::SolCotizacion*>(AbreForma(QStringLiteral("SolCotizacion")));
    ASSERT_TRUE(forma);
    pantalla::Abre(forma.data());
    TecleaAdelantado(QStringLiteral("57\r1\r1\r"), 100);
    ASSERT_EQ(forma->Modelo().rowCount(), 3);
    EXPECT_EQ(forma->FG->currentIndex().column(), compras::columna_captura::kMarca);
    TecleaAdelantado(QStringLiteral("Acme\t"));
    EXPECT_EQ(forma->Modelo().Lineas()[0].marca, QStringLiteral("Acme"));
}

// Grabar on a quotation that lacks several things: one box names them all, and the cursor goes
// to the first.
TEST_P(CotizacionEnPantalla, GrabarNombraTodoLoQueFaltaEnUnaCaja)
{
    RequierePantalla();
    const DialogosReales dialogos;
    forma = qobject_cast<compras::SolCotizacion*>(AbreForma(QStringLiteral("SolCotizacion")));
    ASSERT_TRUE(forma);
    pantalla::Abre(forma.data());
    TecleaAdelantado(QStringLiteral("57\t1\t1\t"), 100);
    ASSERT_EQ(forma->Modelo().rowCount(), 3);
    // Line 1 gets its brand; the other lines keep none, and the header is left as it came.
    TecleaAdelantado(QStringLiteral("Acme"));
    Cajas cajas({Qt::Key_Return});
    Clic(forma->BtnBarra1->Boton(ui::BotonBarra::Guardar));
    ASSERT_TRUE(cajas.EsperaTodas());
    CapturaPantalla(QStringLiteral("cotizacion_grabar_faltas"));
    Asienta(200);
    EXPECT_EQ(cajas.Textos().size(), 1);
    const QStringList faltas = cajas.Texto().split(QLatin1Char('\n'));
    EXPECT_GE(faltas.size(), 2) << cajas.Texto().toStdString();
    EXPECT_TRUE(faltas.value(0).startsWith(QStringLiteral("Debe de especificar la MARCA para el producto")))
        << cajas.Texto().toStdString();
    EXPECT_TRUE(cajas.Texto().contains(compras::textos::captura::kCotizo)) << cajas.Texto().toStdString();
    EXPECT_EQ(forma->Modelo().Lineas()[0].marca, QStringLiteral("Acme"));
    EXPECT_EQ(forma->FG->currentIndex().row(), 1);
    EXPECT_EQ(forma->FG->currentIndex().column(), compras::columna_captura::kMarca);
}

PROVEXA_INSTANCIA_MOTORES(CotizacionEnPantalla);

}  // namespace
}  // namespace provexa::pruebas::pantalla
