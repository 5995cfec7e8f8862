#pragma once
// The conditions of the three request queues (sub-direction, direction, purchasing), built from
// the window's filters as conditions with bound values. Each piece is its own function so the
// queues and the concentrate windows share them; CondicionCola joins the pieces in the queue's
// order.

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <utility>

#include "core/condiciones.h"
#include "platform/sql/errores.h"
#include "requests/apertura_solicitud.h"

namespace provexa::solicitudes {

// What a queue's filter fields hold. Boxes are numbered from 1 as on the window (entry 0
// unused).
struct FiltroCola {
    ColaSolicitud cola = ColaSolicitud::Compras;
    std::array<bool, 6> tipos{};        // "TIPO DE SOLICITUD" boxes 1 to 5 = types 1 to 5
    std::array<bool, 6> situaciones{};  // "SITUACION" boxes (see CondicionSituaciones)
    bool caja5Visible = false;          // direction and purchasing: box 5 shown
    QDate fechaInicial, fechaFinal;     // status date range; null or before 2000 widens
    QString horaInicial, horaFinal;     // status time range as typed; empty widens
    int direccion = 0, subdireccion = 0, departamento = 0;
    bool sinAceptar = false, aceptadas = false;  // purchasing acceptance boxes
    QString persona;                             // purchasing: the attending person's name
};

// "(SMSC_Tipo1SolMA = ? OR ...)" over the checked type boxes; empty when none is checked. The
// purchasing reports name the column of their own table.
CondicionSQL CondicionTipos(const std::array<bool, 6>& tipos,
                            const QString& columna = QStringLiteral("SMSC_Tipo1SolMA"));

// The status boxes over SMSC_Situacion. The sub-direction queue's four boxes are statuses 1, 5,
// 3, 4; its group lists every status but 5 when types are chosen and neither box 1 nor box 2 is
// (rejected and cancelled are then shown beside the open requests). The direction and
// purchasing queues' five boxes are statuses 1 to 5, box 5 counting also while hidden. Empty
// when no box is checked.
CondicionSQL CondicionSituaciones(ColaSolicitud cola, const std::array<bool, 6>& cajas, bool hayTipos);

// The direction queue's box 5: only requests authorised by a sub-direction, or without one.
// Empty unless box 5 is shown and checked.
CondicionSQL CondicionCaja5Direccion(const FiltroCola& f);

// The limits of a date filter: a start before 1 January 2000 (or none) becomes 1 January 1899,
// an end before then 31 December 2099.
std::pair<QDate, QDate> LimitesFechas(const QDate& inicial, const QDate& final_);

// The date column from the start of `desde` to the end of `hasta`, each day whole whatever time
// of day a date carries; the dates are bound as dates.
CondicionSQL CondicionDiasCompletos(const QString& columna, const QDate& desde, const QDate& hasta);

// The date column (the status date unless another is named) between the limits of the two
// dates, each day whole.
CondicionSQL CondicionFechas(const QDate& inicial, const QDate& final_,
                             const QString& columna = QStringLiteral("SMSC_FechaSituac"));

// A time as typed ("7", "7:05", "0705", "23:59") as hour × 100 + minute; nothing when the text
// is not a time.
std::optional<int> HoraMinuto(const QString& texto);

// The time of day of the last status change between the two times, compared as numbers; an
// empty start is 00:00, an empty end 23:59 (a start that is not a time counts as empty).
CondicionSQL CondicionHoras(const QString& inicial, const QString& final_, sql::Motor motor);

// The direction, and its department and sub-direction when above 0. Empty for direction 0.
CondicionSQL CondicionArea(int direccion, int departamento, int subdireccion);

// Purchasing: "Sin Aceptar" alone, no order and not in a concentrate; "Aceptadas" alone, an
// order; both or neither, empty.
CondicionSQL CondicionAceptacion(bool sinAceptar, bool aceptadas);

// Purchasing: the attending person's name begins with the given name (trimmed, upper case).
// Empty for a blank name.
CondicionSQL CondicionPersona(const QString& nombre, sql::Motor motor);

// The queue's whole condition, pieces joined by AND in the queue's order (the sub-direction
// and direction queues always with their area).
CondicionSQL CondicionCola(const FiltroCola& f, sql::Motor motor);

// The statement of the queue: the requests of the condition, by time of their last status
// change.
QString SentenciaCola(const CondicionSQL& condicion);

}  // namespace provexa::solicitudes
