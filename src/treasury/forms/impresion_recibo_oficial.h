#pragma once
// "Imp. RO" of the official receipt window: the layout chosen, then the receipt printed as the
// window shows it.

#include "treasury/impresion_recibo.h"

namespace provexa::recibos {

class VDfrmReciboSolPagoAlt;

// The receipt as the window shows it.
ReciboImpreso ReciboImpresoDe(VDfrmReciboSolPagoAlt& forma);

// Asks for the printer and the ".ROF" layout and prints; nothing when the choice is cancelled.
void ImprimeReciboOficial(VDfrmReciboSolPagoAlt& forma);

}  // namespace provexa::recibos
