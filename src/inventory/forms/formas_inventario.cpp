/*
 * Ties the names of the warehouse windows to the code that creates them. Each registration pairs a
 * name with a small factory that builds a new window on every call and returns it as a plain
 * QWidget pointer. Windows that have to prepare themselves first are asked whether they managed
 * it, and the factory gives back nullptr if not. Some classes are registered more than once, with
 * a variant telling their windows apart.
 */
#include "inventory/forms/formas_inventario.h"

#include "core/forms/registro_formas.h"
#include "inventory/forms/ajustes_inv_fisico.h"
#include "inventory/forms/cap_inv_fisico.h"
#include "inventory/forms/diferencias_inv_fisico.h"
#include "inventory/forms/consulta_inv_forma.h"
#include "inventory/forms/forma_rango_stock.h"
#include "inventory/forms/listado_toma_forma.h"
#include "inventory/forms/reporte_inventarios_forma.h"
#include "inventory/forms/reporte_punto_reorden_forma.h"
#include "inventory/forms/entrada_x_compra.h"
#include "inventory/forms/frm_ent_solic_pago.h"
#include "inventory/forms/reporte_entrada_compra.h"
#include "inventory/forms/frm_otras_entradas_salidas.h"
#include "inventory/forms/frm_requisiciones.h"
#include "inventory/forms/generacion_kardex_forma.h"
#include "inventory/forms/imprime_listado_stock.h"
#include "inventory/forms/frm_devrequisiciones.h"
#include "inventory/forms/imprime_requisiciones.h"

namespace provexa {

// Calling this builds no window by itself; construction happens inside the factories. They ignore
// both of their arguments and give the window no parent, so whoever calls a factory receives a
// pointer that nothing else owns yet.
void RegistraFormasInventario()
{
    // Each warehouse window adds its RegistraForma(...) line here.
    RegistraForma(QStringLiteral("CapInvFisico"), [](const QString&, const ContextoApertura&) -> QWidget* {
        // A constructor cannot return a failure, so the window is built first and questioned
        // afterwards. The half-built window is deleted here because the caller only sees nullptr
        // and could not free it. The lambda declares its return type because it returns both a
        // window pointer and nullptr, which the compiler could not deduce as one type.
        auto* forma = new conteo::CapInvFisico;
        if (!forma->Preparada()) {
            delete forma;
            return nullptr;
        }
        return forma;
    });
    RegistraForma(QStringLiteral("ReporteInventarios"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new inventario::ReporteInventarios;
    });
    RegistraForma(QStringLiteral("ReportePuntoReorden"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new inventario::ReportePuntoReorden;
    });
    RegistraForma(QStringLiteral("ListadoTomaInvFisico"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new inventario::ListadoTomaInvFisico;
    });
    RegistraForma(QStringLiteral("EntradaXCompra"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new entradas::EntradaXCompra; });
    RegistraForma(QStringLiteral("DiferenciasInvFisico"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new conteo::DiferenciasInvFisico;
    });
    RegistraForma(QStringLiteral("AjustesInvFisico"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new conteo::AjustesInvFisico;
    });
    RegistraForma(QStringLiteral("Kardex"), [](const QString&, const ContextoApertura&) -> QWidget* {
        // Kardex and the movements summary share the same date-range base and differ in the report
        // they call.
        return new inventario::Kardex;
    });
    RegistraForma(QStringLiteral("ResumenInventario"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new inventario::ResumenInventario;
    });
    RegistraForma(QStringLiteral("ConsultaINV"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new inventario::ConsultaINV;
    });
    RegistraForma(QStringLiteral("ReporteEntradaCompra"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new entradas::ReporteEntradaCompra;
    });
    RegistraForma(QStringLiteral("frmEntSolicPago"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new entradas::frmEntSolicPago;
    });
    RegistraForma(QStringLiteral("frmOtrasEntradasSalidas"), [](const QString&, const ContextoApertura&) -> QWidget* {
        // Same agreement as for CapInvFisico: a window that is not ready is destroyed here and
        // never reaches the caller.
        auto* forma = new oes::frmOtrasEntradasSalidas;
        if (!forma->Preparada()) {
            delete forma;
            return nullptr;
        }
        return forma;
    });
    RegistraForma(QStringLiteral("frmImprimeEntradasSalidas"), [](const QString&, const ContextoApertura&) -> QWidget* {
        // The movements listing and the returns listing below are one class; only the variant
        // passed to the constructor separates them, so a change in that class touches both names.
        return new listados::FrmImprimeListadoStock(listados::VarianteListado::EntradasSalidas);
    });
    RegistraForma(QStringLiteral("frmImprimeDevREQUISICIONES"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new listados::FrmImprimeListadoStock(listados::VarianteListado::Devoluciones);
    });
    RegistraForma(QStringLiteral("frmImprimeREQUISICIONES"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new listados::FrmImprimeRequisiciones;
    });
    RegistraForma(QStringLiteral("frmDEVREQUISICIONES"), [](const QString&, const ContextoApertura&) -> QWidget* {
        // This constructor can finish without setting up a document, when the session yields no
        // design, so the window must be questioned before it is handed out.
        auto* forma = new devrq::frmDEVREQUISICIONES;
        if (!forma->Preparada()) {
            delete forma;
            return nullptr;
        }
        return forma;
    });
    // One class serves both variants, and the name of each registration comes from NombreForma, so
    // the names must differ for both windows to be reachable.
    for (auto variante : {requisiciones::VarianteRequisicion::Estandar, requisiciones::VarianteRequisicion::Extendida})
        RegistraForma(requisiciones::NombreForma(variante),
                      [variante](const QString&, const ContextoApertura&) -> QWidget* {
                          // The variant is captured by value because the factory runs after the
                          // loop variable is gone.
                          auto* forma = new requisiciones::FrmRequisiciones(variante);
                          if (!forma->Preparada()) {
                              delete forma;
                              return nullptr;
                          }
                          return forma;
                      });
    RegistraForma(QStringLiteral("GeneracionKARDEX"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new inventario::GeneracionKARDEX;
    });
}

}  // namespace provexa
