#pragma once
// The conditions of the request list and of the concentrate's candidate list, built from the
// windows' filters as conditions with bound values. They share the queue pieces (types, time of
// day, area, attending person) and add their own: requests authorised by the direction or the
// sub-direction, status dates whose empty bound sets no limit, and the product grouper.

#include <QDate>
#include <QString>
#include <array>

#include "core/condiciones.h"
#include "platform/sql/errores.h"

namespace provexa::solicitudes {

// What the filter fields of the list and of the concentrate hold. Type boxes are numbered from
// 1 as on the window (entry 0 unused); the list has no type, time, person or grouper fields.
struct FiltroListado {
    std::array<bool, 6> tipos{};
    QDate fechaInicial, fechaFinal;  // status date range; an empty bound (or before 2000) sets no limit
    QString horaInicial, horaFinal;  // status time range as typed; empty widens to 00:00 / 23:59
    int direccion = 0, subdireccion = 0, departamento = 0;
    QString persona;                 // the attending person's name as shown
    int agrupador = 0;
};

// Requests authorised by the direction (2) or by the sub-direction (5).
CondicionSQL CondicionAutorizadas();

// The date column between the two dates, each day whole. An empty bound, or one before
// 1 January 2000, leaves that side open; with both open there is no condition.
CondicionSQL CondicionRangoFechas(const QString& columna, const QDate& inicial, const QDate& final_);

// The status date between the two dates, as CondicionRangoFechas.
CondicionSQL CondicionFechasListado(const QDate& inicial, const QDate& final_);

// Requests of the grouper, when its key is above 0.
CondicionSQL CondicionAgrupador(int agrupador);

// What a request must be to go into a concentrate, whatever the window's filters: not in a
// concentrate yet, authorised by the direction or the sub-direction, without a purchase order
// or conclusion. The generation checks it again on every source it marks.
CondicionSQL CondicionFuenteConcentrable();

// The concentrate's candidates: the types ticked, authorised, of the date and time ranges, of
// the area, without a purchase order or conclusion, of the attending person and the grouper,
// and not yet in a concentrate.
CondicionSQL CondicionCandidatos(const FiltroListado& f, sql::Motor motor);
// The statement of the candidates, oldest authorisation first (the queue's columns).
QString SentenciaCandidatos(const CondicionSQL& condicion);

// The list report's requests: authorised, of the date range (the whole day) and of the area.
CondicionSQL CondicionListado(const FiltroListado& f, sql::Motor motor);
// The statement of the list: folio, request date, observations and the direction's name, by
// folio; a request whose direction has no direction row is not listed.
QString SentenciaListado(const CondicionSQL& condicion);

}  // namespace provexa::solicitudes
