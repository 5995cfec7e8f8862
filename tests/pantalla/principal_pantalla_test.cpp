// Working windows opened inside the main window, with its menu bar, typed by a clerk on a real
// display: the window's own hot keys and Esc are the window's, whatever letters the menu bar
// shares with them.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QMenuBar>

#include "catalogs/base_proveedores.h"
#include "catalogs/forms/formas_catalogos.h"
#include "catalogs/procedimientos_catalogos.h"
#include "platform/controls/stext.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "platform/datos/sado.h"
#include "inventory/forms/formas_inventario.h"
#include "purchasing/forms/formas_compras.h"
#include "pantalla/soporte_pantalla.h"
#include "pantalla/teclado_x.h"
#include "shell/forms/frm_main.h"

namespace provexa::pruebas::pantalla {
namespace {

class PrincipalEnPantalla : public PruebaProveedores {
protected:
    void SetUp() override
    {
        PruebaProveedores::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosCatalogos();
        registro_ = CopiaRegistroFormas();
        RegistraFormasCatalogos();
        RegistraFormasInventario();
        RegistraFormasCompras();
        // Found by the supplier's code, whatever the product-code mask makes of a typed code.
        Ejecuta(QStringLiteral("UPDATE GEN_Producto SET PRD_CodigoProveedor = 'TONER' WHERE PRD_Codigo = 'P-002'"));
        ventana = new frmMAIN;
        // The letters of the record toolbar and of "&Salir" are taken by the menu bar too.
        for (const char* menu : {"&Solicitudes", "U&suarios", "&Catálogos", "&Bancos", "&Inventarios", "&Fin",
                                 "&Otros", "Ca&Rgos", "&Almacén", "&Lista"})
            ventana->menuBar()->addMenu(QString::fromUtf8(menu))->addAction(QStringLiteral("Opción"));
        // What the login leaves: the session's connection, also under the catalogue look-ups.
        gConexion = con;
        datos::AdoPrincipal().EstableceConexion(con);
        ventana->resize(1366, 740);
        Abre(ventana);
    }
    void TearDown() override
    {
        if (ventana) {
            for (QMdiSubWindow* s : ventana->Area()->subWindowList()) s->widget()->close();
            ventana->close();
        }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (registro_) RestableceRegistroFormas(*registro_);
        datos::AdoPrincipal().LimpiaCatalogos();
        datos::AdoPrincipal().EstableceConexion(nullptr);
        gConexion.reset();
        gComando.reset();
        gRecordset.reset();
        PruebaProveedores::TearDown();
    }
    // A form opened from the menu: inside the main window's area, active.
    QWidget* AbreDentro(const QString& nombre)
    {
        QWidget* forma = AbreForma(nombre);
        if (!forma) return nullptr;
        (void)QTest::qWaitFor([&] { return QApplication::focusWidget() && forma->isAncestorOf(QApplication::focusWidget()); }, 3000);
        Asienta(200);
        return forma;
    }
    bool MenuAbierto() const { return QApplication::activePopupWidget() != nullptr || ventana->menuBar()->activeAction(); }

    QPointer<frmMAIN> ventana;
    std::optional<QList<QPair<QString, FabricaForma>>> registro_;
};

// Alt+S presses the window's "&Salir", not the menu bar's "&Solicitudes" or "U&suarios".
TEST_P(PrincipalEnPantalla, AltMasLetraDeLaVentanaEsDeLaVentana)
{
    RequierePantalla();
    const DialogosReales dialogos;
    QPointer<QWidget> forma = AbreDentro(QStringLiteral("MantSubDirecDepa"));
    ASSERT_TRUE(forma);
    ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(forma->parentWidget())) << "se abre dentro de la ventana principal";
    TecleaAdelantado(QStringLiteral("\x01s"));
    EXPECT_FALSE(MenuAbierto());
    EXPECT_TRUE(forma.isNull() || !forma->isVisible()) << "Alt+S no cerró la ventana";

    // A letter the window has not is still the menu bar's.
    forma = AbreDentro(QStringLiteral("MantSubDirecDepa"));
    ASSERT_TRUE(forma);
    TecleaAdelantado(QStringLiteral("\x01" "f"));
    EXPECT_TRUE(MenuAbierto());
    TecleaAdelantado(QStringLiteral("\x1b\x1b"));
}

// Supplier maintenance: Alt+C enters Cambio and the keys typed after it go to Nombre; the key
// stays the supplier's.
TEST_P(PrincipalEnPantalla, CambioDelProveedorConAltC)
{
    RequierePantalla();
    const DialogosReales dialogos;
    QWidget* forma = AbreDentro(QStringLiteral("MantProveedores"));
    ASSERT_TRUE(forma);
    auto* clave = forma->findChild<controles::sText*>(QStringLiteral("txtClave"));
    auto* nombre = forma->findChild<controles::sText*>(QStringLiteral("txtNombre"));
    ASSERT_TRUE(clave && nombre);
    const QString claveAntes = clave->text();
    const QString antes = nombre->text();
    ASSERT_FALSE(claveAntes.trimmed().isEmpty());
    TecleaAdelantado(QStringLiteral("\x01" "c4"));
    EXPECT_FALSE(MenuAbierto());
    EXPECT_EQ(Foco(), nombre);
    EXPECT_EQ(clave->text(), claveAntes);
    EXPECT_NE(nombre->text(), antes);
    CapturaPantalla(QStringLiteral("proveedores_tras_alt_c"));
}

// The toolbar says "PARA SALIR OPRIMA LA TECLA <ESC>.": Esc there goes back to the key, and
// Esc on the key leaves the window (supplier maintenance and the stock enquiry alike).
TEST_P(PrincipalEnPantalla, EscDesdeLaBarraSaleDeLaVentana)
{
    RequierePantalla();
    const DialogosReales dialogos;
    struct Caso {
        const char* forma;
        const char* campo;
        const char* alBarra;  // typed on the key field: leaves it for the toolbar
    };
    for (const Caso& c : {Caso{"MantProveedores", "txtClave", "\x01i"}, Caso{"ConsultaINV", "rtxtbox1", "TONER\t"}}) {
        SCOPED_TRACE(c.forma);
        QPointer<QWidget> forma = AbreDentro(QString::fromUtf8(c.forma));
        ASSERT_TRUE(forma);
        auto* campo = forma->findChild<controles::sText*>(QString::fromUtf8(c.campo));
        auto* barra = forma->findChild<QWidget*>(QStringLiteral("BtnBarra1"));
        ASSERT_TRUE(campo && barra);
        ASSERT_EQ(Foco(), campo);
        TecleaAdelantado(QString::fromUtf8(c.alBarra));
        ASSERT_TRUE(barra->isAncestorOf(Foco()));
        EXPECT_EQ(ventana->Panel(1)->text(), QStringLiteral("PARA SALIR OPRIMA LA TECLA <ESC>."));
        TecleaAdelantado(QStringLiteral("\x1b"));
        EXPECT_EQ(Foco(), campo);
        TecleaAdelantado(QStringLiteral("\x1b"));
        EXPECT_TRUE(forma.isNull() || !forma->isVisible()) << "Esc no cerró la ventana";
    }
}

// The stock enquiry: the code typed and left with Tab shows its product.
TEST_P(PrincipalEnPantalla, ConsultaDeExistenciasCargaElCodigoConTab)
{
    RequierePantalla();
    const DialogosReales dialogos;
    QWidget* forma = AbreDentro(QStringLiteral("ConsultaINV"));
    ASSERT_TRUE(forma);
    auto* descripcion = forma->findChild<QLabel*>(QStringLiteral("sLabel1(0)"));
    ASSERT_TRUE(descripcion);
    TecleaAdelantado(QStringLiteral("TONER\t"));
    EXPECT_EQ(descripcion->text().trimmed(), QStringLiteral("Tóner"));
    CapturaPantalla(QStringLiteral("existencias_tras_tab"));
}

// Esc leaves the windows opened from the menu as their "Salir" does, from the control that has
// the focus when the window opens (a field, a list, an option, the scrolled page of a report),
// where the window gives Esc no other job.
TEST_P(PrincipalEnPantalla, EscCierraLasVentanasDelMenu)
{
    RequierePantalla();
    const DialogosReales dialogos;
    for (const char* nombre : {"MantDirecDepa", "ReporteInventarios", "ReportePuntoReorden", "Kardex", "SCuadroCot",
                               "ListadoTomaInvFisico", "ResumenInventario", "ReporteEntradaCompra", "frmImprimeEntradasSalidas",
                               "frmImprimeREQUISICIONES", "GeneracionKARDEX", "frmCatLinea", "frmcatproducto"}) {
        SCOPED_TRACE(nombre);
        QPointer<QWidget> forma = AbreDentro(QString::fromLatin1(nombre));
        ASSERT_TRUE(forma);
        ASSERT_TRUE(Foco() && forma->isAncestorOf(Foco()));
        TecleaAdelantado(QStringLiteral("\x1b"));
        EXPECT_TRUE(forma.isNull() || !forma->isVisible())
            << "Esc no cerró la ventana; el foco en " << (Foco() ? Foco()->objectName().toStdString() : "-");
        if (forma) forma->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An Alt+letter that no control of the window has opens the menu bar's menu; one Esc closes it
// and the keys are the window's again: its Alt+S presses "&Salir".
TEST_P(PrincipalEnPantalla, UnEscDelMenuDevuelveLasTeclasALaVentana)
{
    RequierePantalla();
    const DialogosReales dialogos;
    QPointer<QWidget> forma = AbreDentro(QStringLiteral("MantSubDirecDepa"));
    ASSERT_TRUE(forma);
    QWidget* campo = Foco();
    ASSERT_TRUE(campo && forma->isAncestorOf(campo));
    TecleaAdelantado(QStringLiteral("\x01" "f"));
    ASSERT_TRUE(MenuAbierto());
    TecleaAdelantado(QStringLiteral("\x1b"));
    EXPECT_FALSE(MenuAbierto());
    EXPECT_EQ(Foco(), campo);
    TecleaAdelantado(QStringLiteral("\x01" "s"));
    EXPECT_TRUE(forma.isNull() || !forma->isVisible()) << "Alt+S tras un Esc no cerró la ventana";
}

// Enter in the comparison's "Consecutivo de Compras" leaves it as Tab does: the number is
// checked at once (none is registered here), and "1", Enter, "1" never makes 11.
TEST_P(PrincipalEnPantalla, EnterDejaElConsecutivoDelCuadro)
{
    RequierePantalla();
    const DialogosReales dialogos;
    QPointer<QWidget> forma = AbreDentro(QStringLiteral("SCuadroCot"));
    ASSERT_TRUE(forma);
    auto* consecutivo = forma->findChild<controles::sText*>(QStringLiteral("txtConsecutivo"));
    ASSERT_TRUE(consecutivo);
    ASSERT_EQ(Foco(), consecutivo);
    Cajas cajas({Qt::Key_Return});
    TecleaAdelantado(QStringLiteral("1\r"), 60);
    ASSERT_TRUE(cajas.EsperaTodas());
    EXPECT_EQ(cajas.Texto(), QStringLiteral("No existe ese número CONSECUTIVO asignado por COMPRAS, Verifique..."));
    ASSERT_TRUE(EsperaActiva(ventana));
    Asienta(200);
    EXPECT_EQ(Foco(), consecutivo);
    EXPECT_EQ(consecutivo->text().trimmed(), QStringLiteral("1"));
}

PROVEXA_INSTANCIA_MOTORES(PrincipalEnPantalla);

}  // namespace
}  // namespace provexa::pruebas::pantalla
