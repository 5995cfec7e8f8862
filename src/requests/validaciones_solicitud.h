#pragma once
// Checks a request shares with its save and with the warehouse request form, so each rule is
// written once.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "core/sesion.h"
#include "platform/sql/errores.h"

namespace provexa::solicitudes {

// Whether the logged user may charge a cost centre: the user's list (loaded at login) must name
// it, or hold the entry "00", which admits every cost centre for whoever holds it.
enum class PermisoCCosto { Permitido, SinCentrosAutorizados, NoPermitido };

PermisoCCosto CentroCostoPermitido(const QString& centroCosto, const QStringList& autorizados);
// The same against the logged user's list.
PermisoCCosto CentroCostoPermitido(const QString& centroCosto);

// The message shown for a refusal; empty for `Permitido`.
QString MensajePermisoCCosto(PermisoCCosto permiso);

// A line's cost centre as typed in a grid: once complete (a posting level) the user must be
// allowed to charge it; a refusal has been told ("Válida Centros de Costos"). Nothing after a
// failed look-up of the accounting database (reported).
std::optional<bool> CCostoRenglonPermitido(const ConexionRef& contable, const QString& centroCosto,
                                           const QStringList& autorizados);

// The "Para usar en" destination of a request: a key above 0 of INV_TipoOrigenDestino that
// belongs to no direction or to the request's, and, for a user bound to warehouse 2 or higher,
// that is not a workshop (TOD_Ubicacion "TALLERES"). One check for the field and for the save.
enum class ResultadoDestino { Valido, SinClave, NoExiste, OtraDireccion, Fallo };

struct ValidacionDestino {
    ResultadoDestino resultado = ResultadoDestino::Fallo;
    QString descripcion;  // TOD_Descripcion of the destination found
};

// Fallo after a database failure that the user did not retry (reported through ManejaErrorBD,
// a bounded number of attempts).
ValidacionDestino ValidaDestino(const ConexionRef& con, int32_t destino, int32_t direccion, int almacenUsuario);
// The message of a refusal (SinClave, NoExiste, OtraDireccion); empty otherwise.
QString MensajeDestino(ResultadoDestino resultado);

// A look-up of the accounting database made through the budget area's helpers, which answer
// "", 0 or false both when nothing is found and after a failure they reported: the answer, or
// nothing after a failure, so that a failure is never taken for a missing account or cost centre.
template <class F>
std::optional<std::invoke_result_t<F>> LecturaContable(F&& lectura)
{
    sql::Err().Clear();
    auto r = lectura();
    if (sql::Err().Number != 0) return std::nullopt;
    return r;
}

namespace textos {
inline const QString kFaltaDestino = QStringLiteral("Debe especificar [Para uso en:]  ");
inline const QString kTituloFaltaDestino = QStringLiteral("Valida para Uso en ");
inline const QString kDestinoNoExiste = QStringLiteral(
    "El valor capturado en el campo de [ Para Usar en ] no existe o es incorrecto!!  favor de corregir ");
inline const QString kDestinoOtraDireccion = QStringLiteral(
    "El valor capturado en el campo de [ Para Usar en ] no pertenece a la Dirección indicada, favor de corregir ");
}  // namespace textos

}  // namespace provexa::solicitudes
