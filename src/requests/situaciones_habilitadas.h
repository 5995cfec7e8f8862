#pragma once
// Which status options the request form enables, by the mode it was opened in, the request's
// stored status and type, and whether the opener handed in a folio.

#include <array>

#include "requests/apertura_solicitud.h"

namespace provexa::solicitudes {

// Entry i tells whether status option i (1 to 5) is enabled:
//  - capture: none;
//  - sub-direction: "En valoración", "Rechazada", "Cancelada" and "Autorizada por Subdirección"
//    for a request "En valoración", none for any other;
//  - direction: "En valoración", "Autorizada x Direcc Area" and "Cancelada";
//  - purchasing and contract conversion: "Rechazada", and "Cancelada" too for a contract or
//    assigned request opened with a folio.
// A new request has the stored status 0.
std::array<bool, 6> SituacionesHabilitadas(ModoSolicitud modo, int situacionGuardada, int tipo, bool conFolio);

}  // namespace provexa::solicitudes
