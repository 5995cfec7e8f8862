#include "shell/forms/formas_sistema.h"

#include "accounting/forms/formas_contabilidad.h"
#include "admin/forms/formas_admin.h"
#include "admin/forms/frm_programador_respaldos.h"
#include "assets/forms/formas_activos.h"
#include "budget/forms/formas_presupuesto.h"
#include "catalogs/forms/formas_catalogos.h"
#include "exchange/forms/formas_intercambio.h"
#include "inventory/forms/formas_inventario.h"
#include "purchasing/forms/formas_compras.h"
#include "requests/forms/formas_solicitudes.h"
#include "shell/despacho_menu.h"
#include "shell/empresas.h"
#include "shell/forms/frm_agregar_empresa.h"
#include "shell/forms/frm_login.h"
#include "shell/forms/formas_usuarios.h"
#include "treasury/forms/formas_tesoreria.h"
#include "works/forms/formas_obras.h"

namespace provexa {

void RegistraFormasDelSistema()
{
    // Each area adds the call of its RegistraFormas<Area>() here, in the order of the areas.
    RegistraFormasPresupuesto();
    RegistraFormasCatalogos();
    RegistraFormasSolicitudes();
    RegistraFormasCompras();
    RegistraFormasInventario();
    RegistraFormasTesoreria();
    RegistraFormasContabilidad();
    RegistraFormasObras();
    RegistraFormasActivos();
    RegistraFormasAdministracion();
    RegistraFormasIntercambio();
    // The backup scheduler keys its timer and row by the chosen company.
    InstalaEmpresaProgramador([] { return EmpresaProgramador{EmpresaActual().NombreCorto, EmpresaActual().NombreBD}; });
    InstalaDerechoMenuSolicitudes(DerechoClaveMenu);
    // The chooser's way into a company.
    InstalaVentanaAcceso();
    // The chooser's way into the new-company wizard.
    InstalaAsistenteEmpresa();
    RegistraFormasUsuarios();
}

}  // namespace provexa
