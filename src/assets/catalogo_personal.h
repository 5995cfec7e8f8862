#pragma once
// The personnel catalogue: employees who can hold assets, with their direction and department.
// Employees are never deleted: a withdrawal marks them and a withdrawn employee can be
// reactivated. Every write is one transaction on the error path of the asset windows, so a lost
// connection repeats it whole. Questions and messages go through the dialogs interface.
//
// The department is kept as six-digit text and compared with the catalogue of directions and
// departments by its numeric value (DepartamentoPersonalComoNumero).

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa::activos {

inline const QString kTituloCatalogoPersonal = QStringLiteral("Catálogo de Personal");

// The SQL expression that reads a stored department text as a number, alike on both engines.
QString DepartamentoPersonalComoNumero(const QString& columna);

struct FilaPersonal {
    int32_t clave = 0;
    QString nombre;
};

// An employee as the window shows him.
struct EmpleadoPersonal {
    int32_t clave = 0;
    QString nombre;
    int direccion = 0;     // 0: no department row
    int departamento = 0;
    QString nombreDireccion, nombreDepartamento;
};

enum class EstadoPersonal { NoExiste, Baja, Activo, Falla };

enum class ResultadoAltaPersonal {
    Registrado,    // stored; "Se ha registrado el Usuario ..." shown
    ClaveOcupada,  // the key is an employee's already: nothing said
    Reactivado,    // the same name was withdrawn and is active again under its key (`clave`)
    YaRegistrado,  // the same name is active under `clave` (told)
    Rechazado,     // a missing name, a No, or a key another workstation took meanwhile (told)
    Fallido        // a statement failed (shown)
};

class CatalogoPersonal {
public:
    explicit CatalogoPersonal(sql::ConexionRef con) : con_(std::move(con)) {}

    // The active employees (the reserved row 0 left out), by key; false when the read failed
    // (shown).
    bool Lista(std::vector<FilaPersonal>& filas);
    // Whether the key is an employee's, and whether he is withdrawn; his name in `nombre`.
    EstadoPersonal Lee(int32_t clave, QString& nombre);
    // The highest key + 1 (withdrawn employees and the reserved row count); 1 for an empty
    // table, 0 when the read failed (shown).
    int32_t NuevaClave();
    // The employee with his direction and department (0 and 0 without a department row);
    // nothing when he does not exist or the read failed (shown).
    std::optional<EmpleadoPersonal> Carga(int32_t clave);
    // A new name for a stored employee.
    bool Renombra(int32_t clave, const QString& nombre);
    // A new employee, with the same-name rules; `clave` comes back as the key to show.
    ResultadoAltaPersonal Alta(int32_t& clave, const QString& nombre, int direccion, int departamento);
    // Asks, then stores the direction and department of the employee (a new row when he has
    // none). false when the user said No or it failed (shown).
    bool CambiaDepartamento(int32_t clave, int direccion, int departamento);
    // Withdraws the employee after the checks and the question; refused while he holds assets.
    bool DaDeBaja(int32_t clave);

private:
    sql::ConexionRef con_;
};

}  // namespace provexa::activos
