#pragma once
// What a window of stock documents needs before it opens: entry and exit movement types,
// origins or destinations and warehouses (only warehouses for a document without movement
// type, a physical count). The first missing one is told (title "MENSAJE DEL SISTEMA"); false
// then, or after a failure (reported), and the window closes.

#include "core/sesion.h"

namespace provexa::oes {

bool RevisaCatalogosMovimientos(const ConexionRef& con, bool tiposMovimiento = true);

}  // namespace provexa::oes
