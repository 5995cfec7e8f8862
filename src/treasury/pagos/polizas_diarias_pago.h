#pragma once
// The daily entries that booked a payout's payment besides its own entry. Paying orders and
// receipts from exercised entries (marcas/pagar_ocyro.h) writes, for each document the payout's
// entry names, ledger rows exercised under that entry's number and day; the daily entries of
// memorandum accounts that read exercised rows (memorandum accounts, exercised, paid) then book
// them. A cancelled payout leaves those entries counting it, so its cancel names them with its
// own.

#include <QDate>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "treasury/pagos/documentos_pago.h"

namespace provexa::pagos {

// The daily entries (as NombrePoliza names them) of the day `fecha` that booked the ledger rows
// exercised under the entry number `numero` for the current-year orders and receipts among
// `documentos`, those that still stand in accounting, by their numbers there now: empty when there
// are none; nothing after a failure (told).
std::optional<QStringList> PolizasDiariasDelPago(const ConexionRef& con, const ConexionRef& contable,
                                                 const std::vector<DocumentoAPagar>& documentos, int32_t numero,
                                                 const QDate& fecha);

}  // namespace provexa::pagos
