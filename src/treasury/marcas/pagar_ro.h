#pragma once
// Exercising an official receipt with the journal entry that paid it: the one operation every
// caller uses (the payment of orders and receipts from exercised entries, the daily entry of
// official receipts).

#include <cstdint>

#include "budget/comprometido.h"
#include "platform/sql/conexion.h"
#include "purchasing/acciones_orden_seguimiento.h"

namespace provexa::marcas {

using compras::seguimiento::PolizaPago;

enum class FinPagoRO {
    Hecho,
    Modificado,  // not committed without a policy any more (exercised, cancelled or gone): nothing written
    Falla        // the database failed: rolled back, errors on the connection
};

// In one transaction on `con`: the receipt is claimed while it is committed ('') without a
// policy number or type, and becomes exercised ('A') with the entry's number, type and date; each
// of its lines gets an exercise row in the commitment ledger (dated with the receipt's commitment
// date and the entry's date, in the month of the entry, in the group its save committed it to).
// `asignado`: the rows' assigned budget (none given: the exercise fails, nothing written).
FinPagoRO PagarRO(sql::Conexion& con, int32_t folio, const PolizaPago& poliza, const FuenteAsignado& asignado);
// The same with the assigned budget read on the accounting connection `contable`.
FinPagoRO PagarRO(sql::Conexion& con, const ConexionRef& contable, int32_t folio, const PolizaPago& poliza);

}  // namespace provexa::marcas
