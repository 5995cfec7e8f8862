/*
 * Registers eight purchase-order report windows by name, each with a factory that makes a new
 * window without a parent on every call. Six have a class of their own; the other two share
 * FormaOrdenesProveedor and differ in the name, title and flag given to it.
 */
#include "core/forms/registro_formas.h"
#include "purchasing/forms/forma_reporte_ordenes.h"
#include "purchasing/forms/frm_ordenes_cuenta_ccosto.h"
#include "purchasing/forms/frm_ordenes_liberacion_entregas.h"
#include "purchasing/forms/frm_ordenes_por_fecha.h"
#include "purchasing/forms/frm_prod_solicitados.h"
#include "purchasing/forms/frm_productos_cancelados.h"
#include "purchasing/forms/frm_surtido_ordenes.h"

namespace provexa::compras {

void RegistraFormasReportesOrdenes()
{
    // Adapts a factory without arguments to the signature RegistraForma takes, dropping the name
    // and the opening context. The inner lambda holds crea by copy because the parameter is gone
    // once registra returns.
    const auto registra = [](const QString& nombre, std::function<QWidget*()> crea) {
        RegistraForma(nombre, [crea](const QString&, const ContextoApertura&) -> QWidget* { return crea(); });
    };
    registra(QStringLiteral("frmRepOrdenPorCuentaCCosto"), [] { return new frmRepOrdenPorCuentaCCosto; });
    registra(QStringLiteral("frmRepOCNoLiberadas"), [] { return new frmRepOCNoLiberadas; });
    registra(QStringLiteral("frmRepOCEntParciales"), [] { return new frmRepOCEntParciales; });
    registra(QStringLiteral("frmRepOrdenPorFechaLibeacion"), [] { return new frmRepOrdenPorFechaLibeacion; });
    registra(QStringLiteral("frmProdSolicitadosEntregados"), [] { return new frmProdSolicitadosEntregados; });
    registra(QStringLiteral("frmRepProductosCancelados"), [] { return new frmRepProductosCancelados; });
    registra(QStringLiteral("ReporteOrdenesCompra"), [] {
        return new FormaOrdenesProveedor(QStringLiteral("ReporteOrdenesCompra"), QStringLiteral("Surtido de ORDENES DE COMPRA"), true);
    });
    registra(QStringLiteral("ReporteOrdenesPorProveedor"), [] {
        return new FormaOrdenesProveedor(QStringLiteral("ReporteOrdenesPorProveedor"),
                                         QStringLiteral("ORDENES DE COMPRA POR PROVEEDOR"), false);
    });
}

}  // namespace provexa::compras
