#pragma once
// The printed requests for quotation: one landscape job, one page per stored quotation, which
// the supplier fills in by hand (prices, delivery times, totals, who quoted).

#include "platform/printing/impresora.h"
#include "purchasing/documento_cotizacion.h"

namespace provexa::compras {

// Composes and ends the job; false when the document could not be delivered.
bool ImprimeSolicitudesCotizacion(impresion::Impresora& imp, const DocumentosCotizacion& d);

}  // namespace provexa::compras
