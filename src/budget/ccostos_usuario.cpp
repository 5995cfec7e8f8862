/*
 * Decides whether a user may work with a cost centre by searching the user's list; the session
 * overload only supplies that list and the user's id.
 */
#include "budget/ccostos_usuario.h"

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"

namespace provexa {

AccesoCCosto AccesoCCostoUsuario(const QString& ccosto, const QStringList& autorizados, long usuarioId)
{
    if (autorizados.isEmpty()) return AccesoCCosto::SinCentrosAutorizados;
    const QString buscado = ccosto.trimmed();
    for (const QString& c : autorizados) {
        const QString e = c.trimmed();
        // For a user other than 0, "00" is an ordinary entry that matches only a cost centre "00".
        if ((e == QLatin1String("00") && usuarioId == 0) || e == buscado) return AccesoCCosto::Permitido;
    }
    return AccesoCCosto::NoPermitido;
}

AccesoCCosto AccesoCCostoUsuario(const ContextoSesion& ctx, const QString& ccosto)
{
    return AccesoCCostoUsuario(ccosto, ctx.ccostosUsuario, ctx.usuario);
}

}  // namespace provexa
