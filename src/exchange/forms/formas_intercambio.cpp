#include "exchange/forms/formas_intercambio.h"

#include "core/forms/registro_formas.h"
#include "exchange/forms/frm_intercambio.h"

namespace provexa {

void RegistraFormasIntercambio()
{
    RegistraForma(QStringLiteral("frmExportacionDatos"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return NuevoFrmExportacionDatos(); });
    RegistraForma(QStringLiteral("frmImportacionDatos"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return NuevoFrmImportacionDatos(); });
    RegistraForma(QStringLiteral("frmExportacionDatos2"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return NuevoFrmExportacionDatos2(); });
    RegistraForma(QStringLiteral("frmImportacionDatos2"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return NuevoFrmImportacionDatos2(); });
}

}  // namespace provexa
