#pragma once
// The printed requests for quotation: one landscape job, one page per stored quotation, which
// the supplier fills in by hand (prices, delivery times, totals, who quoted).

#include "platform/printing/impresora.h"
#include "purchasing/documento_cotizacion.h"

namespace provexa::compras {

// The pieces both printed forms of a quotation share (the request sent to the suppliers and a
// captured quotation): the 15-blank margin, the line and totals templates, the continuation
// lines of a long description, the page head with the supplier and the closing signature.
namespace hoja_cotizacion {
extern const QString kMargen;
QString PlantillaLinea();
QString PlantillaTotales();
// One line per 53 characters of the description from position 47, 100, 153 and 206.
void ImprimeContinuaciones(impresion::Impresora& imp, const QString& descripcion);
// Title, running head lines, supplier, logo, request text and the lines' heading.
void ImprimeCabeza(impresion::Impresora& imp, const QString& fechaHora, const QString& numero, const QString& tipo,
                   const ProveedorCotizacion& p, const EmpresaCotizacion& e, int avance, const QString& encabezadoLineas);
void ImprimeDespedida(impresion::Impresora& imp, const QString& elaboro);
}  // namespace hoja_cotizacion

// Composes and ends the job; false when the document could not be delivered.
bool ImprimeSolicitudesCotizacion(impresion::Impresora& imp, const DocumentosCotizacion& d);

}  // namespace provexa::compras
