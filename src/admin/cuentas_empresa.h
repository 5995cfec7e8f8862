#pragma once
// The company editor's accounting keys against the accounting catalogue: an account (or cost
// centre) typed level by level, and the retention accounts checked before a save.

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/sql/conexion.h"

namespace provexa::admin {

// What a change of level box `nivel` (from 0) leaves of the key typed so far (`clave`, joined and
// formatted): the key's first segment is not in the catalogue; the key goes deeper than the
// levels under that segment; it has no name; or it is accepted with its name.
enum class EstadoCuenta { NoExiste, NivelDeMas, SinNombre, Aceptada };
struct RevisionCuenta {
    EstadoCuenta estado = EstadoCuenta::NoExiste;
    QString nombre;
};
RevisionCuenta RevisaCuentaNiveles(const sql::ConexionRef& contable, const QString& clave, int nivel, int tipo);
// The messages of NoExiste and SinNombre for an account (tipo 1) or a cost centre (2).
QString MensajeCuentaNiveles(EstadoCuenta estado, int tipo);

// The retention accounts, one per data row of the grid (an empty text for an empty row): the
// first row whose account has no name or is not a posting account, with its message (a missing
// account is numbered as the grid numbers its rows, the first account being row 2; an account
// that is not a posting one as the user counts them, from 1). Every row with an account is
// checked, also after an empty one.
struct FallaRetencion {
    int fila = 0;  // data row, from 0
    QString mensaje;
};
std::optional<FallaRetencion> VerificaRetenciones(const sql::ConexionRef& contable, const QStringList& cuentas);

// Whether the account of data row `fila` is also in another row.
bool RetencionRepetida(const QStringList& cuentas, int fila);

namespace textos_cuentas {
inline const QString kTituloCaptura = QStringLiteral("ERROR DE CAPTURA");
inline const QString kRepetida = QStringLiteral("No puede incluir dos registros con la misma referencia de Cuenta");
inline const QString kEliminarRenglon = QStringLiteral("Esta seguro de que desea eliminar el renglon?");
}  // namespace textos_cuentas

}  // namespace provexa::admin
