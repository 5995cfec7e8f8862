#pragma once
// The printout of the count document the capture window shows: its header, a line per counted
// product with the theoretical and physical existence, their difference, the unit cost and the
// amount of the difference, and the total of those amounts. Lines entered and not saved yet are
// saved first, as the toolbar's Save does.

#include "platform/printing/impresora.h"

namespace provexa::conteo {

class DocumentoConteo;

// A count line: code and description, theoretical, physical, difference, cost, amount. An amount
// that does not fit the money type (`importeConocido` false) takes a blank field as wide.
QString PlantillaRenglon(bool importeConocido = true);

// False when the save that had to come first failed (nothing printed).
bool ImprimeConteo(DocumentoConteo& d, impresion::Impresora& impresora);

}  // namespace provexa::conteo
