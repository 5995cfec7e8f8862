#pragma once
// The order follow-up windows' loader of the order shown and their actions: the cancellation of
// the whole order (SCancOrdenCOMPRA), its paid mark and the mark's undo (SDefineOCPagada).

namespace provexa::compras {

class MarcoSeguimientoOC;

// Shows the order of the folio accepted in the window: header, request block, supplier (a
// supplier no longer in the catalogue is told) and lines with their totals.
void CargaOrdenSeguimientoOC(MarcoSeguimientoOC& m);

// Sets the loader of the four windows and the actions of the cancellation and the paid windows.
void RegistraAccionesSeguimientoOC();

}  // namespace provexa::compras
