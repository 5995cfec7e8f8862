#pragma once
// The field codes of the official receipt layouts (".ROF"): the list their layout designer
// offers, each code's default mask, and what sets the designer's rows apart.

#include "ui/disenador_formato.h"

namespace provexa::recibos {

const ui::TablaCodigosFormato& TablaCodigosReciboOficial();

// Dates 16 and 17 (17 needing its format); rows of codes 34, 35 and 37 to 48 never complete.
ui::ConfiguracionDisenador ConfiguracionDisenadorReciboOficial();

namespace textos {
inline const QString kTituloFormatoReciboOficial = QStringLiteral("Formato de Recibos Oficiales");
}  // namespace textos

}  // namespace provexa::recibos
