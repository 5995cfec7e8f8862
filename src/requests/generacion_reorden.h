#pragma once
// A new request of the request form filled from a pre-request of the automatic reorder
// (GeneraSolicitud): the form keeps the automatic request number and the reorder flag, its
// delivery field holds the proposal's warehouse key, locked (the name label shows the
// warehouse's name and " - Máximos, mínimos y reorden"), and each product to request is written
// into the next grid row through the lines rules, as if typed: code, amount "0" and quantity,
// so every line gets its description, unit, account and tax as a captured one does. Rows are
// added as needed (the typing limit does not apply); a code the catalogue no longer holds is
// refused by the rules and takes no row.

#include <cstdint>

#include "core/sesion.h"

#include "accountinglink/contexto_sesion.h"

namespace provexa::solicitudes {

class ControladorSolicitud;
class ReglasRenglonesSMS;

// `lrstAdo`: the products to request (ALM_Clave, PRD_Codigo, PRD_Cantidad). False when no new
// request could be started (the user kept unsaved changes) or a read failed (reported). The line
// rules read the context's accounting connection.
bool GeneraSolicitud(const ContextoSesion& ctx, ControladorSolicitud& ctl, ReglasRenglonesSMS& reglas, const RecordsetRef& lrstAdo,
                     int32_t lnSolAuto);

}  // namespace provexa::solicitudes
