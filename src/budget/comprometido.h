#pragma once
// The committed budget of the company database: COM_VDPresupuestoComprometido (current) and
// COM_PresupuestoComprometido (by month), and the procedures that commit and release a purchase
// order in them.
//
// Committed cost-centre key: empty when the company validates by account only; for an account
// whose major account is coupled with cost centre, the cost centre, one blank and the budget
// item; otherwise the cost centre. Every reader and writer forms it through the two functions
// below (one for values in hand, one for columns inside a statement).
//
// COM_ValidaPresupuesto(purchasing consecutive, group, number): one row with
//   SMSC_ValidaPresupuesto of the request (by its own number when group and number are 0).
// COM_VD_ListaCuentasOC(order folio): the order's budget lines (lines not cancelled, summed by
//   account, cost centre and budget item) with Cuenta, CCosto, SoloCCosto, Partida, CuentaMayor,
//   Fecha and Importe (the line's subtotal with PAR_SepararIVA, else its total).
// COM_CuentasImportesOC(consecutive, group, number): Cuenta, CCosto and Importe of the order
//   being made, summed per account and cost centre: from the quotation's lines when a group and
//   number are given (the consecutive is then the purchasing consecutive), else from the
//   request's lines (the consecutive is the request's number). Importe is the lines' amount
//   before tax with PAR_SepararIVA, else with tax, as the committed amounts are taken.
// COM_CuentasImportesOCXProducto(consecutive, group, number, product, quantity[, line]): one
//   order line's charge, the quantity at the unit amount of the line with that product (the
//   line of the given number first).
// COM_ComprometePresupuesto(order folio) / COM_DesComprometePresupuesto(order folio): add or
//   subtract those amounts, in one statement per table, to the current committed rows and to the
//   month of the order's date. They run inside the caller's transaction (a savepoint), so a
//   failure leaves neither table half-written.

#include <QString>
#include <optional>

#include "core/sesion.h"

namespace provexa {

QString ClaveCCostoComprometido(const QString& ccosto, const QString& partida, bool acoplada);
// The same key as an SQL expression over the columns named (plus one bound value: the
// account-only flag, 1 or 0, which the caller binds first).
QString ExpresionCCostoComprometido(const QString& colCuenta, const QString& colCCosto, const QString& colPartida);

// The alternate budget item of the destination of the order's request, in the session's
// company; nothing when the order has no request, the request no destination or the destination
// no alternate item. `ok` false after a database failure.
std::optional<QString> PartidaAlternaDestino(const ConexionRef& con, long folioOrden, bool& ok);

void RegistraProcedimientosComprometido();

}  // namespace provexa
