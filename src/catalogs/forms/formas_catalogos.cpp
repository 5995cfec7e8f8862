#include "catalogs/forms/formas_catalogos.h"

#include "catalogs/forms/frm_catalogo.h"
#include "core/forms/registro_formas.h"

namespace provexa {

void RegistraFormasCatalogos()
{
    using namespace catalogos;
    RegistraForma(QStringLiteral("frmTipoMoneda"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmTipoMoneda;
    });
    RegistraForma(QStringLiteral("FrmTipoImpuesto"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new FrmTipoImpuesto;
    });
    RegistraForma(QStringLiteral("frmTipoProducto"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmTipoProducto;
    });
    RegistraForma(QStringLiteral("frmUNIDADINV"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmUNIDADINV;
    });
    RegistraForma(QStringLiteral("frmAgrupProducto"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmAgrupProducto;
    });
}

}  // namespace provexa
