#pragma once
// The purchasing person who attends a request: the staff of kind 1 of COM_PersonalCOMPRAS and
// the name recorded in the request (SMSC_Recibio).

#include <QString>
#include <optional>

#include "platform/sql/conexion.h"

namespace provexa::solicitudes {

// The staff kind that attends requests, and the kind that authorises comparison tables.
constexpr int kPersonalAtiende = 1;
constexpr int kPersonalAutoriza = 2;

// The name of the attending staff member with that key; an empty optional when there is none,
// nothing at all (outer) when the statement failed.
std::optional<std::optional<QString>> NombrePersonaCompras(const sql::ConexionRef& con, int clave);

// The key of a staff member by exact name: of kind 1 when `soloAtiende`, else of any kind.
// 0 when there is none or the statement failed.
int ClavePersonaCompras(const sql::ConexionRef& con, const QString& nombre, bool soloAtiende);

enum class ResultadoPersona { Guardada, Modificada, Falla };

// Records the attendant: the request takes `nombreEtiqueta` (trimmed, upper case) while it still
// has the attendant `recibioMostrado` the queue showed (compared trimmed), else nothing is written
// and the answer is Modificada (another workstation named one meanwhile; the user was told). The
// staff row of `clave` is renamed to `nombreCampo` in upper case, or added with it as typed
// (trimmed) when the key has none. One transaction: a failure leaves both as they were (the
// error handler has spoken) and answers Falla.
ResultadoPersona GuardaPersonaAtiende(const sql::ConexionRef& con, int32_t folio, const QString& recibioMostrado, int clave,
                                      const QString& nombreEtiqueta, const QString& nombreCampo);

// Records the authoriser of a comparison table: the staff row of kind 2 with `clave` is renamed
// to `nombre` (trimmed, upper case), or added with it as typed (trimmed) when the key has none.
// False after a failure (reported by the error handler).
bool GuardaPersonaAutoriza(const sql::ConexionRef& con, int clave, const QString& nombre);

}  // namespace provexa::solicitudes
