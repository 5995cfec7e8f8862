// The supplier of a loaded purchase receipt typed by a clerk on a real display: a key no supplier
// has is told in a real box and the cursor stays in the field; a foreign supplier typed next is
// named, proposes its discounts, opens the import expenses and is what Save stores.
#include <QApplication>

#include "inventory/base_orden_entrada.h"
#include "inventory/forms/entrada_x_compra.h"
#include "inventory/receipts/entrada_compra.h"
#include "inventory/receipts/proveedor_entrada.h"
#include "pantalla/soporte_pantalla.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/btn_barra.h"

namespace provexa::pruebas::pantalla {
namespace {

using entradas::EntradaXCompra;
namespace campo = entradas::campo;

class EntradaEnPantalla : public PruebaOrdenEntrada {
protected:
    void SetUp() override
    {
        PruebaOrdenEntrada::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Orden(701, {{1, "A1", "10", "100"}});
        // The window opens on this captured receipt of order 701, from the national supplier.
        Entrada(1, "", kNacional, {{"A1", "10", "100", "1000"}});
        Ejecuta(QStringLiteral("UPDATE GEN_Proveedor SET PRO_Descuento2 = 4 WHERE PRO_Clave = 102"));
    }
    int ProveedorGuardado() { return Valor(QStringLiteral("SELECT PRO_Clave FROM INV_CuerpoEntradaCompra")).toInt(); }
};

TEST_P(EntradaEnPantalla, ElProveedorTecleadoSeRevisaAlSalirYSeGuarda)
{
    RequierePantalla();
    const DialogosReales dialogos;
    EntradaXCompra forma;
    forma.resize(1300, 740);
    Abre(&forma);
    controles::sText* proveedor = forma.rtxtbox1[campo::kProveedor];
    ASSERT_TRUE(proveedor->isEnabled());
    ASSERT_EQ(forma.lblProveedor->text(), QStringLiteral("ACEROS DEL NORTE"));

    Clic(proveedor);
    Pulsa(Qt::Key_End);
    for (int i = 0; i < 3; ++i) Pulsa(Qt::Key_Backspace);
    Escribe(QStringLiteral("999"));
    {
        Cajas cajas({Qt::Key_Return});
        Tab();
        ASSERT_TRUE(cajas.EsperaTodas());
        EXPECT_EQ(cajas.Texto(), entradas::textos::kClaveProveedor);
    }
    ASSERT_TRUE(EsperaActiva(&forma));
    Asienta(200);
    EXPECT_EQ(Foco(), proveedor);
    EXPECT_EQ(forma.lblProveedor->text(), entradas::textos::kNoExiste);

    // The refused key typed over with a foreign supplier's: no box, its name, its discount and
    // the import expense fields.
    Pulsa(Qt::Key_End);
    for (int i = 0; i < 3; ++i) Pulsa(Qt::Key_Backspace);
    Escribe(QStringLiteral("102"));
    Tab();
    Asienta(200);
    EXPECT_NE(Foco(), proveedor);
    EXPECT_EQ(forma.lblProveedor->text(), QStringLiteral("IMPORTADORA SUR"));
    EXPECT_TRUE(forma.rtxtbox1[campo::kPrimerDescuento + 1]->isEnabled());
    EXPECT_FALSE(forma.rtxtbox1[campo::kPrimerDescuento]->isEnabled());
    for (int i = 10; i <= 13; ++i) EXPECT_TRUE(forma.rtxtbox1[size_t(i)]->isEnabled()) << i;
    Captura(&forma, QStringLiteral("entrada_proveedor_extranjero"));

    Clic(forma.BtnBarra1->Boton(ui::BotonBarra::Guardar));
    Asienta(200);
    EXPECT_EQ(ProveedorGuardado(), kExtranjero);
    forma.close();
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(EntradaEnPantalla);

}  // namespace provexa::pruebas::pantalla
