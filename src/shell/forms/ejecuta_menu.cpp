/*
 * Carries out a resolved menu action in a fixed order: kinds with nothing to show leave first,
 * then the right is tested, and a message ends the call before any form is opened.
 */
#include "shell/forms/ejecuta_menu.h"

#include "core/forms/registro_formas.h"

namespace provexa {

void EjecutaAccionMenu(const AccionMenu& accion)
{
    if (accion.tipo != AccionMenu::Tipo::Forma && accion.tipo != AccionMenu::Tipo::Mensaje) return;
    if (!DerechoClaveMenu(accion.clave)) return;
    if (accion.tipo == AccionMenu::Tipo::Mensaje) {
        DialogosActuales().Muestra(accion.mensaje);
        return;
    }
    AbreForma(accion.forma, accion.clave, accion.contexto, accion.presentacion);
}

void AbreClaveMenu(const QString& clave) { EjecutaAccionMenu(ResuelveClaveMenu(clave, SituacionActual())); }

}  // namespace provexa
