#include "treasury/procedimientos_tesoreria.h"

#include "core/sesion.h"
#include "core/valores.h"
#include "platform/sql/procedimientos.h"
#include "treasury/caja/reposicion_caja.h"
#include "treasury/pagos/pago_cadena.h"
#include "treasury/pagos/poliza_pago.h"
#include "treasury/recibos/carga_recibo.h"
#include "treasury/recibos/guarda_recibo.h"
#include "treasury/recibos/recibo_anterior.h"

namespace provexa {

namespace {

// COM_VD_Busqueda (action, folio): the receipt folio to show for the navigation of the receipt
// windows, 1 the first, 2 the one before the folio, 3 the one after it, 4 the last; no row when
// there is none in that direction.
bool BusquedaRecibo(sql::LlamadaProcedimiento& p)
{
    const long accion = NuloALargo(p.Arg(0));
    if (accion < 1 || accion > 4) return p.Falla(50000, QStringLiteral("Acción de búsqueda no válida."));
    const QString agregado = accion == 1 || accion == 3 ? QStringLiteral("MIN") : QStringLiteral("MAX");
    QString condicion;
    QVariantList valores;
    if (accion == 2 || accion == 3) {
        condicion = accion == 2 ? QStringLiteral(" WHERE SPA_Folio < ?") : QStringLiteral(" WHERE SPA_Folio > ?");
        valores << NuloALargo(p.Arg(1));
    }
    RecordsetRef rs = p.Ejecuta(QStringLiteral("SELECT SPA_Folio FROM (SELECT ") + agregado +
                                    QStringLiteral("(SPA_Folio) AS SPA_Folio FROM COM_VDReciboSolicPago") + condicion +
                                    QStringLiteral(") B WHERE SPA_Folio IS NOT NULL"),
                                valores);
    if (!rs) return false;
    p.Devuelve(std::move(rs));
    return true;
}

}  // namespace

void RegistraProcedimientosTesoreria()
{
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_Busqueda"), BusquedaRecibo);
    recibos::RegistraProcedimientosRecibo();
    recibos::RegistraProcedimientosCargaRecibo();
    recibos::RegistraProcedimientosReciboAnterior();
    RegistraProcedimientosPolizaPago();
    pagos::RegistraProcedimientosPagoCadena();
    caja::RegistraProcedimientosReposicion();
}

}  // namespace provexa
