#include "accountinglink/contexto_sesion.h"

#include <utility>

#include "accountinglink/consulta_contable.h"

namespace provexa {
ContextoSesion::ContextoSesion()
    : empresa(gConexion), contable(gConexionContable), claveEmpresa(gEmpClave), usuario(gUsuarioID), fecha(gFechaProceso)
{
}

ContextoSesion::ContextoSesion(ConexionRef empresa_, ConexionRef contable_, int claveEmpresa_, long usuario_,
                               const QDate& fecha_)
    : empresa(std::move(empresa_)), contable(std::move(contable_)), claveEmpresa(claveEmpresa_), usuario(usuario_),
      fecha(fecha_)
{
}

void ContextoSesion::AbreContable()
{
    if (alcance_) return;
    alcance_.emplace();
    // The opening may have made a new connection object for the setting.
    contable = alcance_->contable();
    // A company without accounting database is told so on the first step that needs it; a
    // failed opening has been told by AbreConexionContable.
    sinContable = gContabilidadDisponible ? MensajeSinBaseContable() : QString();
}

}  // namespace provexa
