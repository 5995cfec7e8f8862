#pragma once
// The error path of the asset windows. Each operation is one unit of work (a whole transaction,
// or a read) run on the main connection. When the server connection is lost the unit's
// transaction is dropped, the connection is opened again and the unit runs again from its
// start, a bounded number of times, so a save is either written whole or not at all; any other
// failure shows one message per error of the connection and ends the operation.

#include <QString>
#include <functional>

#include "platform/dialogs/dialogos.h"
#include "platform/sql/conexion.h"

namespace provexa::activos {

enum class PasoActivos {
    Hecho,      // done; a transaction the unit opened is committed
    Rechazado,  // refused by a check or by the user, who was told; nothing written
    Fallido,    // a statement failed: the connection's error list says why
};

// Times a unit runs in all when the connection keeps getting lost.
constexpr int kIntentosUnidadActivos = 3;

using UnidadDeTrabajoActivos = std::function<PasoActivos(sql::Conexion&)>;

// Whether the connection's last failure was the loss of the server connection.
bool ConexionPerdidaActivos(const sql::Conexion& con);

// Runs the unit, again from its start after each lost connection (up to the bound). A
// transaction the unit leaves open when it does not finish is rolled back. The errors of a
// failure stay on the connection for the caller to show.
PasoActivos RepiteUnidadActivos(sql::Conexion& con, const UnidadDeTrabajoActivos& unidad);

// "Error número: " + native number + ", " + description, one message per error of the
// connection (the run-time error when the list is empty).
void MuestraErroresActivos(const sql::Conexion& con, const QString& titulo = QStringLiteral("ERROR"),
                           Icono icono = Icono::Critico);

// The path of the asset windows: RepiteUnidadActivos, then the failure's messages. true when
// the unit was done.
bool UnidadActivos(sql::Conexion& con, const UnidadDeTrabajoActivos& unidad,
                   const QString& titulo = QStringLiteral("ERROR"), Icono icono = Icono::Critico);

}  // namespace provexa::activos
