// The approving body of an assigned purchase by its amount without taxes.
#include <gtest/gtest.h>

#include "requests/impresion_solicitud.h"

using namespace provexa::solicitudes;

TEST(AutorizacionSegunMonto, LimitesDelMonto)
{
    const struct {
        double monto;
        QString esperado;
    } casos[] = {
        {-5, QString()},
        {0, QString()},
        {0.001, QString()},
        {0.0011, QStringLiteral("DIRECCION ADMINISTRATIVA.")},
        {50000, QStringLiteral("DIRECCION ADMINISTRATIVA.")},
        {50000.99, QStringLiteral("DIRECCION ADMINISTRATIVA.")},
        {50001, QStringLiteral("COMITE DE COMPRAS.")},
        {1250000, QStringLiteral("COMITE DE COMPRAS.")},
    };
    for (const auto& c : casos) EXPECT_EQ(AutorizacionSegunMonto(c.monto), c.esperado) << c.monto;
}
