#pragma once
// The name of a journal-entry type for a window's label: the window's handler owns the accounting
// connection for this one reading (opened for it, closed after it when it was closed before).

#include <QString>
#include <optional>

#include "purchasing/seguimiento_orden.h"

namespace provexa::compras::seguimiento {

std::optional<QString> NombreTipoPolizaVentana(const QString& tipo, ListaTiposPoliza lista = ListaTiposPoliza::Registro);

}  // namespace provexa::compras::seguimiento
