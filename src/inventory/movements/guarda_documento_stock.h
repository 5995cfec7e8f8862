#pragma once
// The save of a stock document held in a window's document engine: a new one by insert only (a
// folio taken meanwhile gives the highest plus one), a stored one only while nobody processed
// or cancelled it since it was loaded (the status column of its descriptor), all in one
// transaction, retried when the user asks after a lost connection.

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

#include "core/cuerpo_detalle.h"
#include "inventory/documento_stock/valor_documento_stock.h"
#include "inventory/kardex/descriptor_documento.h"

namespace provexa {

// The refusal of what the document's window refuses typed, checked on the engine's values: a
// header date outside the years a document may carry, a line's quantity or cost (the
// descriptor's columns) below zero or not a number, in the window's words. Nothing when it fits.
std::optional<QString> RechazoDocumentoStock(cCuerpoDetalle& documento, const DescriptorDocumentoStock& d);

// True once committed. A document RechazoDocumentoStock refuses is told and nothing is written.
// A stale save tells the user (`titulo` on the message) and writes
// nothing; other failures go through the error handler. `despues`, when given, runs in the same
// transaction after the document was written (its folio final); false rolls everything back,
// and when no statement failed (a check of the caller refused the document) nothing is shown.
bool EscribeDocumentoStock(const ConexionRef& con, cCuerpoDetalle& documento, const DescriptorDocumentoStock& d,
                           const QVariantList& llave, bool nuevo, const QString& titulo,
                           const std::function<bool(sql::Conexion&)>& despues = {});

// The save of a stock document's value, stored under the key (company, format, folio) the value
// holds: refused first by its steps (the first refusal told in the window's words, nothing
// written), then put into the engine by `pon` (the kind's columns) and written as above.
bool EscribeDocumentoStock(const ConexionRef& con, cCuerpoDetalle& motor, const stock::ValorDocumentoStock& v,
                           const stock::PasosStock& pasos, const std::function<void(cCuerpoDetalle&)>& pon,
                           const DescriptorDocumentoStock& d, bool nuevo, const QString& titulo,
                           const std::function<bool(sql::Conexion&)>& despues = {});

}  // namespace provexa
