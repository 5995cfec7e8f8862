// The purchasing-report menu keys reach built windows: every form the dispatch names for them,
// with and without the accounting database, is one of the purchasing report forms and is
// registered.
#include <gtest/gtest.h>

#include "core/forms/registro_formas.h"
#include "purchasing/forms/forma_reporte_compras.h"
#include "purchasing/forms/formas_compras.h"
#include "shell/despacho_menu.h"

using namespace provexa;

TEST(ClavesReportesCompras, CadaClaveAbreUnaFormaConstruida)
{
    RegistraFormasCompras();
    QStringList abiertas;
    for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14})
        for (const bool enlace : {true, false}) {
            SituacionDespacho s;
            s.enlaceContableOK = enlace;
            s.empresaUsaEnlace = enlace;
            const QString clave = QStringLiteral("ReportesCOMPRAS%1").arg(n);
            const AccionMenu a = ResuelveClaveMenu(clave, s);
            if (a.tipo != AccionMenu::Tipo::Forma) continue;
            EXPECT_TRUE(compras::DefinicionReporteComprasDe(a.forma)) << clave.toStdString();
            EXPECT_TRUE(FormaRegistrada(a.forma)) << clave.toStdString();
            if (!abiertas.contains(a.forma)) abiertas << a.forma;
        }
    // The twelve forms, the received-requests one of each kind included.
    EXPECT_EQ(abiertas.size(), 12);
    EXPECT_TRUE(abiertas.contains(QStringLiteral("SRepSolicRECIBIDASSinSC")));
}
