#pragma once
// The requisition window's routines as processing calls them: what the window shows, whether
// it may process, its stock check and its reload by folio and warehouse. The save, the
// account and budget checks and the audit detail are stand-ins that refuse nothing until the
// window's save and budget routines are connected here.

#include "inventory/requisitions/controlador_requisicion.h"
#include "inventory/requisitions/eventos_lineas_requisicion.h"
#include "inventory/requisitions/procesa_requisicion.h"

namespace provexa::requisiciones {

// What processing reads of the window.
PantallaProcesoRq PantallaDeControlador(ControladorRequisicion& ctl);

// Shows the stored requisition of that folio and warehouse (the warehouse of the document,
// whatever the user's, so a user bound to none sees the one just processed).
void RecargaRequisicion(ControladorRequisicion& ctl, int32_t folio, int almacen);

// Stand-ins of the save's routines: they refuse nothing and write nothing (a new requisition
// therefore stays unsaved, and processing stops there).
bool GuardaRequisicionPendiente();
bool ValidarSiExisteCuentaPendiente(int fila);
bool ValidaPresupuestoPendiente();
QString DatosBITdeRQAPendiente();

RutinasProcesoRq RutinasDeVentana(ControladorRequisicion& ctl, EventosLineasRq& eventos);

}  // namespace provexa::requisiciones
