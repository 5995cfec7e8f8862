/*
 * Registers the factories of the user and rights windows by name and installs the supervisor
 * dialogs where other code can call them. A factory makes a new window on each call and ignores
 * the key and the opening context. The process date window is reachable both ways, as a registered
 * form and as a modal dialog.
 */
#include "shell/forms/formas_usuarios.h"

#include "catalogs/productos.h"
#include "core/clave_supervisor.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "shell/forms/frm_cat_grupos_usuarios.h"
#include "shell/forms/frm_cat_menu.h"
#include "shell/forms/frm_cat_usuarios.h"
#include "shell/forms/frm_clave_supervisor.h"
#include "shell/forms/frm_permisos_menu.h"
#include "shell/forms/frm_usuarios_admin.h"

namespace provexa {

void RegistraFormasUsuarios()
{
    // Wraps a factory without parameters in the signature RegistraForma takes; the stated QWidget*
    // return type converts the different window pointers to one type.
    const auto registra = [](const char* nombre, auto fabrica) {
        RegistraForma(QString::fromLatin1(nombre), [fabrica](const QString&, const ContextoApertura&) -> QWidget* { return fabrica(); });
    };
    registra("frmCatUsuarios", [] { return new FrmCatUsuarios; });
    registra("frmCatGruposUsuarios", [] { return new FrmCatGruposUsuarios; });
    registra("frmPermisosMenu", [] { return new FrmPermisosMenu; });
    registra("frmCambiarPass", [] { return new FrmCambiarPass; });
    registra("frmUsuariosConectados", [] { return new FrmUsuariosConectados; });
    registra("frmAdminUsuarios", [] { return new FrmAdminUsuarios; });
    registra("frmCatMenu", [] { return new FrmCatMenu; });
    RegistraForma(QStringLiteral("frmPasswordSupervisor"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new FrmPasswordSupervisor; });
    RegistraForma(QStringLiteral("frmCambiaFechaProceso"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new FrmCambiaFechaProceso; });
    // Both dialogs live on the stack over the main window. exec() returns when they close, and
    // these functions pass no result back.
    InstalaDialogosSupervisor(
        [] {
            FrmConfirmarClaveSupervisor d(VentanaPrincipal());
            d.exec();
        },
        [] {
            FrmCambiaFechaProceso d(VentanaPrincipal());
            d.exec();
        });
    // A product's change of subline asks for the same supervisor password.
    PideClaveSupervisorProducto() = [] { return PideClaveSupervisor(); };
}

}  // namespace provexa
