#pragma once
// The requests of a period, request by request: with the accounting link either one line per
// request received by purchasing with the days its processing took and the average per type
// ("Solo con tramites" Si), or every request line with its account, cost centre, product and
// amounts and a subtotal per request (No); without the link every request line with its
// concentrate and order folios.

#include <QDate>
#include <QDateTime>

#include "core/condiciones.h"
#include "core/sesion.h"
#include "purchasing/corrida_reporte_compras.h"

namespace provexa::compras {

enum class ListadoSolicitudes { Tramites, Renglones, SinEnlace };

// The rows of the listing in the option's order, each request line with its header, the names
// of its direction and department, its order's date and its release date.
CondicionSQL ConsultaSolicitudesRecibidas(const CriteriosReporteCompras& c, ListadoSolicitudes listado);

// The day a request's processing ended: `hoy`, else its order's date, else (petty cash or a
// quotation only) its own reception, else a release after 1999.
// An invalid date stands for one not found.
QDateTime FinTramiteSolicitud(const QDate& hoy, long folioOrden, const QDateTime& orden, const QDateTime& recibida,
                              const QDateTime& liberacion);

// `hoy` ends the processing of a request that has no order yet.
FinReporteCompras ImprimeSolicitudesRecibidas(const ConexionRef& con, const CriteriosReporteCompras& c,
                                              ListadoSolicitudes listado, const QDate& hoy);

}  // namespace provexa::compras
