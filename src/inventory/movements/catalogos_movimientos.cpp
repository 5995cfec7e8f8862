/*
 * Runs one existence query per catalogue, in table order, and stops at the first that fails or
 * finds no row, so a window with several empty catalogues is told of one at a time.
 */
#include "inventory/movements/catalogos_movimientos.h"

#include "core/basedatos.h"
#include "inventory/movements/textos_oes.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::oes {

bool RevisaCatalogosMovimientos(const ConexionRef& con, bool tiposMovimiento)
{
    struct Revision {
        const char* sql;
        // A reference, not a copy: the text must outlive the table.
        const QString& mensaje;
        bool deMovimiento;  // a movement-type catalogue
    };
    const Revision revisiones[] = {
        {"SELECT TES_Clave FROM INV_TipoEntradaSalida WHERE TES_Tipo = 'E'", textos::kSinTiposEntrada, true},
        {"SELECT TES_Clave FROM INV_TipoEntradaSalida WHERE TES_Tipo = 'S'", textos::kSinTiposSalida, true},
        {"SELECT TOD_Clave FROM INV_TipoOrigenDestino", textos::kSinOrigenDestino, true},
        {"SELECT ALM_Clave FROM INV_Almacen", textos::kSinAlmacenes, false},
    };
    for (const Revision& r : revisiones) {
        if (r.deMovimiento && !tiposMovimiento) continue;
        const std::optional<bool> hay = ExisteConReintento(con, QString::fromLatin1(r.sql));
        // No value means the query failed; this stays apart from an empty catalogue, which alone
        // gets the message below.
        if (!hay) return false;
        if (!*hay) {
            Mensaje(r.mensaje, Icono::Informacion, textos::kTituloMensajeSistema);
            return false;
        }
    }
    return true;
}

}  // namespace provexa::oes
