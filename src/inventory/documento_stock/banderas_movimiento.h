#pragma once
// The flags of a movement type that the stock documents read for their lines.

#include <QString>
#include <optional>

#include "core/basedatos.h"

namespace provexa::stock {

// A movement type captures a cost, it updates the average cost: set when not 0 (Null: false).
struct BanderasTipoMovimiento {
    bool capturaCosto = false;
    bool actualizaCosto = false;
};
// The flags of the movement type of that direction ("E" or "S"): both false for a type that
// does not exist; nothing after a failure the user did not retry. Entry and exit types share
// their keys: the direction tells them apart.
std::optional<BanderasTipoMovimiento> LeeBanderasTipo(const ConexionRef& con, const QString& tipoES, int tipo);

}  // namespace provexa::stock
