// The order follow-up menu keys reach the built windows, with the accounting database connected.
#include <gtest/gtest.h>

#include "core/forms/registro_formas.h"
#include "purchasing/forms/formas_compras.h"
#include "shell/despacho_menu.h"

using namespace provexa;

// Resolves four purchase order menu keys through the menu dispatch and checks that each gives a
// form action, with exactly the form name listed beside it, and that RegistraFormasCompras has put
// that form in the registry.
TEST(ClavesSeguimientoOC, CadaClaveAbreSuVentana)
{
    RegistraFormasCompras();
    SituacionDespacho s;
    s.enlaceContableOK = true;
    s.empresaUsaEnlace = true;
    const struct {
        const char *clave, *forma;
    } casos[] = {{"OrdenCOMPRA2", "SCancOrdenCOMPRA"},
                 {"OrdenCOMPRA3", "SFechaLiberacionOC"},
                 {"mnuPagarOC", "SDefineOCPagada"},
                 {"mnuReimprimirOC", "SReimprimeOC"}};
    for (const auto& c : casos) {
        const AccionMenu a = ResuelveClaveMenu(QString::fromLatin1(c.clave), s);
        // A key that gives another kind of action ends the test here, since the form name compared
        // below matters only for a form action.
        ASSERT_EQ(a.tipo, AccionMenu::Tipo::Forma) << c.clave;
        EXPECT_EQ(a.forma, QLatin1String(c.forma)) << c.clave;
        EXPECT_TRUE(FormaRegistrada(a.forma)) << c.clave;
    }
}
