/*
 * Starts from a look already filled with the system's colours and overwrites it from the first row
 * the query returns, so both early returns still hand back a complete look.
 */
#include "shell/apariencia_menu.h"

#include "core/sesion.h"
#include "core/valores.h"
#include "shell/menus_xml.h"
#include "shell/usuarios.h"

namespace provexa {

AparienciaMenu::AparienciaMenu()
    : fondo(kColorSistemaFondo), letras(kColorSistemaLetras), resalte(kColorSistemaResalte), sombra(kColorSistemaSombra)
{
}

AparienciaMenu LeeAparienciaMenu(bool* ok)
{
    AsignaTablasMenu();
    AparienciaMenu a;
    // Set before the connection test, so a missing connection also reports failure.
    if (ok) *ok = false;
    if (!gConexionMenu) return a;
    const sql::RecordsetRef rs = gConexionMenu->Ejecuta(
        QStringLiteral("SELECT OpcionesMenu_ColorFondo, OpcionesMenu_ColorLetras, OpcionesMenu_ColorResalte, "
                       "OpcionesMenu_ColorSombra, OpcionesMenu_FontName, OpcionesMenu_XMLAutomatico, "
                       "OpcionesMenu_FontStyle FROM %1")
            .arg(gTablasMenu.Generales));
    // An empty table still gives true: only a null recordset counts as failure, so the caller can
    // tell "no settings" from "could not read".
    if (ok) *ok = rs != nullptr;
    if (!rs || rs->EOF_()) return a;
    a.fuente = NuloATexto(rs->Campo(QStringLiteral("OpcionesMenu_FontName")), QStringLiteral("Arial")).trimmed();
    a.estiloFuente = NuloABooleano(rs->Campo(QStringLiteral("OpcionesMenu_FontStyle"))) ? 1 : 0;
    // Each colour falls back separately: a row with only the background set keeps the system's
    // other three.
    a.fondo = NuloALargo(rs->Campo(QStringLiteral("OpcionesMenu_ColorFondo")), kColorSistemaFondo);
    a.letras = NuloALargo(rs->Campo(QStringLiteral("OpcionesMenu_ColorLetras")), kColorSistemaLetras);
    a.resalte = NuloALargo(rs->Campo(QStringLiteral("OpcionesMenu_ColorResalte")), kColorSistemaResalte);
    a.sombra = NuloALargo(rs->Campo(QStringLiteral("OpcionesMenu_ColorSombra")), kColorSistemaSombra);
    return a;
}

}  // namespace provexa
