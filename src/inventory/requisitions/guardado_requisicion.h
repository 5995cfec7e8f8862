#pragma once
// Saving the requisition a window shows, without widgets: its checks in order (warehouse right,
// cost centre, process date, destination, stock, budget, lines, completeness, header, each
// line's account), then one transaction that writes it (a new one only inserted, under the
// next free folio of its warehouse when its own was taken meanwhile; a stored one only while
// nobody changed, processed or cancelled it since it was loaded) with its audit entry.
// `GuardadoRechazado` tells the processing whether the requisition was written.

#include <QString>
#include <QVariantList>

#include "inventory/kardex/descriptor_documento.h"
#include "inventory/requisitions/controlador_requisicion.h"
#include "inventory/requisitions/eventos_lineas_requisicion.h"

namespace provexa::requisiciones {

// The requisition header as the stale-save check and the cancellation see it: tables, key
// (company, format, folio, warehouse) and status column: the requisition's stock descriptor.
const DescriptorDocumentoStock& DescriptorCabeceraRq();
// The key values of the requisition last loaded, in the order of `d.llave`.
QVariantList LlaveRequisicion(const ControladorRequisicion& ctl, const DescriptorDocumentoStock& d);

// The save: true when written. Sets ctl.GuardadoRechazado on every refusal and failure and
// clears it once written; the messages are shown here. `lineas` runs the stock check.
// The process date and the budget's connections are the context's.
bool GuardaRequisicion(const ContextoSesion& ctx, ControladorRequisicion& ctl, EventosLineasRq& lineas);

namespace textos {
inline const QString kCCostoRequerido = QStringLiteral("El Centro de Costos es Requeirdo");
inline const QString kFechaProcesoMayorRq = QStringLiteral("La fecha mínima de proceso es mayor a la indicada en el documento. ");
inline const QString kDestinoDeOtraArea = QStringLiteral(
    "El documento no puede ser actualizado por que la clave de DESTINO no corresponde a la Area/Dirección, verifique...");
inline const QString kSinPresupuestoGuardar = QStringLiteral(
    "El documento no puede ser guardado ya que no se cuenta con suficiente presupuesto, Modifique...");
inline const QString kTituloValidacionPresupuesto = QStringLiteral(" Validación de Presupuesto ");
inline const QString kSinProductosRq = QStringLiteral(
    "El documento no puede ser actualizado ya que no se han capturado productos, verifique...");
inline const QString kTituloCuentasRq = QStringLiteral("Validacion de Cuentas contables en Requisiones");
QString CuentasIncorrectasRq(int renglon);
QString FolioCambiadoRq(int32_t folio, int32_t anterior);
inline const QString kBitacoraGrabarRq = QStringLiteral("Requisicion de Almacen - Grabar-  Folio.  ");
inline const QString kBitacoraModificarRq = QStringLiteral("Requisicion de Almacen - Modificar -  Folio.  ");
}  // namespace textos

}  // namespace provexa::requisiciones
