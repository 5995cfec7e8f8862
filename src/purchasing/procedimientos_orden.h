#pragma once
// Procedures of the purchase orders, called by position:
// COM_ValidaProductoNoIncluidoEnOC (purchasing number, group, number, product code, quantity),
//   or (request, 0, 0, code, quantity) for a direct order: one row CantidadExcedida = what the
//   request's orders not cancelled already order of the code, plus the quantity, less what the
//   request asks of the code; never below 0.
// COM_ObtenerClavePrgSPrg (request): PRG_Clave and SPRG_Clave proposed for the request's order,
//   the programme whose key is the fourth and fifth characters of the request's cost centre and
//   its sub-programme of the same key (empty when it has none); no row when the programme is
//   unknown.
// COM_ObtenerTextoFormaPagoOC (order folio): R1 the payment terms the order stored, R2 empty;
//   no row for an unknown order.
// COM_ActualizaFormaPago (order folio): the estimated dates of the terms of the order's
//   quotation become the order's date plus each line's credit days (the order copies them).

namespace provexa {

void RegistraProcedimientosOrdenCompra();

}  // namespace provexa
