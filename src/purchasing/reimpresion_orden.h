#pragma once
// The stored purchase order as its reprint prints it, read at print time: the order's header and
// lines with the reprint's rates and totals, its extra printed data with the programme,
// sub-programme and work names, the request as it stands now (main account, cost centre,
// destination, observations), the supplier, the signers the order stored, and the payment terms
// and currency of a quotation or a direct order. A reprint writes nothing.

#include <cstdint>

#include "core/sesion.h"
#include "purchasing/impresion_orden.h"
#include "purchasing/orden_compra.h"

namespace provexa::compras::seguimiento {

struct OrdenReimpresa {
    enum class Fin {
        Cargada,
        NoExiste,
        Cancelada,  // cancelled since it was shown: a reprint would pass it as a live order
        Excedida,   // a line's amount or a total leaves the money type: no figures to print
        Falla       // a read failed (reported by the database-error handler)
    };
    Fin fin = Fin::Falla;
    orden::OrdenImpresa orden;  // every value read for this order only (empty where a row is missing)
};

// Order `folio` for its reprint. `cfg` gives the company name (its client rules) and whether
// the cost centre is named from the accounting database (read on `contable`).
OrdenReimpresa CargaOrdenReimpresion(const ConexionRef& con, const ConexionRef& contable, int32_t folio, const orden::ConfiguracionOrden& cfg);

namespace textos {
inline const QString kMotivoAsignacion = QStringLiteral(" // MOTIVO ASIGNACIÓN: ");
inline const QString kImportesExcedidos = QStringLiteral(
    "Un importe o el total de la orden excede el máximo que se puede calcular: la orden no se reimprime, Verifique...");
}  // namespace textos

}  // namespace provexa::compras::seguimiento
