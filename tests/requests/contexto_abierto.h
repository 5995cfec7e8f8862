#pragma once
// The context a test hands to the rules, as a window's handler makes it: the session's
// connections, company, user and date, with the accounting connection open for the length of the
// statement that makes it (a temporary: `Regla(ContextoAbierto(), ...)`).

#include "accountinglink/contexto_sesion.h"
#include "requests/controlador_solicitud.h"

namespace provexa::pruebas {

struct ContextoAbierto : ContextoSesion {
    ContextoAbierto() { AbreContable(); }
};

// A request form's configuration with the user, process date and company its opening's context gives
// (those the test left unset).
inline solicitudes::ConfiguracionSolicitud ConSesion(solicitudes::ConfiguracionSolicitud config)
{
    const ContextoSesion ctx;
    if (config.usuario == 0) config.usuario = int16_t(ctx.usuario);
    if (!config.fechaProceso.isValid()) config.fechaProceso = ctx.fecha;
    if (config.empresa == 0) config.empresa = ctx.claveEmpresa;
    return config;
}

}  // namespace provexa::pruebas
