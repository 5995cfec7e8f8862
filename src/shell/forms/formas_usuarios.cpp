#include "shell/forms/formas_usuarios.h"

#include "core/clave_supervisor.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "shell/forms/frm_clave_supervisor.h"

namespace provexa {

void RegistraFormasUsuarios()
{
    RegistraForma(QStringLiteral("frmPasswordSupervisor"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new FrmPasswordSupervisor; });
    RegistraForma(QStringLiteral("frmCambiaFechaProceso"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new FrmCambiaFechaProceso; });
    InstalaDialogosSupervisor(
        [] {
            FrmConfirmarClaveSupervisor d(VentanaPrincipal());
            d.exec();
        },
        [] {
            FrmCambiaFechaProceso d(VentanaPrincipal());
            d.exec();
        });
}

}  // namespace provexa
