#pragma once
// The payment terms of a quotation and of a request's assignment, stored and read through three
// procedures of the company database (called by position, by the quotation form, the request
// save, the assignment dialog, the orders and the printouts):
//
//  COM_GuardaFormaPago (number, group, number, line, form, advance %, advance amount, days,
//      periods, amount per period, detail, currency, total): stores one line of a scheme; with
//      group 0 and number 0 the number is a request folio and the line goes to the request's
//      assignment schedule, otherwise to the quotation's. Positions without a value store Null.
//      The caller deletes the old lines first.
//  COM_ObtenerFormaPago (quotation?, number[, group, number]): the stored lines, line 1 first:
//      PAG_FormaPago, PAG_PorcAnticipo, PAG_ImporteAnticipo, PAG_DiasCredito, PAG_Periodos,
//      PAG_Detalle, TIM_Clave.
//  COM_ObtenerTextoFormaPago (number[, group, number]): one row R1 (the wording of line 1) and
//      R2 (of the remaining balance, empty when there is none); no row when nothing is stored.
//      The number alone (or group and number 0) words a request's assignment.

#include <QString>

namespace provexa {

void RegistraProcedimientosCompras();

}  // namespace provexa
