#include "requests/pasos_encabezado.h"

#include "requests/controlador_solicitud.h"
#include "requests/reglas_encabezado.h"

namespace provexa::solicitudes {

std::optional<FallaGuardado> ElaboracionNoPosteriorACaptura(const EncabezadoSolicitud& e)
{
    if (!e.fechaElab.isValid() || !e.fechaCaptura.isValid() || e.fechaElab <= e.fechaCaptura) return std::nullopt;
    return FallaGuardado{textos::cabecera::kElaboracionPosterior, textos::cabecera::kTituloERROR, Icono::Ninguno,
                         CampoEncabezado::FechaElab};
}

std::optional<FallaGuardado> FechaQuePermiteElProceso(const EncabezadoSolicitud& e, bool nueva, const QDate& fechaProceso)
{
    if (!nueva || !fechaProceso.isValid() || !e.fechaElab.isValid() || fechaProceso <= e.fechaElab) return std::nullopt;
    return FallaGuardado{textos::kFechaMinimaProceso, QString(), Icono::Pregunta, CampoEncabezado::FechaElab};
}

std::optional<FallaGuardado> AgrupadorDelCatalogo(const ConexionRef& con, const EncabezadoSolicitud& e)
{
    if (e.agrupador < 1) return std::nullopt;
    const RecordsetRef rs = LeeAgrupadorSolicitud(con, e.agrupador);
    if (!rs) return FallaGuardado{};
    if (!rs->EOF_()) return std::nullopt;
    return FallaGuardado{textos::cabecera::kClaveInexistente, ControladorSolicitud::Titulo(), Icono::Exclamacion,
                         CampoEncabezado::Ninguno};
}

std::optional<FallaGuardado> CuentaMayorDelCatalogo(const ConexionRef& contable, const EncabezadoSolicitud& e)
{
    if (e.cuentaMayor == 0) return std::nullopt;
    const RecordsetRef rs = LeeCuentaMayorSolicitud(contable, ReglasEncabezado::CuentaMayorRellena(e.cuentaMayor));
    if (!rs) return FallaGuardado{};
    if (!rs->EOF_()) return std::nullopt;
    return FallaGuardado{textos::cabecera::kCuentaMayorNoRegistrada, textos::cabecera::kTituloERROR, Icono::Ninguno,
                         CampoEncabezado::CuentaMayor};
}

std::optional<FallaGuardado> RevisaFechasEncabezado(const EncabezadoSolicitud& e, bool nueva, const QDate& fechaProceso)
{
    // A stored request keeps the dates it was saved with unless the clerk types them again: only
    // a new one is held to them here.
    if (nueva)
        if (auto f = ElaboracionNoPosteriorACaptura(e)) return f;
    return FechaQuePermiteElProceso(e, nueva, fechaProceso);
}

}  // namespace provexa::solicitudes
