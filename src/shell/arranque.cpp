/*
 * Calls the registration routine of each listed module in one pass and then gives the
 * administration module a function for finding out about connected workstations. That link is made
 * here because the administration code needs an answer that the session code holds, and this
 * start-up step knows both.
 */
#include "shell/arranque.h"

#include "accounting/procedimientos_contabilidad.h"
#include "admin/procedimientos_admin.h"
#include "admin/respaldo_bd.h"
#include "assets/procedimientos_activos.h"
#include "budget/procedimientos_presupuesto.h"
#include "catalogs/procedimientos_catalogos.h"
#include "core/lineas_impresion.h"
#include "core/procedimientos_nucleo.h"
#include "exchange/traspasos/procedimientos_traspasos.h"
#include "inventory/kardex/regenera_kardex.h"
#include "purchasing/forma_pago.h"
#include "requests/procedimientos_reorden.h"
#include "shell/inicio_sesion.h"
#include "shell/clave_supervisor.h"
#include "shell/sesiones.h"
#include "treasury/procedimientos_tesoreria.h"
#include "works/procedimientos_obras.h"

namespace provexa {

void RegistraProcedimientosDelSistema()
{
    RegistraProcedimientosNucleo();
    RegistraProcedimientosImpresion();
    RegistraProcedimientosPresupuesto();
    RegistraProcedimientosCatalogos();
    RegistraProcedimientosSesion();
    RegistraProcedimientosInicioSesion();
    RegistraProcedimientosSupervisor();
    RegistraProcedimientosCompras();
    RegistraProcedimientosReorden();
    RegistraProcedimientosAdministracion();
    RegistraProcedimientosInventario();
    RegistraProcedimientosTesoreria();
    RegistraProcedimientosContabilidad();
    RegistraProcedimientosObras();
    RegistraProcedimientosActivos();
    RegistraProcedimientosTraspasos();
    // The database maintenance asks the session rows which workstations are connected.
    admin::InstalaConsultaEstaciones([](sql::Conexion& con, bool* ok) { return OtrasEstacionesConectadas(con, ok); });
}

}  // namespace provexa
