#pragma once
// Performing what a menu key answers: the user's right to the key is checked first (every
// opening of a form goes through here, whether from the menu bar or from a launcher), then
// the message is shown or the form opened.

#include "shell/despacho_menu.h"

namespace provexa {

// Shows the message or opens the form of `accion` when the logged user has the right of its
// key; Ninguna and CierraVentanaPrincipal do nothing here (the main window closes itself).
void EjecutaAccionMenu(const AccionMenu& accion);

// The same for a menu key, resolved against the session as it is now.
void AbreClaveMenu(const QString& clave);

}  // namespace provexa
