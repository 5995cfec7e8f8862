/*
 * Builds the opening context of the request form and answers from it which mode applies and which
 * requests the user may see. The factory functions set the mode flags, the folio and the grants;
 * Modo then reads only the flags and Concede only the grants, so access never follows from the
 * mode alone.
 */
#include "requests/apertura_solicitud.h"

#include <algorithm>

namespace provexa::solicitudes {

AperturaSolicitud AperturaSolicitud::Captura() { return {}; }

AperturaSolicitud AperturaSolicitud::MenuCompras()
{
    AperturaSolicitud a;
    a.gSMSDesdeCompras = true;
    a.concesiones.push_back({ColaSolicitud::Compras, 0, 0});
    return a;
}

AperturaSolicitud AperturaSolicitud::ColaSubdireccion(int32_t folio, int32_t direccion)
{
    AperturaSolicitud a;
    a.gSMSAutSubdireccion = true;
    a.gSMSConsecutivo = folio;
    a.concesiones.push_back({ColaSolicitud::Subdireccion, folio, direccion});
    return a;
}

AperturaSolicitud AperturaSolicitud::ColaDireccion(int32_t folio, int32_t direccion)
{
    AperturaSolicitud a;
    a.gSMSAutDireccion = true;
    a.gSMSConsecutivo = folio;
    a.concesiones.push_back({ColaSolicitud::Direccion, folio, direccion});
    return a;
}

AperturaSolicitud AperturaSolicitud::ColaCompras(int32_t folio, int32_t direccion)
{
    AperturaSolicitud a;
    a.gSMSDesdeCompras = true;
    a.gSMSConsecutivo = folio;
    a.concesiones.push_back({ColaSolicitud::Compras, folio, direccion});
    return a;
}

AperturaSolicitud AperturaSolicitud::ConversionContrato(int32_t folio, int32_t direccion)
{
    AperturaSolicitud a;
    a.gSMSEsContrato = true;
    a.gSMSConsecutivo = folio;
    a.concesiones.push_back({ColaSolicitud::Compras, folio, direccion});
    return a;
}

AperturaSolicitud AperturaSolicitud::Consulta(bool derechoColas)
{
    AperturaSolicitud a;
    a.consulta = true;
    // Without the right there is no grant at all, and PuedeVerSolicitud then passes only the
    // user's own requests.
    if (derechoColas) a.concesiones.push_back({ColaSolicitud::Compras, 0, 0});
    return a;
}

ModoSolicitud AperturaSolicitud::Modo() const
{
    // The order decides when several flags are set: an authorisation mode wins over contract
    // conversion, and that over purchasing.
    if (gSMSAutDireccion) return ModoSolicitud::Direccion;
    if (gSMSAutSubdireccion) return ModoSolicitud::Subdireccion;
    if (gSMSEsContrato) return ModoSolicitud::Contrato;
    if (gSMSDesdeCompras) return ModoSolicitud::Compras;
    return ModoSolicitud::Captura;
}

bool AperturaSolicitud::ActuaComoCompras() const
{
    const auto m = Modo();
    return m == ModoSolicitud::Compras || m == ModoSolicitud::Contrato;
}

bool AperturaSolicitud::Concede(int32_t folio, int32_t direccion) const
{
    return std::any_of(concesiones.begin(), concesiones.end(), [&](const ConcesionCola& c) {
        // Folio 0 opens every request only in a Compras grant; in one of another queue it opens
        // none. Otherwise both values must match: a grant for folio 120 of direction 5 does not
        // open folio 120 of direction 6.
        if (c.folio == 0) return c.cola == ColaSolicitud::Compras;
        return c.folio == folio && c.direccion == direccion;
    });
}

void AperturaSolicitud::LimpiaAlLimpiarForma()
{
    gSMSConsecutivo = 0;
    gSMSAutDireccion = false;
    gSMSAutSubdireccion = false;
    // Compras grants stay, including those tied to one folio, because the purchasing and contract
    // modes they serve also outlive the clearing.
    std::erase_if(concesiones, [](const ConcesionCola& c) { return c.cola != ColaSolicitud::Compras; });
}

bool PuedeVerSolicitud(const AperturaSolicitud& apertura, int32_t usuario, int32_t propietario, int32_t folio,
                       int32_t direccion)
{
    return propietario == usuario || apertura.Concede(folio, direccion);
}

}  // namespace provexa::solicitudes
