#pragma once
// The field codes of the request layouts (".SOL"): the list the request layout designer offers,
// with each code's default mask. Codes 02 to 15 are fields of the request's lines, 16 and 17 its
// dates; there is no code 04.

#include "ui/disenador_formato.h"

namespace provexa::solicitudes {

const ui::TablaCodigosFormato& TablaCodigosSolicitud();

// The request's date codes; 17 also needs its date format to be a complete designer row.
constexpr int kCodigoFechaSolicitud = 16;
constexpr int kCodigoHoraSolicitud = 17;

}  // namespace provexa::solicitudes
