#pragma once
// The requesting area of a requisition, without widgets: the direction and its default major
// account, the department and the cost centre it implies, the major account checked against
// the chart of accounts and the cost-centre level boxes. Reads that fail are reported and never
// taken for a missing key.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sesion.h"

namespace provexa::requisiciones {

struct DatosDireccion {
    QString nombre;           // "name - holder"
    int32_t cuentaMayor = 0;  // DYD_CuentaMayor (Null: 0)
};

// The direction's row; an empty inner value when there is none; nothing after a failure the
// user did not retry.
std::optional<std::optional<DatosDireccion>> LeeDireccion(const ConexionRef& con, int32_t direccion);

// "name - holder" of a direction (department 0) or of a department of it; an empty inner value
// when there is no such row; nothing after a failure.
std::optional<std::optional<QString>> NombreArea(const ConexionRef& con, int32_t direccion, int32_t departamento);

// The function code of the department of that direction (Null: 0); an empty inner value when
// there is no such department; nothing after a failure.
std::optional<std::optional<int32_t>> LeeFuncionDepartamento(const ConexionRef& con, int32_t direccion,
                                                              int32_t departamento);

// The cost-centre boxes a department implies: function, direction and department, each
// zero-padded to its level, into as many boxes as the mask has levels (the boxes beyond the
// third keep what they hold). A function of 0 leaves the boxes as they are.
QStringList CajasDeDepartamento(int32_t funcion, int32_t direccion, int32_t departamento,
                                const std::vector<int>& anchos, QStringList cajas);

// The major account typed, checked against the chart: any account whose first level is the
// typed one (zero-padded to the level's width) proves it.
struct ResultadoCuentaMayor {
    enum class Tipo { Vacia, NoRegistrada, Registrada, Falla } tipo = Tipo::Falla;
    QString rellena;  // the account zero-padded to the first level
    QString nombre;   // CNOM of the account found
};
ResultadoCuentaMayor ValidaCuentaMayor(const ConexionRef& contable, const QString& tecleado, int anchoPrimerNivel);

// A cost-centre box changed by the user: the boxes after it are emptied, the box is padded, and
// the joined cost centre is checked against the catalogue.
struct EfectoCajaCCosto {
    QStringList cajas;
    int foco = -1;               // the box that takes the focus; -1 none
    bool noExiste = false;       // "El centro de costos especificado no existe. Verifique por favor."
    QString nombre;              // the joined cost centre's name
    bool falla = false;          // a read failed (reported): the boxes stay as typed
};
EfectoCajaCCosto CajaCCostoModificada(const ConexionRef& contable, int indice, QStringList cajas,
                                      const std::vector<int>& anchos);

namespace textos {
inline const QString kFaltaDireccion = QStringLiteral("Debe de especificar la CLAVE de la DIRECCION del área solicitante...");
inline const QString kFaltaDepartamento = QStringLiteral("Debe de especificar la clave del Departamento.  ejem: 10");
inline const QString kFaltaCuentaMayor =
    QStringLiteral("Debe de registrar la CUENTA DE MAYOR del catálogo de contabilidad, Verifique...");
inline const QString kCuentaMayorNoRegistrada =
    QStringLiteral("La CUENTA DE MAYOR no está registrada en el catálogo de contabilidad, Verifique...");
inline const QString kCCostoNoExiste = QStringLiteral("El centro de costos especificado no existe. Verifique por favor.");
}  // namespace textos

}  // namespace provexa::requisiciones
