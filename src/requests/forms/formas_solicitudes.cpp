/*
 * Enters the request windows in the form registry, each under a name and with a factory that
 * builds the window when it is opened. Factories of windows that must prepare themselves first ask
 * Preparada(), and on failure delete the window and return null. The consultation form also
 * depends on the rights function that the shell installs here.
 */
#include "requests/forms/formas_solicitudes.h"

#include "core/forms/registro_formas.h"
#include "requests/forms/colas_autorizacion.h"
#include "requests/forms/formato_solmat.h"
#include "requests/forms/frm_concentrado.h"
#include "requests/forms/gen_auto_reorden.h"
#include "requests/forms/gestiones_informe_forma.h"
#include "requests/forms/solalmacen.h"
#include "requests/forms/solmaterial.h"

namespace provexa {

namespace {

// Empty until InstalaDerechoMenuSolicitudes runs.
std::function<bool(const QString&)> gDerechoMenu;

// The queues whose users may look up any request.
bool DerechoColas()
{
    // Without an installed function the answer is no; calling an empty std::function would throw.
    // One of the three rights is enough.
    if (!gDerechoMenu) return false;
    for (const char* clave : {"SUBDIRECCION0", "Direccion1", "Compras1"})
        if (gDerechoMenu(QString::fromLatin1(clave))) return true;
    return false;
}

}  // namespace

void InstalaDerechoMenuSolicitudes(std::function<bool(const QString& clave)> derecho) { gDerechoMenu = std::move(derecho); }

void RegistraFormasSolicitudes()
{
    using namespace solicitudes;
    // A pending opening goes before the menu's context and is taken from its place, so the factory
    // must ask for it once per opening.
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
    RegistraFormasConcentrado();
    RegistraForma(QStringLiteral("frmImpresionSMS"), [](const QString&, const ContextoApertura&) -> QWidget* {
        // The rights are asked at each opening and not at registration, so the function may be
        // installed after this registration has run.
        auto* forma = new Solmaterial(AperturaSolicitud::Consulta(DerechoColas()));
        if (!forma->Preparada()) {
            delete forma;
            return nullptr;
        }
        return forma;
    });
    RegistraForma(QStringLiteral("SolAlmacen"), [](const QString&, const ContextoApertura&) -> QWidget* {
        auto* forma = new SolAlmacen;
        if (!forma->Preparada()) {
            delete forma;
            return nullptr;
        }
        return forma;
    });
    RegistraFormasReorden();
    RegistraForma(QStringLiteral("Formato_SolMat"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new Formato_SolMat; });
    RegistraInformesGestiones();
}

}  // namespace provexa
