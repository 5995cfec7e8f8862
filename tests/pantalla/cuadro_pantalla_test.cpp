// The comparison table's dialog typed by a clerk on a real display: its person keys take digits
// only, and Esc in an empty catalogue search gives the keys back to the field.
#include "catalogs/base_proveedores.h"
#include "core/sesion.h"
#include "pantalla/soporte_pantalla.h"
#include "pantalla/teclado_x.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/datos/sado.h"
#include "purchasing/forms/scuadrocot1.h"
#include "ui/forms/localizar.h"

namespace provexa::pruebas::pantalla {
namespace {

class CuadroEnPantalla : public PruebaProveedores {
protected:
    void SetUp() override
    {
        PruebaProveedores::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gConexion = con;
        auto& ado = datos::AdoPrincipal();
        ado.LimpiaCatalogos();
        ado.AgregaCatalogo(QStringLiteral("COM_PersonalCOMPRAS|PCO_Clave,3|PCO_Nombre,40"));
        ado.EstableceConexion(con);
        controles::InstalaBuscadorCatalogo(ui::BuscaCatalogoConLocalizar);
        Ejecuta(QStringLiteral("DELETE FROM COM_PersonalCOMPRAS WHERE PCO_Clave <> 0"));
    }
    void TearDown() override
    {
        controles::InstalaBuscadorCatalogo({});
        datos::AdoPrincipal().LimpiaCatalogos();
        datos::AdoPrincipal().EstableceConexion(nullptr);
        gConexion.reset();
        gComando.reset();
        gRecordset.reset();
        PruebaProveedores::TearDown();
    }
    controles::sLabel elaboro, observaciones, autorizo;
};

// "Persona" and "Autorizó cuadro" drop the letters typed into them.
TEST_P(CuadroEnPantalla, LasClavesDePersonaSoloTomanDigitos)
{
    RequierePantalla();
    const DialogosReales dialogos;
    Ejecuta(QStringLiteral("INSERT INTO COM_PersonalCOMPRAS (PCO_Clave, PCO_Nombre, PCO_Tipo) VALUES (12, 'ANA', 1);"
                           "INSERT INTO COM_PersonalCOMPRAS (PCO_Clave, PCO_Nombre, PCO_Tipo) VALUES (7, 'LUIS', 2)"));
    compras::SCuadroCot1 dialogo(&elaboro, &observaciones, &autorizo);
    Abre(&dialogo);
    auto* persona = dialogo.findChild<controles::sText*>(QStringLiteral("txtClavePERSONA"));
    auto* autoriza = dialogo.findChild<controles::sText*>(QStringLiteral("txtClaveAutorizo"));
    ASSERT_TRUE(persona && autoriza);
    ASSERT_EQ(Foco(), persona);
    TecleaAdelantado(QStringLiteral("a1b2\tANA\t"));
    EXPECT_EQ(persona->text().trimmed(), QStringLiteral("12"));
    ASSERT_EQ(Foco(), autoriza);
    TecleaAdelantado(QStringLiteral("x7"));
    EXPECT_EQ(autoriza->text().trimmed(), QStringLiteral("7"));
    dialogo.hide();
}

// F2 on an empty catalogue and Esc in its search: the field has the keys again.
TEST_P(CuadroEnPantalla, EscEnLaBusquedaVaciaDevuelveElFoco)
{
    RequierePantalla();
    const DialogosReales dialogos;
    compras::SCuadroCot1 dialogo(&elaboro, &observaciones, &autorizo);
    Abre(&dialogo);
    auto* persona = dialogo.findChild<controles::sText*>(QStringLiteral("txtClavePERSONA"));
    ASSERT_EQ(Foco(), persona);
    TecleaAdelantado(QStringLiteral("\x04\x1b"), 400, 800);
    EXPECT_EQ(Foco(), persona);
    TecleaAdelantado(QStringLiteral("5"));
    EXPECT_EQ(persona->text().trimmed(), QStringLiteral("5"));
    CapturaPantalla(QStringLiteral("cuadro_tras_busqueda_vacia"));
    dialogo.hide();
}

PROVEXA_INSTANCIA_MOTORES(CuadroEnPantalla);

}  // namespace
}  // namespace provexa::pruebas::pantalla
