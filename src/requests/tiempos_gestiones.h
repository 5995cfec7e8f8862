#pragma once
// The timing report of requests: on a landscape page, one line per quotation of each chosen
// request (or one line per contract or assigned request) with the date and time of every step
// from its elaboration to the purchase order, and two day counts: the duration of the
// purchasing process and the days waited since its last step. It shares its filter and
// statement with the tracking report (gestiones_informe).

#include <QDate>
#include <QString>
#include <vector>

#include "platform/sql/conexion.h"
#include "requests/gestiones_informe.h"

namespace provexa::solicitudes {

// What the day counts of one request read. Dates are null when missing (not after 2000-01-01).
struct SolicitudTiempos {
    QDate inicioCompras;      // SMSC_FechaREC
    bool concluida = false;   // order folio 9999999 or 8888888: concluded without an order
};

// One printed line: a quotation, or a contract or assigned request.
struct TramiteTiempos {
    bool contrato = false;   // a contract or assigned request's line
    bool enCuadro = true;    // the quotation takes part in the comparison table
    QDate elaborada;         // SCOC_FechaELAB
    QDate cotizada;          // SCOC_FechaCOT
    QDate cuadro;            // SCOC_FechaCuadro
    QDate orden;             // ORDC_FechaELAB of the line's order
};

struct DiasTiempos {
    qint64 duracion = 0;  // "Durac.": from the purchasing start to the line's last step
    qint64 hoy = 0;       // "H.Hoy": from the line's last step to today
    bool operator==(const DiasTiempos&) const = default;
};

// The day counts of a request's lines, in order. The end of a line is its last step (a later
// one in the list wins: elaboration, supplier quote and comparison table (both only for a
// quotation in the comparison), order; a contract line only its order); a line without any
// keeps the previous line's end, the first one today. Without a purchasing start the duration
// is 0. "H.Hoy" is 0 once the order is made, for a quotation left out of the comparison and on
// contract lines. A concluded request counts 0 and 0.
std::vector<DiasTiempos> DiasDeTiempos(const SolicitudTiempos& solicitud, const std::vector<TramiteTiempos>& lineas,
                                       const QDate& hoy);

// The type and status abbreviations of the report ("Ord." ... "As.Urg."; "Val." ... "Canc.",
// blank for status 5).
QString TipoTiempos(int tipo);
QString SituacionTiempos(int situacion);

// The heading lines and line templates, 198 characters each.
QString GrupoTiempos();
QString ColumnasTiempos();
QString PlantillaTiempos();
QString ContinuacionTiempos();
// A template whose order-folio field takes a seven-digit folio (9999999, 8888888) whole: the
// field grows over the blank that follows it.
QString PlantillaFolioLargo(const QString& plantilla, qint64 folioOrden);

// Prints the timing report of the requests the filter selects on the report printer; `hoy` is
// the date the days are counted to. As ImprimeGestiones.
FinInforme ImprimeTiempos(const sql::ConexionRef& con, const FiltroGestiones& f, const QDate& hoy);

}  // namespace provexa::solicitudes
