/*
 * Fills the form registry with the purchasing windows in one call. Each module registers its own
 * forms through its Registra function, while frmOrdenEnergeticos gets its factory here because its
 * construction can end without a usable window.
 */
#include "purchasing/forms/formas_compras.h"

#include "core/forms/registro_formas.h"
#include "purchasing/forms/acciones_seguimiento_oc.h"
#include "purchasing/forms/forma_reporte_compras.h"
#include "purchasing/forms/forma_reporte_ordenes.h"
#include "purchasing/forms/formato_ordenes.h"
#include "purchasing/forms/sgensolcot.h"
#include "purchasing/forms/frm_orden_energeticos.h"
#include "purchasing/forms/solcotizacion.h"
#include "purchasing/forms/scuadrocot.h"
#include "purchasing/forms/sordencompra.h"
#include "purchasing/forms/sordencomprad.h"
#include "purchasing/forms/scancordencompraprod.h"
#include "purchasing/forms/relocompras.h"
#include "purchasing/forms/scanc_orden_compra.h"
#include "purchasing/forms/sdefine_oc_pagada.h"
#include "purchasing/forms/sfecha_liberacion_oc.h"
#include "purchasing/forms/sreimprime_oc.h"

namespace provexa {

void RegistraFormasCompras()
{
    // Each purchasing window adds its RegistraForma(...) line here.
    compras::RegistraReportesCompras();
    compras::RegistraFormatosOrdenes();
    compras::RegistraSGenSolCOT();
    // The constructor returns early, with no controls made, when the accounting link is on and its
    // database cannot be opened. The factory then answers null, so its caller has to accept that
    // no window came back.
    RegistraForma(QStringLiteral("frmOrdenEnergeticos"), [](const QString&, const ContextoApertura&) -> QWidget* {
        auto* forma = new compras::frmOrdenEnergeticos;
        if (!forma->Preparada()) {
            // A plain delete is enough, as the window has not been shown or handed to anyone yet.
            delete forma;
            return nullptr;
        }
        return forma;
    });
    compras::RegistraSolCotizacion();
    compras::RegistraFormasReportesOrdenes();
    compras::RegistraSCuadroCot();
    compras::RegistraSOrdenCOMPRA();
    compras::RegistraSCancOrdenCOMPRAProd();
    compras::RegistraRelOCompras();
    compras::RegistraSCancOrdenCOMPRA();
    compras::RegistraSFechaLiberacionOC();
    compras::RegistraSDefineOCPagada();
    compras::RegistraSReimprimeOC();
    compras::RegistraAccionesSeguimientoOC();
    compras::RegistraSOrdenCOMPRAD();
}

}  // namespace provexa
