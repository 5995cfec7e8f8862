/*
 * Fills the form registry with a factory per catalogue window, keyed by the name used to open it.
 * The fixed windows are registered one by one and the simple printout windows in a loop over
 * ImpresionesCatalogo(); an opener that turns a printout's name into an AbreForma call is
 * installed as well. The factories ignore both arguments and return a new window without a parent,
 * so its lifetime is up to the code that asked for it.
 */
#include "catalogs/forms/formas_catalogos.h"

#include "catalogs/forms/cat_proveedor.h"
#include "catalogs/forms/frm_almacen.h"
#include "catalogs/forms/frm_cat_impresion.h"
#include "catalogs/forms/frm_cat_linea.h"
#include "catalogs/forms/frm_cat_producto.h"
#include "catalogs/forms/frm_catalogo.h"
#include "catalogs/forms/frm_niveles.h"
#include "catalogs/forms/frm_producto.h"
#include "catalogs/forms/mant_direc_depa.h"
#include "catalogs/forms/mant_proveedores.h"
#include "catalogs/forms/mant_sub_direc_depa.h"
#include "core/forms/registro_formas.h"

namespace provexa {

// The windows are built inside the lambdas, not here. This matters because constructors such as
// frmALMACEN's read the global gConexion, and they read it as it stands when the window is opened.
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
    RegistraForma(QStringLiteral("frmLINEA"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmLINEA;
    });
    RegistraForma(QStringLiteral("frmSLINEA"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmSLINEA;
    });
    RegistraForma(QStringLiteral("frmSSLinea"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmSSLinea;
    });
    RegistraForma(QStringLiteral("frmSSSLinea"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmSSSLinea;
    });
    // The registered name and the class name can differ in case: "frmCatLinea" builds FrmCatLinea.
    // The string is the key, so it has to match what callers pass, whatever the class is called.
    RegistraForma(QStringLiteral("frmCatLinea"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new FrmCatLinea;
    });
    RegistraForma(QStringLiteral("CatProveedor"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new CatProveedor;
    });
    RegistraForma(QStringLiteral("frmcatproducto"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new FrmCatProducto;
    });
    RegistraForma(QStringLiteral("MantProveedores"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new MantProveedores;
    });
    RegistraForma(QStringLiteral("frmPRODUCTO"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new FrmProducto;
    });
    RegistraForma(QStringLiteral("MantDirecDepa"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new MantDirecDepa;
    });
    RegistraForma(QStringLiteral("frmTipoOrigenDestino"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmTipoOrigenDestino;
    });
    RegistraForma(QStringLiteral("frmALMACEN"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmALMACEN;
    });
    RegistraForma(QStringLiteral("frmPartidasAlternas"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmPartidasAlternas;
    });
    RegistraForma(QStringLiteral("frmTipoEntradaSalida"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmTipoEntradaSalida;
    });
    RegistraForma(QStringLiteral("frmUbicaciones"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmUbicaciones;
    });
    // c is captured by copy, so each factory keeps its own description once the loop variable is
    // gone. A new entry in ImpresionesCatalogo() gets its window here under the name in its forma,
    // without another line.
    for (const ImpresionCatalogo& c : ImpresionesCatalogo())
        RegistraForma(c.forma, [c](const QString&, const ContextoApertura&) -> QWidget* { return new FrmCatImpresion(c); });
    // Needs a class of its own because it prints two lists, entries and exits, where
    // FrmCatImpresion holds one.
    RegistraForma(QStringLiteral("frmCatTipoEntradaSalida"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmCatTipoEntradaSalida;
    });
    // The print buttons of the grid windows open their printout windows.
    InstalaAbridorImpresionCatalogo([](const QString& forma) {
        // An empty name opens nothing, so a caller with no printout needs no check of its own.
        if (!forma.isEmpty()) AbreForma(forma);
    });
    RegistraForma(QStringLiteral("MantSubDirecDepa"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new MantSubDirecDepa;
    });
}

}  // namespace provexa
