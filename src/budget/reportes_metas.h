#pragma once
// The printed reports of the goals and activities of each cost centre: the plan (events, cost,
// months, person responsible) and the progress, either as the events achieved per quarter or as
// the money spent against the cost of each activity. Rows are grouped by cost centre and goal.

#include <QString>

#include "core/condiciones.h"

namespace provexa {

class ContextoSesion;

enum class ReporteMetas { Plan, AvanceTrimestres, AvanceImportes };

// The typed selection lists ("1,3,5-9"); an empty one selects everything. The conditions write
// the lists back normalised.
struct FiltroMetas {
    QString centros;      // cost centres, compared as text
    QString metas;        // goal numbers
    QString actividades;  // activity numbers
};

// The condition of the selection (normalising its lists).
CondicionSQL CondicionMetas(FiltroMetas& f);

// The statement of a report, rows ordered by cost centre, goal and activity. The spending
// variant adds what the official receipts not cancelled and the purchase orders not cancelled
// spent on each activity (by the first level of the line's cost centre, goal and activity); an
// order line whose product the request charged to several goals is shared among them in
// proportion to the quantities the request gave each (in equal parts when it gave none).
CondicionSQL ConsultaMetas(ReporteMetas reporte, const CondicionSQL& condicion);

enum class FinReporteMetas { Impreso, SinDatos, Falla };

// Prints the report on the report printer. No row: the message titled `titulo`; a failed
// statement goes through the database-error handler.
// The same on the context's connections as they are.
FinReporteMetas ImprimirReporteMetas(const ContextoSesion& ctx, ReporteMetas reporte, FiltroMetas& f,
                                     const QString& titulo);

}  // namespace provexa
