/*
 * Fills the window registry with the treasury's windows, pairing a text name with a function that
 * builds the window when it is asked for. Some names are registered here directly; others are left
 * to the registration function of their own module, called in between. The functions written here
 * capture nothing and ignore the name and opening context they receive, so a window starts in the
 * state its constructor gives it. Four of them can also refuse to open by returning a null
 * pointer.
 */
#include "treasury/forms/formas_tesoreria.h"

#include "core/forms/registro_formas.h"
#include "treasury/forms/formato_recibo_oficial.h"
#include "treasury/forms/frm_bitacora_facturas.h"
#include "treasury/forms/frm_caja_pagadora_enviar.h"
#include "treasury/forms/frm_caja_pagadora_pagar.h"
#include "treasury/forms/frm_caja_pagadora_reposicion.h"
#include "treasury/forms/frm_cadenas_productivas.h"
#include "treasury/forms/frm_cadenas_productivas_pagar.h"
#include "treasury/forms/frm_cheques_entrega_caja.h"
#include "treasury/forms/frm_cheques_entrega_prov.h"
#include "treasury/forms/frm_marcar_ocyro.h"
#include "treasury/forms/frm_genera_cheques.h"
#include "treasury/forms/frm_oc_solic_pago.h"
#include "treasury/forms/frm_pagar_ocyro.h"
#include "treasury/forms/frm_rep_oc_directas.h"
#include "treasury/forms/frm_reportes_tesoreria.h"
#include "treasury/forms/scheque.h"
#include "treasury/forms/scheque_localizar.h"
#include "treasury/forms/sreporte_recibos_oficiales.h"
#include "treasury/forms/srep_cheques_oc.h"
#include "treasury/forms/vd_frm_recibo_sol_pago.h"
#include "treasury/forms/vd_frm_recibo_sol_pago_alt.h"

namespace provexa {

// Nothing is built while this runs: the lambdas are stored and called later, and a new call makes
// a new window without a parent. A window added to the treasury has to be registered here or in
// one of the module functions called below, or its name will not be found.
void RegistraFormasTesoreria()
{
    RegistraForma(QStringLiteral("VDfrmReciboSolPagoAlt"), [](const QString&, const ContextoApertura&) -> QWidget* {
        auto* forma = new recibos::VDfrmReciboSolPagoAlt;
        // A constructor cannot return a failure, so the window is built first and then asked
        // whether it is ready. One that is not ready is deleted at once, since nobody else holds
        // it yet, and the caller gets null instead of a window.
        if (!forma->Preparada()) {
            delete forma;
            return nullptr;
        }
        return forma;
    });
    RegistraForma(QStringLiteral("frmGeneraCheques"), [](const QString&, const ContextoApertura&) -> QWidget* {
        auto* forma = new pagos::frmGeneraCheques;
        if (!forma->Preparada()) {
            delete forma;
            return nullptr;
        }
        return forma;
    });
    RegistraForma(QStringLiteral("VDfrmReciboSolPago"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new recibos::VDfrmReciboSolPago;
    });
    RegistraForma(QStringLiteral("Formato_ReciboOficial"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new recibos::Formato_ReciboOficial; });
    RegistraForma(QStringLiteral("frmOCSolicPago"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new solicitudes_pago::frmOCSolicPago;
    });
    // These module functions keep the names next to their windows; the invoice log's one, for
    // example, registers both the capture window and its report.
    solicitudes_pago::RegistraFormasOCDirectas();
    solicitudes_pago::RegistraFormasBitacoraFacturas();
    RegistraForma(QStringLiteral("SReporteRecibosOficiales"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new recibos::SReporteRecibosOficiales; });
    marcas::RegistraFrmPagarOCyRO();
    marcas::RegistraFormasMarcasDelDia();
    RegistraForma(QStringLiteral("frmCadenasProductivas"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new pagos::frmCadenasProductivas;
    });
    RegistraForma(QStringLiteral("frmCadenasProductivasPagar"), [](const QString&, const ContextoApertura&) -> QWidget* {
        auto* forma = new pagos::frmCadenasProductivasPagar;
        // This constructor stops early when the bank account cannot be prepared, leaving the
        // fields uncleared and no folio proposed, so the check must come before the window is
        // handed out.
        if (!forma->Preparada()) {
            delete forma;
            return nullptr;
        }
        return forma;
    });
    RegistraForma(QStringLiteral("frmChequesEntregaCaja"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new pagos::frmChequesEntregaCaja;
    });
    RegistraForma(QStringLiteral("frmChequesEntregaProv"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new pagos::frmChequesEntregaProv;
    });
    solicitudes_pago::RegistraFormasSolicitudCheque();
    reportes_tesoreria::RegistraFormasReportesTesoreria();
    RegistraForma(QStringLiteral("frmCajaPagadoraEnviar"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new caja::frmCajaPagadoraEnviar;
    });
    RegistraForma(QStringLiteral("frmCajaPagadoraPagar"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new caja::frmCajaPagadoraPagar;
    });
    RegistraForma(QStringLiteral("frmCajaPagadoraReposicion"), [](const QString&, const ContextoApertura&) -> QWidget* {
        auto* forma = new caja::frmCajaPagadoraReposicion;
        if (!forma->Preparada()) {
            delete forma;
            return nullptr;
        }
        return forma;
    });
    solicitudes_pago::RegistraSChequeLocalizar();
    solicitudes_pago::RegistraFormasReportesChequesOC();
}

}  // namespace provexa
