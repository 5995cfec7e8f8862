// The product window headless: it opens on the last product with its levels, units and
// supplier; a typed code is read, a changed field is saved through the toolbar, a code handed
// over by the purchase receipt becomes a new product, the product search reads the chosen code;
// a picture of it is written when PROVEXA_CAPTURAS names a folder.

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "base_productos.h"
#include "catalogs/forms/formas_catalogos.h"
#include "catalogs/forms/frm_producto.h"
#include "core/forms/registro_formas.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"
#include "ui/forms/localizar.h"

namespace provexa::pruebas {
namespace {

using controles::sText;
using ui::BotonBarra;

class VentanaProducto : public PruebaProductos {
protected:
    void SetUp() override
    {
        PruebaProductos::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Ejecuta(QStringLiteral("UPDATE GEN_Producto SET PRD_UsaSSLinea = 1, SSL_Clave = 1, PRD_Maximo = 100, "
                               "PRD_Reorden = 20, PRD_Minimo = 5, PRD_CuentaContab = '1150 01', "
                               "PRD_Observaciones = 'Cartucho para impresora laser', AGP_Clave = 1 "
                               "WHERE PRD_Codigo = '000003'"));
        RegistraFormasCatalogos();
        forma = new FrmProducto;
        forma->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (forma) {
            forma->Registro().PonHayCambios(false);
            delete forma.data();
        }
        PruebaProductos::TearDown();
    }
    void Teclea(sText* campo, const QString& texto)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        campo->AceptaCambio();
        QApplication::processEvents();
    }
    void Pulsa(BotonBarra b)
    {
        ASSERT_TRUE(forma->BtnBarra1->Boton(b)->PulsaTeclaAcceso()) << ui::NombreBotonBarra(b).toStdString();
        QApplication::processEvents();
    }

    QPointer<FrmProducto> forma;
};

TEST_P(VentanaProducto, AbreEnElUltimoProductoConSusNivelesUnidadesYProveedor)
{
    EXPECT_EQ(forma->objectName(), QStringLiteral("frmPRODUCTO"));
    EXPECT_EQ(forma->RtxtPRD_Codigo->CurrentText(), QStringLiteral("000003"));
    EXPECT_EQ(forma->RtxtPRD_Descripcion->CurrentText(), QStringLiteral("TONER NEGRO"));
    EXPECT_EQ(forma->TotalREG->text(), QStringLiteral("3"));
    EXPECT_FALSE(forma->MensajeALTA->isVisible());
    EXPECT_EQ(forma->lblNivel[0]->text(), QStringLiteral("LINEA 1"));
    EXPECT_EQ(forma->lblNivel[2]->text(), QStringLiteral("SubSubLINEA 1"));
    EXPECT_TRUE(forma->RtxtNivel[2]->isEnabled());
    EXPECT_FALSE(forma->RtxtNivel[3]->isVisible());  // the company uses three levels
    EXPECT_EQ(forma->lblTituloNivel[1]->text(), QStringLiteral("PARTIDA:"));
    EXPECT_EQ(forma->chkNivel[1]->text(), QStringLiteral("Asignar PARTIDA"));
    EXPECT_EQ(forma->lblUNI_DescripcionCompra->text(), QStringLiteral("PIEZA"));
    EXPECT_EQ(forma->LblAGP_Descripcion->text(), QStringLiteral("OFICINA"));
    EXPECT_EQ(forma->MaxReoMin[1]->TextoSinFormato(), QStringLiteral("20"));
    EXPECT_EQ(forma->txtCuentaContable.first()->CurrentText(), QStringLiteral("1150 01"));
    EXPECT_TRUE(forma->BtnBarra1->upALTA());  // numeric codes of one segment
    EXPECT_TRUE(forma->BtnBarra1->upSIGUIENTE());
    EXPECT_TRUE(FormaRegistrada(QStringLiteral("frmPRODUCTO")));

    // A picture of the window for the documentation.
    const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS");
    if (!carpeta.isEmpty() && !EsPostgres()) {
        QDir().mkpath(carpeta);
        EXPECT_TRUE(forma->grab().save(carpeta + QStringLiteral("/frmPRODUCTO.png")));
    }
}

TEST_P(VentanaProducto, UnCodigoTecleadoSeLeeYUnCambioSeGuardaConLaBarra)
{
    Teclea(forma->RtxtPRD_Codigo, QStringLiteral("2"));
    EXPECT_EQ(forma->RtxtPRD_Codigo->CurrentText(), QStringLiteral("000002"));
    EXPECT_EQ(forma->lblPRO_Nombre->text(), QStringLiteral("PAPELERA DEL NORTE"));
    Teclea(forma->RtxtPRD_Descripcion, QStringLiteral("HOJAS CARTA 75 G"));
    EXPECT_TRUE(forma->Registro().HayCambios());
    EXPECT_FALSE(forma->BtnBarra1->upSIGUIENTE());
    Pulsa(BotonBarra::Guardar);
    EXPECT_FALSE(forma->Registro().HayCambios());
    EXPECT_EQ(NuloATexto(Valor(QStringLiteral("SELECT PRD_Descripcion FROM GEN_Producto WHERE PRD_Codigo = '000002'"))),
              QStringLiteral("HOJAS CARTA 75 G"));
    EXPECT_EQ(NuloALargo(Valor(QStringLiteral("SELECT PRO_Clave FROM INV_ProveedorProducto WHERE PRD_Codigo = '000002'"))),
              2);
    EXPECT_TRUE(forma->BtnBarra1->upSIGUIENTE());
}

TEST_P(VentanaProducto, UnCodigoDeLaRecepcionQueNoExisteEsUnProductoNuevo)
{
    FrmProducto* abierta = forma;
    abierta->AbreConCodigo(QStringLiteral("120"));
    EXPECT_EQ(forma->RtxtPRD_Codigo->CurrentText(), QStringLiteral("000120"));
    EXPECT_TRUE(forma->MensajeALTA->isVisible());
    EXPECT_TRUE(forma->RtxtPRD_Descripcion->CurrentText().isEmpty());
    EXPECT_EQ(forma->RtxtNivel[2]->CurrentText(), QStringLiteral("1"));  // kept from the product shown
    Teclea(forma->RtxtPRD_Descripcion, QStringLiteral("ENGRAPADORA"));
    Pulsa(BotonBarra::Guardar);
    EXPECT_FALSE(forma->MensajeALTA->isVisible());
    EXPECT_EQ(Codigos().last(), QStringLiteral("000120"));
    EXPECT_EQ(forma->TotalREG->text(), QStringLiteral("4"));
}

TEST_P(VentanaProducto, LaBusquedaDeProductosLeeElCodigoElegido)
{
    QString encabezado;
    bool porClave = false;
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<ui::Localizar*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialogo);
        encabezado = dialogo->FldEnca + QLatin1Char('|') + dialogo->DabaseName + QLatin1Char('|') + dialogo->FldCve;
        porClave = dialogo->FldClasiF;
        dialogo->CodigoSalida = QStringLiteral("000001");
        dialogo->accept();
    });
    forma->RtxtPRD_Codigo->setFocus();
    QTest::keyClick(forma->RtxtPRD_Codigo, Qt::Key_F3);
    QApplication::processEvents();
    EXPECT_EQ(encabezado, QStringLiteral("Catálogo de PRODUCTOS|GEN_Producto|GEN_Producto.PRD_Codigo"));
    EXPECT_TRUE(porClave);
    EXPECT_EQ(forma->RtxtPRD_Codigo->CurrentText(), QStringLiteral("000001"));
    EXPECT_EQ(forma->RtxtPRD_Descripcion->CurrentText(), QStringLiteral("PRODUCTO 1"));
    EXPECT_FALSE(forma->MensajeALTA->isVisible());
}

PROVEXA_INSTANCIA_MOTORES(VentanaProducto);

}  // namespace
}  // namespace provexa::pruebas
