#pragma once
// The printed list of the employees who hold assets, with the direction and department each
// belongs to: all of them, those of one direction and department, or those without a
// direction or without a department. Withdrawn employees are never listed.

#include <QString>
#include <optional>

#include "core/condiciones.h"
#include "platform/sql/conexion.h"

namespace provexa::activos {

struct FiltroPersonalActivos {
    bool sinDireccion = false, sinDepartamento = false;
    // As typed; empty for no condition.
    QString direccion, departamento;
};

// The statement, ordered by name as Spanish readers expect. The direction is compared as a
// number; the department as its six-digit text (one typed shorter is padded with zeros, a
// longer one compared as typed).
CondicionSQL SentenciaPersonalActivos(const FiltroPersonalActivos& f);

enum class FinPersonalActivos { Impreso, FallaBD, FallaImpresora };
// Prints "CATALOGO DE PERSONAL" through the report printer. A failed read shows "Error " +
// number + " " + description under `titulo`.
FinPersonalActivos ImprimePersonalActivos(sql::Conexion& con, const FiltroPersonalActivos& f, const QString& titulo);

}  // namespace provexa::activos
