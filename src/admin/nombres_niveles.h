#pragma once
// The names a company gives to the levels of its account and cost-centre keys, and the level
// up to which an account's name is printed (GEN_Empresa_EtiquetasNombres).

#include <QString>
#include <QStringList>
#include <optional>

#include "core/sesion.h"

namespace provexa::admin {

constexpr int kMaxNivelesCuenta = 9;
constexpr int kMaxNivelesCCosto = 5;

struct NombresNiveles {
    QStringList cuentas;  // level 1 first, at most 9
    QStringList ccostos;  // at most 5
    int nivelImprimir = 0;
};

// The company's names (all nine and five); nothing when it has no label row or after a failure
// (reported; `ok` false).
std::optional<NombresNiveles> LeeNombresNiveles(const ConexionRef& con, int empresa, bool& ok);

// Stores the names of the levels given (the others stay as stored) and the print level, in one
// statement; the company's label row is created first when it is missing. Refused (told, with
// the window's message) without account levels or with a print level past them. False after a
// refusal or a failure (reported).
bool GuardaNombresNiveles(const ConexionRef& con, int empresa, const NombresNiveles& n);

namespace textos_niveles {
inline const QString kTitulo = QStringLiteral("Personalizar Nombres de los Niveles");
inline const QString kSinMascara =
    QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta");
inline const QString kNivelExcedido =
    QStringLiteral("El nivel no puede ser mayor al numero de niveles de la cuenta contable.");
}  // namespace textos_niveles

}  // namespace provexa::admin
