/*
 * Tests the higher threshold first; 50000.99 still gives kDireccionAdministrativa.
 */
#include "requests/autorizacion_monto.h"

namespace provexa::solicitudes {

QString AutorizacionSegunMonto(double monto)
{
    if (monto >= 50001.0) return textos::kComiteCompras;
    if (monto > 0.001) return textos::kDireccionAdministrativa;
    return {};
}

}  // namespace provexa::solicitudes
