#include "inventory/movements/catalogos_movimientos.h"

#include "core/basedatos.h"
#include "inventory/movements/textos_oes.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::oes {

bool RevisaCatalogosMovimientos(const ConexionRef& con)
{
    const std::pair<QString, const QString*> revisiones[] = {
        {QStringLiteral("SELECT TES_Clave FROM INV_TipoEntradaSalida WHERE TES_Tipo = 'E'"), &textos::kSinTiposEntrada},
        {QStringLiteral("SELECT TES_Clave FROM INV_TipoEntradaSalida WHERE TES_Tipo = 'S'"), &textos::kSinTiposSalida},
        {QStringLiteral("SELECT TOD_Clave FROM INV_TipoOrigenDestino"), &textos::kSinOrigenDestino},
        {QStringLiteral("SELECT ALM_Clave FROM INV_Almacen"), &textos::kSinAlmacenes},
    };
    for (const auto& [sql, mensaje] : revisiones) {
        const std::optional<bool> hay = ExisteConReintento(con, sql);
        if (!hay) return false;
        if (!*hay) {
            Mensaje(*mensaje, Icono::Informacion, textos::kTituloMensajeSistema);
            return false;
        }
    }
    return true;
}

}  // namespace provexa::oes
