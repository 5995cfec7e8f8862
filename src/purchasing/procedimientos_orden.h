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

namespace provexa {

void RegistraProcedimientosOrdenCompra();

}  // namespace provexa
