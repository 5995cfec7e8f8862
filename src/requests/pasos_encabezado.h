#pragma once
// The checks of a request's header: one named step each, on the header's values (and, for the
// catalogues, the connection they are read on). The field's rule runs the step on what is typed
// and the save runs it again on the value, so a request made elsewhere than the window (a loader,
// another form) is refused alike, with the window's own message. A step whose read failed gives a
// refusal with no message: the failure was already reported.

#include <QDate>
#include <QStringList>
#include <optional>

#include "requests/encabezado_solicitud.h"
#include "platform/sql/conexion.h"
#include "requests/guardado_solicitud.h"

namespace provexa::solicitudes {

// The elaboration date is not after the capture date ("La FECHA de ELABORACION no puede ser
// mayor a la de captura...", as the date field says it).
std::optional<FallaGuardado> ElaboracionNoPosteriorACaptura(const ValorEncabezadoSMS& e);

// A new request is not dated before the process date.
std::optional<FallaGuardado> FechaQuePermiteElProceso(const ValorEncabezadoSMS& e, bool nueva, const QDate& fechaProceso);

// The direction is registered; its department is registered under it.
std::optional<FallaGuardado> DireccionRegistrada(const ConexionRef& con, const ValorEncabezadoSMS& e);
std::optional<FallaGuardado> DepartamentoRegistrado(const ConexionRef& con, const ValorEncabezadoSMS& e);

// The warehouse it is delivered to is registered and given.
std::optional<FallaGuardado> AlmacenDeEntrega(const ConexionRef& con, const ValorEncabezadoSMS& e);

// The destination is given and passes the destination field's rule for the user's warehouse.
std::optional<FallaGuardado> DestinoPermitido(const ConexionRef& con, const ValorEncabezadoSMS& e, int almacenUsuario);

// A supplier given (above 0) is registered.
std::optional<FallaGuardado> ProveedorRegistrado(const ConexionRef& con, const ValorEncabezadoSMS& e);

// A grouper given (above 0) is one of the catalogue ("La clave capturada no existe en el
// catálogo.", as the grouper field says it).
std::optional<FallaGuardado> AgrupadorDelCatalogo(const ConexionRef& con, const ValorEncabezadoSMS& e);

// A ledger account given (not 0) is in the accounting catalogue, itself or an account under it
// ("La CUENTA DE MAYOR no está registrada...", as the ledger field says it).
std::optional<FallaGuardado> CuentaMayorDelCatalogo(const ConexionRef& contable, const ValorEncabezadoSMS& e);

// The cost centre is complete (of the last level) and one of the user's `centrosUsuario`.
std::optional<FallaGuardado> CentroCostoDelUsuario(const ConexionRef& contable, const ValorEncabezadoSMS& e,
                                                   const QStringList& centrosUsuario);

// The catalogue steps above in the save's order, the first that refuses: the ledger account and
// the cost centre only with the accounting link (`enlace`), the cost centre only where its boxes
// are shown.
std::optional<FallaGuardado> RevisaCatalogosEncabezado(const ConexionRef& con, const ConexionRef& contable,
                                                       const ValorEncabezadoSMS& e, const ConfiguracionGuardado& config,
                                                       bool enlace);

// The date steps in the save's order: the first that refuses.
std::optional<FallaGuardado> RevisaFechasEncabezado(const ValorEncabezadoSMS& e, bool nueva, const QDate& fechaProceso);

}  // namespace provexa::solicitudes
