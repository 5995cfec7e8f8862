#include "inventory/forms/formas_inventario.h"

#include "core/forms/registro_formas.h"
#include "inventory/forms/cap_inv_fisico.h"

namespace provexa {

void RegistraFormasInventario()
{
    // Each warehouse window adds its RegistraForma(...) line here.
    RegistraForma(QStringLiteral("CapInvFisico"), [](const QString&, const ContextoApertura&) -> QWidget* {
        auto* forma = new conteo::CapInvFisico;
        if (!forma->Preparada()) {
            delete forma;
            return nullptr;
        }
        return forma;
    });
}

}  // namespace provexa
