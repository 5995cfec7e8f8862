#pragma once
// The checks of a request's header that need nothing but the header's values: one named step
// each. The field's rule runs the step on what is typed and the save runs it again on the value,
// so a request made elsewhere than the window (a loader, another form) is refused alike, with the
// window's own message.

#include <QDate>
#include <optional>

#include "requests/encabezado_solicitud.h"
#include "requests/guardado_solicitud.h"

namespace provexa::solicitudes {

// The elaboration date is not after the capture date ("La FECHA de ELABORACION no puede ser
// mayor a la de captura...", as the date field says it).
std::optional<FallaGuardado> ElaboracionNoPosteriorACaptura(const EncabezadoSolicitud& e);

// A new request is not dated before the process date.
std::optional<FallaGuardado> FechaQuePermiteElProceso(const EncabezadoSolicitud& e, bool nueva, const QDate& fechaProceso);

// The steps above in the save's order: the first that refuses.
std::optional<FallaGuardado> RevisaFechasEncabezado(const EncabezadoSolicitud& e, bool nueva, const QDate& fechaProceso);

}  // namespace provexa::solicitudes
