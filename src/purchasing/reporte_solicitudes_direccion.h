#pragma once
// The requests received in a period counted per direction and per request type, with the
// rejected and cancelled ones apart, and the days each type took from reception to its order.

#include <QDate>

#include "core/condiciones.h"
#include "core/sesion.h"
#include "purchasing/corrida_reporte_compras.h"

namespace provexa::compras {

// One row per request of the checked types received in the period that has lines: its number,
// type, situation, direction and reception date, its order's date when the order exists, and
// the name of its direction.
CondicionSQL ConsultaSolicitudesPorDireccion(const CriteriosReporteCompras& c);

// The category a request counts under: 7 cancelled (situation 4), 6 rejected (situation 3), else
// its type 1 to 5.
int CategoriaSolicitud(int tipo, int situacion);

// `hoy` ends the days of a request that has no order yet.
FinReporteCompras ImprimeSolicitudesPorDireccion(const ConexionRef& con, const CriteriosReporteCompras& c,
                                                 const QDate& hoy);

namespace textos {
inline const QString kSinSolicitudesCompras =
    QStringLiteral("No se encontraron SOLICITUDES DE MATERIALES Y SERVICIOS con esos criterios, Verifique...");
}  // namespace textos

}  // namespace provexa::compras
