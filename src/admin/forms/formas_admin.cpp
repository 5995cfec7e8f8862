/*
 * Registers the administration windows by name, each with a function that builds it. The
 * registration must run before a window is opened by its name.
 */
#include "admin/forms/formas_admin.h"

#include "admin/forms/frm_datos_empresa.h"
#include "admin/forms/frm_inicializar_base_datos.h"
#include "admin/forms/frm_limpiar_historial_psr.h"
#include "admin/forms/frm_personalizar_nombre_niveles.h"
#include "admin/forms/frm_programador_respaldos.h"
#include "admin/forms/frm_sql_server.h"
#include "core/forms/registro_formas.h"

namespace provexa {

void RegistraFormasAdministracion()
{
    // The text is the key the window is opened by, so changing it breaks the callers that use it.
    // The function runs at each opening and returns a new widget without a parent, which the code
    // that opens it has to own. Both arguments are ignored, here and in the registrations below.
    RegistraForma(QStringLiteral("frmDatosEMPRESA"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmDatosEMPRESA; });
    RegistraForma(QStringLiteral("frmPersonalizarNombreNiveles"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmPersonalizarNombreNiveles; });
    RegistraForma(QStringLiteral("SQLServer"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new SQLServer; });
    RegistraForma(QStringLiteral("frmLimpiarHistorialPSR"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmLimpiarHistorialPSR; });
    RegistraForma(QStringLiteral("frmInicializarBaseDatos"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmInicializarBaseDatos; });
    RegistraForma(QStringLiteral("frmProgramadorRespaldos"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmProgramadorRespaldos; });
}

}  // namespace provexa
