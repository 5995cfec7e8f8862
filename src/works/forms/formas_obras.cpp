#include "works/forms/formas_obras.h"

#include "core/forms/registro_formas.h"
#include "works/forms/vd_frm_obras_x_contrato.h"

namespace provexa {

void RegistraFormasObras()
{
    RegistraForma(QStringLiteral("VDfrmObrasXContrato"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new obras::VDfrmObrasXContrato;
    });
}

}  // namespace provexa
