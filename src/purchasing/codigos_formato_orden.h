#pragma once
// The field codes of the purchase-order layouts (".ORD") and the energy-order layouts (".OEN"):
// the lists their layout designers offer, each code's default mask, and what sets each
// designer's rows apart.

#include "ui/disenador_formato.h"

namespace provexa::compras {

const ui::TablaCodigosFormato& TablaCodigosOrdenCompra();
const ui::TablaCodigosFormato& TablaCodigosOrdenEnergeticos();

// Purchase orders: dates 4, 7 and 41, each needing its format.
ui::ConfiguracionDisenador ConfiguracionDisenadorOrdenCompra();
// Energy orders: dates 16 and 17, 17 needing its format.
ui::ConfiguracionDisenador ConfiguracionDisenadorOrdenEnergeticos();

namespace textos {
inline const QString kTituloFormatoOrdenCompra = QStringLiteral("Formato de orden de compra");
inline const QString kTituloFormatoOrdenEnergeticos = QStringLiteral("Formato de orden de energéticos");
}  // namespace textos

}  // namespace provexa::compras
