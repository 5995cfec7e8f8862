#pragma once
// The two runs of the physical inventory as their windows start them, with the questions,
// messages and audit entries: the differences of one warehouse with their printout, and the
// application of the counts.

#include <QDateTime>
#include <functional>
#include <optional>

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "inventory/physical/diferencias_fisico.h"

namespace provexa::conteo {

// The warehouse's name; nullopt when it is not in the catalogue (told) or the look-up failed.
std::optional<QString> NombreAlmacenDiferencias(const ConexionRef& con, int almacen);

// After the confirmation, for the context's company on its connection: the run, its printout and the audit entry. False when the warehouse
// is missing or refused, or the run failed (reported).
bool CorreDiferencias(const ContextoSesion& ctx, int almacen, OpcionDiferencias opcion, int orden,
                      const QDateTime& momento = QDateTime::currentDateTime());

// After the confirmation, for the context's company on its connection: the application, the audit entry and the closing message.
// `procesados` receives the number of rows applied. True when the window closes.
bool CorreAjuste(const ContextoSesion& ctx, const std::function<void(int)>& procesados,
                 const QDateTime& momento = QDateTime::currentDateTime());

}  // namespace provexa::conteo
