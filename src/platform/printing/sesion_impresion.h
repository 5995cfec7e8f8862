#pragma once
// The printing values of the session: the one report printer of the program, and the printer
// and layout last chosen in the printer and layout chooser (both empty when the user
// cancelled). They live with the printer rather than with the other session values because the
// printer itself reads the chosen printer's name; core/sesion.h includes this header, so every
// routine sees them with the other session values.

#include "platform/printing/impresora.h"

#include <QString>

namespace provexa {

extern impresion::Impresora gImpresora;
extern QString gNombreImpresora;
extern QString gFormatoImpresion;

}  // namespace provexa
