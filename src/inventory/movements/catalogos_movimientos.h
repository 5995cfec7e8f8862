#pragma once
// What a window of stock movements needs before it opens: entry and exit movement types,
// origins or destinations and warehouses. The first missing one is told (title "MENSAJE DEL
// SISTEMA"); false then, or after a failure (reported), and the window closes.

#include "core/sesion.h"

namespace provexa::oes {

bool RevisaCatalogosMovimientos(const ConexionRef& con);

}  // namespace provexa::oes
