#pragma once
// Texts the save writes into the audit log and the printout shows for a request.

#include <QString>

#include "requests/lineas_solicitud.h"

namespace provexa::solicitudes {

// The audit detail of the lines with a code: " con Productos/Servicios = " count,
// " Cantidad Total SMS = " the summed quantities ("#,##0.0000") and "  Importe Total SMS = $ "
// the summed amounts with their tax ("#,##0.00").
QString DatosBITdeSMS(const ModeloLineasSMS& lineas);

// The type's caption, and " - " with the class's caption when a class is chosen; empty without
// a type. The captions are the options' own (the company may rename the types).
QString TextoTipoSolicitud(const QString& tipo, const QString& clase);

}  // namespace provexa::solicitudes
