#include "requests/forms/formas_solicitudes.h"

#include "core/forms/registro_formas.h"
#include "requests/forms/colas_autorizacion.h"
#include "requests/forms/solmaterial.h"

namespace provexa {

void RegistraFormasSolicitudes()
{
    using namespace solicitudes;
    RegistraForma(QStringLiteral("Solmaterial"), [](const QString&, const ContextoApertura& contexto) -> QWidget* {
        // An opener with a context of its own has left it pending; the menus open the form
        // for capture or, from the purchasing menu, for purchasing.
        const AperturaSolicitud apertura =
            TomaAperturaPendiente().value_or(contexto.desdeCompras ? AperturaSolicitud::MenuCompras()
                                                                   : AperturaSolicitud::Captura());
        auto* forma = new Solmaterial(apertura);
        if (!forma->Preparada()) {
            delete forma;
            return nullptr;
        }
        return forma;
    });
    RegistraColasAutorizacion();
}

}  // namespace provexa
