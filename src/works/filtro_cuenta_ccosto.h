#pragma once
// The rules of the account and cost-centre boxes that filter the works workbooks: the keys they
// take, the coupled major accounts captured in three levels, and the key a programme's name is
// looked up by.

#include <QString>
#include <optional>

#include "platform/sql/conexion.h"

namespace provexa::obras {

namespace textos_filtro_obras {
inline const QString kCuentaNoExiste = QStringLiteral("La cuenta especificada no existe");
inline const QString kTresNiveles = QStringLiteral("Debe Capturar los Tres Niveles de Cuenta, para Esta Cuenta Mayor");
inline const QString kTituloTresNiveles = QStringLiteral("Validación de Cuentas");
}  // namespace textos_filtro_obras

// Digits, the blank, Backspace, Enter and Esc; every other key is dropped.
bool TeclaFiltroObras(int tecla);
// Whether the first account level names a major account coupled with a cost centre (captured in
// three levels); nothing after a failure.
std::optional<bool> CuentaMayorAcopladaObras(sql::Conexion& con, const QString& nivel1);
// The key a programme's name is looked up by: residence and programme as one formatted cost
// centre; "01" stands for a residence not typed; empty without a programme nor residence.
QString ClaveProgramaObras(const QString& residencia, const QString& programa);

}  // namespace provexa::obras
