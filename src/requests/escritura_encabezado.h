#pragma once
// The request's header value and the document engine that stores it. A load reads the stored
// header straight into the value; a save hands the value to the engine only once the header's
// steps accept it, so whoever saves a request (the window, a loader, another form) cannot store
// a header the window refuses. The engine stays the writer of the header with its lines: it
// keeps the row's version and writes header and lines in one statement set.

#include <optional>

#include "core/cuerpo_detalle.h"
#include "platform/sql/conexion.h"
#include "requests/encabezado_solicitud.h"
#include "requests/guardado_solicitud.h"

namespace provexa::solicitudes {

// The header the engine loaded, each column read as stored (a Null owner as -1, a Null time as
// none, the reception time as "HH:mm").
ValorEncabezadoSMS EncabezadoDeMotor(cCuerpoDetalle& motor);

// How one save writes the value.
struct EscrituraSMS {
    // A new request: its owner is written (a stored one keeps the owner it was loaded with) and
    // its dates are held to the capture and process dates.
    bool nueva = false;
    // The warehouse of a generated request is written (not when this save gives it its
    // purchasing number: the engine keeps what it holds).
    bool conAlmacen = false;
    // The company works with the accounting link: the ledger account and the cost centre are
    // checked.
    bool enlace = false;
};

// The value in the engine's header fields: texts cut to their columns, an empty capture,
// elaboration or situation date written as today, the times to the minute, the reception date
// and time only when the date is after 2000.
void PonEncabezadoEnMotor(const ValorEncabezadoSMS& v, cCuerpoDetalle& motor, const EscrituraSMS& w);

// The header's steps on the value in the window's order (its catalogues, then its dates; see
// pasos_encabezado.h): the first refusal, in the window's words; nothing when it may be stored.
// The catalogues are read on `con`, the ledger account and cost centre on `contable`.
std::optional<FallaGuardado> RechazoEncabezadoSMS(const ConexionRef& con, const ConexionRef& contable,
                                                  const ValorEncabezadoSMS& v, const ConfiguracionGuardado& config,
                                                  const EscrituraSMS& w);

// The save of the value with the lines the engine holds, inside the caller's open transaction
// on the engine's connection `con`: a value RechazoEncabezadoSMS refuses is not put into the
// engine and its refusal is given; otherwise the engine writes header and lines (`escrita`
// false after a failure, the errors on the connection).
struct ResultadoEscrituraSMS {
    bool escrita = false;
    std::optional<FallaGuardado> rechazo;
};
ResultadoEscrituraSMS EscribeSolicitudEnMotor(const ConexionRef& con, const ConexionRef& contable, cCuerpoDetalle& motor,
                                              const ValorEncabezadoSMS& v, const ConfiguracionGuardado& config,
                                              const EscrituraSMS& w);

}  // namespace provexa::solicitudes
