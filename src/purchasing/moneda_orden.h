#pragma once
// COM_ObtenerTipoMonedaORDC_MulSolic (purchasing number, group, number, request): the currency an
// order is issued in, one row TIM_Descripcion, TIM_Clave. With a group above 0 it is the
// currency of that quotation; otherwise the request (the fourth position when above 0, else the
// first) answers with the currency of its assignment. A quotation or assignment without one
// answers the national currency, key 1.

namespace provexa {

void RegistraProcedimientoMonedaOrden();

}  // namespace provexa
