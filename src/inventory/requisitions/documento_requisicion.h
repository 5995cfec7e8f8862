#pragma once
// The stored requisition: the document engine set up over its header and line tables, the
// conditions that identify one, the highest folio of a new one and the folio reservation of
// the workstation. A requisition is identified by company, format (always 1), folio and
// warehouse; folios repeat across warehouses.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/condiciones.h"
#include "core/cuerpo_detalle.h"
#include "inventory/documento_stock/control_documento_stock.h"
#include "core/sesion.h"

namespace provexa::requisiciones {

constexpr int kForClaveRequisicion = 1;
inline const QString kTablaCuerpo = QStringLiteral("INV_CuerpoRequisicion");
inline const QString kTablaDetalle = QStringLiteral("INV_DetalleRequisicion");

// What the document engine reads of the requisition tables.
stock::TablasDocumentoStock TablasRequisicion();
// Sets the engine up over the requisition tables, with the descriptions of the movement type,
// destination, warehouse and line products; false when the schema could not be read.
bool PreparaDocumento(cCuerpoDetalle& documento, const ConexionRef& con);

// The highest folio among the requisitions of the company in the user's warehouse (of every
// warehouse for a user bound to none); 0 when there is none. Nothing after a failure that the
// user did not retry (reported).
std::optional<int32_t> BuscaUltimo(const ConexionRef& con, int empresa, int almacenUsuario);

// The date range of a year from `fecha` to 31 December of its year, to follow a date column:
// " BETWEEN ? AND ?" with both dates.
CondicionSQL FechaIniFin(const QDate& fecha);

// The condition of the requisition with that folio as the user may see it: in his warehouse,
// or, for a user bound to none, in the lowest warehouse that holds the folio (so one
// requisition is loaded, never the lines of two). A condition that finds nothing when no
// warehouse holds it; nothing after a failure that the user did not retry.
std::optional<CondicionSQL> CondicionFolio(const ConexionRef& con, int empresa, int32_t folio, int almacenUsuario);

// The requisitions the user sees: the company's, in his warehouse when he has one.
CondicionSQL CondicionUsuario(int empresa, int almacenUsuario);

// The folio of a new requisition of company `empresa` reserved for this workstation on `con`,
// from `desde` past the folios other workstations hold; nothing after a failure (reported).
std::optional<int32_t> ReservaFolioRequisicion(const ConexionRef& con, int empresa, int32_t desde);
// Frees every requisition folio of the company this workstation holds; false after a failure
// (reported).
bool LiberaFolioRequisicion(const ConexionRef& con, int empresa);

}  // namespace provexa::requisiciones
