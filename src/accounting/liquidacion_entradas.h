#pragma once
// The daily receipts journal entry ("Poliza de Entrada" of Cont_GenPoliza) after its lines
// (poliza_entradas.h): each of the day's receipts settles its purchase order with the day's
// entry (paid in full, or partly paid with its commitment lowered by what the receipt brought)
// and the receipts are marked posted, all inside the unit of the day, so a day that fails
// leaves nothing and running a day again posts and settles nothing twice. A receipt under its
// day's pending claim carries CEC_PolizaGenerada 2 until these marks replace it with 1.

#include <QString>
#include <cstdint>
#include <memory>

#include "accounting/corrida_polizas.h"
#include "accounting/ordenes_abiertas.h"
#include "accounting/poliza_entradas.h"
#include "budget/comprometido.h"
#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "purchasing/acciones_orden_seguimiento.h"

namespace provexa {

// The partial payment of order `folioOC` by one receipt, inside the caller's transaction: the
// order is claimed (and must still be open), marked "P" with the order's total `totalOC` and the
// entry's data and the receipt (recorded, so undoing the mark gives back this receipt's part
// alone), one ledger row per budget line of what the receipt brought (its lines'
// subtotals under PAR_SepararIVA, else totals, per account, cost centre and budget item of the
// order lines they moved), and both committed tables lowered by the same amounts in the month of
// the order's date and the later ones. No committed row is created. False after a failure or
// when the order was cancelled or paid meanwhile (errors on the connection).
// `asignado`: the ledger rows' assigned budget (by default read on the context's accounting
// connection). The company is the context's.
bool PagarOCParcial(const ContextoSesion& ctx, sql::Conexion& con, int32_t folioOC, Moneda totalOC, const compras::seguimiento::PolizaPago& poliza,
                    const QString& proveedor, const EntradaCompraPoliza& entrada, const FuenteAsignado& asignado = {});

// The settlement of the day's receipts after their entry: each receipt's open order is paid in
// full (PagarOC) when the receipt's total is within 1.00 of the order's, else partly
// (PagarOCParcial); then every receipt is marked posted in one statement, which finds them all
// still unposted or fails. On the company connection inside the day's transaction. False after a failure.
// `asignado` as PagarOCParcial's.
bool LiquidaEntradasDelDia(const ContextoSesion& ctx, sql::Conexion& con, const PolizaDelDia& poliza, int almacen,
                           const AvanceDescompromiso& avance = {}, const FuenteAsignado& asignado = {});

// The kind of the receipts entry for the dialog's warehouse value.
std::unique_ptr<ClasePolizaQueMarca> ClasePolizaEntradas(int almacen, AvanceDescompromiso avance = {});

}  // namespace provexa
