/*
 * Ties each budget window's name to a function that builds it, so that a window can be opened from
 * its name alone. Registering builds no window: each function runs when its name is opened,
 * ignores both of its arguments and hands back a new window without passing it a parent.
 */
#include "budget/forms/formas_presupuesto.h"

#include "budget/forms/frm_captura_programas.h"
#include "budget/forms/frm_metas_actividades_avance.h"
#include "budget/forms/frm_regenerar_saldos.h"
#include "budget/forms/frm_reporte_comprometido.h"
#include "budget/forms/frm_reporte_requisiciones.h"
#include "budget/forms/frm_reportes_metas.h"
#include "budget/forms/frm_reporte_presupuestos.h"
#include "budget/forms/frm_saldos_comprometidos.h"
#include "budget/forms/vd_frm_reporte_solic_pago.h"
#include "core/forms/registro_formas.h"

namespace provexa {

// Each registered name is spelled exactly as the class it builds, and it is the key the window is
// found by. Renaming a class therefore doesn't require changing its text, but changing the text
// breaks whoever opens the window by the old name.
void RegistraFormasPresupuesto()
{
    RegistraForma(QStringLiteral("frmRegenerarSaldos"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmRegenerarSaldos;
    });
    RegistraForma(QStringLiteral("frmSaldosComprometidos"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmSaldosComprometidos;
    });
    RegistraForma(QStringLiteral("frmReportePresupuestos"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmReportePresupuestos;
    });
    RegistraForma(QStringLiteral("VDfrmReporteSolicPago"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new VDfrmReporteSolicPago;
    });
    // This window deletes itself when closed, so the function must build a new one at each opening
    // and never hand back a kept pointer.
    RegistraForma(QStringLiteral("frmCapturaProgramas"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmCapturaProgramas;
    });
    RegistraForma(QStringLiteral("frmMetasYActividades"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmMetasYActividades;
    });
    RegistraForma(QStringLiteral("frmMetasYActividadesAvance"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmMetasYActividadesAvance;
    });
    RegistraForma(QStringLiteral("frmReporteComprometido"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmReporteComprometido;
    });
    RegistraForma(QStringLiteral("frmMetasYActividadesReporte"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new frmMetasYActividadesReporte;
    });
    RegistraForma(QStringLiteral("frmMetasYActividadesAvanceRep"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmMetasYActividadesAvanceRep; });
    RegistraForma(QStringLiteral("frmReporteRequisicionesporCuenta"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmReporteRequisicionesporCuenta; });
}

}  // namespace provexa
