#pragma once
// The printout of the count document the capture window shows: its header, a line per counted
// product with the theoretical and physical existence, their difference, the unit cost and the
// amount of the difference, and the total of those amounts. Lines entered and not saved yet are
// saved first, as the toolbar's Save does.

#include "platform/printing/impresora.h"

namespace provexa::conteo {

class DocumentoConteo;

// A count line: code and description, theoretical, physical, difference, cost, amount.
QString PlantillaRenglon();

// False when the save that had to come first failed (nothing printed).
bool ImprimeConteo(DocumentoConteo& d, impresion::Impresora& impresora);

}  // namespace provexa::conteo
