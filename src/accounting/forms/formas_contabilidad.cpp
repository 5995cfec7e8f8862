/*
 * Ties each window name of the accounting module to a function that creates the window when it is
 * asked for. The four memorandum kinds, the direct orders and the cash-office payments share
 * ContPolizaDiaria and differ by descriptor, while the others have a class of their own. Nothing
 * is created at registration except the descriptors read for their names.
 */
#include "accounting/forms/formas_contabilidad.h"

#include "accounting/forms/cont_gen_poliza.h"
#include "accounting/forms/cont_poliza_diaria.h"
#include "accounting/forms/cont_poliza_ro.h"
#include "accounting/forms/frm_adefas_configuracion.h"
#include "accounting/forms/frm_adefas_cuentas.h"
#include "accounting/forms/frm_adefas_documentos.h"
#include "accounting/poliza_pagos_caja.h"
#include "accounting/polizas_diarias.h"
#include "accounting/poliza_oc_directas.h"
#include "core/forms/registro_formas.h"

namespace provexa {

void RegistraFormasContabilidad()
{
    using C = ClaseCuentasOrden;
    // The name comes from the descriptor's own forma, so the registered name and the window's
    // object name agree. The kind is captured by value because the function runs after this loop
    // has ended; it builds a new descriptor for each window.
    for (const C c : {C::Compromiso, C::CuentasOrden, C::Ejercido, C::Pagado}) {
        RegistraForma(ClasePolizaCuentasOrden(c)->forma, [c](const QString&, const ContextoApertura&) -> QWidget* {
            return new ContPolizaDiaria(ClasePolizaCuentasOrden(c));
        });
    }
    RegistraForma(QStringLiteral("Cont_GenPoliza"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new ContGenPoliza; });
    RegistraForma(QStringLiteral("Cont_PolizaOCDirecta"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new ContPolizaDiaria(ClasePolizaOCDirectas());
    });
    RegistraForma(QStringLiteral("Cont_PolizaPagosCaja"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new ContPolizaDiaria(ClasePolizaPagosCaja());
    });
    RegistraForma(QStringLiteral("Cont_PolizaRO"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new ContPolizaRO; });
    RegistraForma(QStringLiteral("frmADEFAS_Configuracion"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmADEFAS_Configuracion; });
    RegistraForma(QStringLiteral("frmADEFAS_Cuentas"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmADEFAS_Cuentas; });
    RegistraForma(QStringLiteral("frmADEFAS_Documentos"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmADEFAS_Documentos; });
}

}  // namespace provexa
