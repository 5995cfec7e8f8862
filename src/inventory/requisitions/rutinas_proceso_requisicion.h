#pragma once
// The requisition window's routines as processing calls them: what the window shows, whether
// it may process, its save, its account, stock and budget checks, the audit detail and its
// reload by folio and warehouse.

#include "inventory/requisitions/controlador_requisicion.h"
#include "inventory/requisitions/eventos_lineas_requisicion.h"
#include "inventory/requisitions/procesa_requisicion.h"

namespace provexa::requisiciones {

// What processing reads of the window.
PantallaProcesoRq PantallaDeControlador(ControladorRequisicion& ctl);

// Shows the stored requisition of that folio and warehouse (the warehouse of the document,
// whatever the user's, so a user bound to none sees the one just processed).
void RecargaRequisicion(ControladorRequisicion& ctl, int32_t folio, int almacen);

RutinasProcesoRq RutinasDeVentana(ControladorRequisicion& ctl, EventosLineasRq& eventos);

}  // namespace provexa::requisiciones
