#pragma once
// The daily entry of directly delivered purchase orders (Cont_PolizaOCDirecta): the open orders
// whose payment request is dated on the day, posted and then paid in full with the day's entry.
//
// CON_SP_PolizaOCDirectas(day, orders or Null, company): the lines of the open orders (not cancelled, live paid mark not
//   "T") that have a payment request (COM_OrdenCompraSolPago) dated that day: a debit ("C") per
//   line account and cost centre of the lines' amounts before tax under PAR_SepararIVA, else of
//   their totals; under PAR_SepararIVA a debit of the tax (total less amount) on PAR_CuentaIVA;
//   a credit ("A") per supplier account (PRO_CuentaContab) of the totals. Sums of 0 give no
//   line; Senal is empty. An order's amounts are those of its lines alone, however many paid
//   marks it has. Given the run's list of orders (folios), only those. An order under another
//   day's pending claim (CON_PolizaReclamoDoc, its only pending mark) is not open to this day.

#include <QDate>
#include <QList>
#include <cstdint>
#include <memory>
#include <optional>

#include "accounting/corrida_polizas.h"
#include "platform/sql/conexion.h"

namespace provexa {

// The open orders with a payment request dated on `dia`, in folio order, locked until the
// transaction ends; nothing after a failure (errors on the connection).
std::optional<QList<int32_t>> OrdenesDirectasDelDia(sql::Conexion& con, const QDate& dia);

// The addition: each of the day's direct orders paid in full ("T") with the day's entry. On
// the company connection inside the day's transaction.
bool PagaOrdenesDirectasDelDia(const ContextoSesion& ctx, sql::Conexion& con, const PolizaDelDia& poliza);

// The kind of the direct orders' entry.
std::unique_ptr<ClasePolizaQueMarca> ClasePolizaOCDirectas();

// CON_SP_PolizaOCDirectas.
void RegistraProcedimientosPolizaOCDirectas();

}  // namespace provexa
