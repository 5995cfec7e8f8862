#pragma once
// What the warehouse journal entries (receipts and issues) share when they settle the purchase
// orders behind the day's documents: which orders are still open, and the progress line they
// show while they settle them.
//
// An order is open while it is not cancelled ('C') and its live paid mark (its newest mark that
// is not cancelled, as the follow-up windows read it) is not "T"; an order without a mark is
// open. Its total is the sum of its lines' totals alone, however many marks it has.

#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

#include "accounting/corrida_polizas.h"
#include "accountinglink/contexto_sesion.h"
#include "core/valores.h"
#include "platform/sql/conexion.h"

namespace provexa {

struct OrdenAbierta {
    int32_t folio = 0;
    Moneda total;       // Σ ORDC_Total of its lines
    QString proveedor;  // the supplier's name, trimmed
};

// The open orders among `folios` (0 and repeated folios are passed over), read in few
// statements on `con` (inside the caller's transaction). False after a failure (errors on the
// connection).
bool LeeOrdenesAbiertas(sql::Conexion& con, const QList<int32_t>& folios, QHash<int32_t, OrdenAbierta>& abiertas);

// The condition that the order of alias `o` (COM_OrdenCOMPRA) is open: not cancelled and its
// live paid mark not "T". No values to bind.
QString CondicionOrdenAbierta(const QString& o);

// The progress line of a settlement: the text to show while an order is settled, an empty text
// when the settlement ends (the line is hidden). The window repaints it at once.
using AvanceDescompromiso = std::function<void(const QString& texto)>;

// Each open order among `folios`, in their order, paid in full ("T") with the day's entry, its
// progress shown before it (and hidden at the end). On `con` inside the day's transaction, under
// the run's context `ctx`; false after a failure (errors on the connection).
bool PagaOrdenesAbiertas(const ContextoSesion& ctx, sql::Conexion& con, const QList<int32_t>& folios, const PolizaDelDia& poliza,
                         const AvanceDescompromiso& avance = {});

namespace textos_polizas {
// "Descomprometiendo O.C.:" and the order's folio.
QString Descomprometiendo(int32_t folioOrden);
}  // namespace textos_polizas

}  // namespace provexa
