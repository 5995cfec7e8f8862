// Which cost centres the logged user may charge.

#include <gtest/gtest.h>

#include "requests/validaciones_solicitud.h"

using namespace provexa::solicitudes;

TEST(ValidacionesSolicitud, CentroCostoDelUsuario)
{
    const QString cc = QStringLiteral("050200");
    const struct {
        QStringList lista;
        PermisoCCosto esperado;
    } casos[] = {
        {{}, PermisoCCosto::SinCentrosAutorizados},
        {{QStringLiteral("050100"), QStringLiteral("050200")}, PermisoCCosto::Permitido},
        {{QStringLiteral("00")}, PermisoCCosto::Permitido},
        {{QStringLiteral("050100")}, PermisoCCosto::NoPermitido},
        // A longer cost centre that starts with the same digits is another one.
        {{QStringLiteral("0502")}, PermisoCCosto::NoPermitido},
    };
    for (const auto& c : casos) EXPECT_EQ(CentroCostoPermitido(cc, c.lista), c.esperado) << c.lista.join(',').toStdString();
    EXPECT_TRUE(MensajePermisoCCosto(PermisoCCosto::Permitido).isEmpty());
    EXPECT_EQ(MensajePermisoCCosto(PermisoCCosto::NoPermitido), QStringLiteral("Centro de Costos no válido para este Usuario"));
}
