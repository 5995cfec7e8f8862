#include "accountinglink/contexto_sesion.h"

#include <utility>

#include "accountinglink/consulta_contable.h"
#include "platform/sql/errores.h"

namespace provexa {
namespace {

// Whether the connection's session is gone (not closed on purpose): a statement finds it lost.
bool SesionPerdida(sql::Conexion& c)
{
    const sql::ErrorEjecucion antes = sql::Err();
    const bool viva = c.EstaAbierta() ? c.Ejecuta(QStringLiteral("SELECT 1")) != nullptr : c.VerificaAbierta();
    bool perdida = false;
    if (!viva)
        for (const sql::ErrorBD& e : c.Errors()) perdida = perdida || e.nativo == sql::nativo::kConexionPerdida;
    sql::Err() = antes;
    return perdida;
}

}  // namespace

ContextoSesion::ContextoSesion()
    : empresa(gConexion),
      contable(EnlaceContableEnSuHilo(QStringLiteral("tomar la conexión para un trabajo")) ? gConexionContable
                                                                                          : nullptr),
      claveEmpresa(gEmpClave), usuario(gUsuarioID), ccostosUsuario(gCCostosUsuario), fecha(gFechaProceso)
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

bool ContextoSesion::Reanuda(const std::function<bool()>& pregunta) const
{
    QList<ConexionRef> perdidas;
    for (const ConexionRef& c : {empresa, contable})
        if (c && !perdidas.contains(c) && SesionPerdida(*c)) perdidas << c;
    if (perdidas.isEmpty()) return true;
    if (!pregunta || !pregunta()) return false;
    bool todas = true;
    for (const ConexionRef& c : perdidas) {
        if (c->Reabre()) c->LimpiaErrores();
        else todas = false;
    }
    return todas;
}

}  // namespace provexa
