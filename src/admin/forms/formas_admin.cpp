#include "admin/forms/formas_admin.h"

#include "admin/forms/frm_datos_empresa.h"
#include "core/forms/registro_formas.h"

namespace provexa {

void RegistraFormasAdministracion()
{
    RegistraForma(QStringLiteral("frmDatosEMPRESA"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmDatosEMPRESA; });
}

}  // namespace provexa
