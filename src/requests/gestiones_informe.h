#pragma once
// The tracking report of requests: for each chosen request, what has happened to it since it
// was captured, printed as a block built from the request's history (gestiones_solicitud), and
// the filter and statement it shares with its twin, the timing report (tiempos_gestiones).

#include <QDate>
#include <QString>
#include <array>

#include "core/condiciones.h"
#include "platform/sql/conexion.h"
#include "platform/sql/errores.h"

namespace provexa::solicitudes {

struct HistoriaSolicitud;

enum class InformeSolicitudes { Gestiones, Tiempos };

// What the filter window of either report holds. Boxes are numbered from 1 as on the window.
struct FiltroGestiones {
    InformeSolicitudes informe = InformeSolicitudes::Gestiones;
    int32_t solicitud = 0;  // above 0: that request alone, every other filter dropped
    int direccion = 0, subdireccion = 0, departamento = 0;
    std::array<bool, 6> tipos{};        // types 1 to 5
    std::array<bool, 6> situaciones{};  // statuses 1 to 5 (the timing report has four boxes)
    bool caja5Visible = false;          // the fifth status box is shown (a direction with sub-directions)
    QDate fechaInicial, fechaFinal;     // null or before 2000: no bound on that side
    bool sinTramitar = false, conTramites = false;
    QString persona;                    // timing: the attending person's name
    bool detalleCotizaciones = false;   // tracking: the products of each quotation
    bool pendientes = false;            // tracking: the products still to be quoted
};

// At least one of "SIN TRAMITAR" and "CON TRAMITES" must be ticked.
bool TramitesElegidos(const FiltroGestiones& f);

// The box message when neither is ticked.
QString MensajeTramitesGestiones();

// The report's condition: types, statuses, the date (elaboration for the tracking report,
// request date for the timing report), area, purchasing boxes and (timing) person; or the one
// request.
CondicionSQL CondicionGestiones(const FiltroGestiones& f, sql::Motor motor);

// The statement of the requests, oldest elaboration first.
CondicionSQL SentenciaGestiones(const FiltroGestiones& f, sql::Motor motor);

enum class FinInforme { Impreso, SinDatos, Falla };

// The no-row message of both reports.
QString MensajeSinSolicitudes();

// Prints the tracking report of the requests the filter selects on the report printer; `hoy`
// is the date the waiting days are counted to. SinDatos when no request is found (nothing is
// printed); Falla after a failed statement (the error handler has spoken, the job is dropped)
// or a document that could not be delivered.
FinInforme ImprimeGestiones(const sql::ConexionRef& con, const FiltroGestiones& f, const QDate& hoy);

}  // namespace provexa::solicitudes
