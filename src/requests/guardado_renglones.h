#pragma once
// What the save of a request does with its lines: repeated catalogue products merged into one
// line, and the lines of the request's quotations brought up to date after purchasing changed
// the request.

#include "platform/sql/conexion.h"
#include "requests/impuestos_solicitud.h"
#include "requests/lineas_solicitud.h"

namespace provexa::solicitudes {

// Each catalogue product (not a service) that appears on several rows becomes its first row:
// the later rows' quantities are added to it and the rows are taken out. The merged lines' amount
// and tax are then recomputed with the product's rate (CalculaImpuestosSMS), so amount, tax and
// total agree; the request's totals recomputed over the merged lines go to `totales` when given.
// RenglonesSMS loses the rows taken out. False when a rate could not be read, or when merged
// quantities or a line's amount do not fit their columns (told, naming the row; a merge that
// does not fit leaves the lines as they were).
bool AcumulaProductosRepetidos(ModeloLineasSMS& lineas, int tipo, const TasaDeProducto& tasa,
                               TotalesSMS* totales = nullptr);
// The row whose quantity, with those of the later rows AcumulaProductosRepetidos would merge into
// it, would not fit its column; 0 when every merge fits. The lines are not changed.
int CantidadJuntaExcedida(const ModeloLineasSMS& lineas);

// After a save made by purchasing: the description, sub-accounts and quantity of each request
// line are copied into the lines with the same product of the request's quotations that have no
// purchase order yet; no line is added or removed. Nothing outside purchasing mode. False after
// a failure (reported through ManejaErrorBD).
bool ActualizaSolicitudCotizacion(const sql::ConexionRef& con, int32_t folio, bool desdeCompras);

}  // namespace provexa::solicitudes
