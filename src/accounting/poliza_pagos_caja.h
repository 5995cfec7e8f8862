#pragma once
// The daily entry of the cash office's payments (Cont_PolizaPagosCaja), and the paid mark it
// leaves on the invoices of the documents paid that day.
//
// CON_SP_PolizaPagosCaja(day, payments or Null, company): the day's cash-office payment rows (CXP_CajaPagadoraPagoDet) that
//   are not cancelled ('C'), of every kind of document: a debit ("C") per supplier account
//   (CPD_CtaProveedor) of the Σ CPD_Total, and a credit ("A") of their whole on the cash-office
//   account PAR_CtaCajaPagadora. Sums of 0 give no line; no cost centre, concept or Senal. A
//   day already posted (CXP_CajaPagadoraPago.CJP_PolizaPagos not 0) gives nothing: the run
//   books each cash-office day once, and marks the day with its entry's number (-1 while the
//   day is under its pending claim). Given the run's
//   list of payments ("kind-year-folio-reference"), only those.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

#include "accounting/corrida_polizas.h"
#include "platform/sql/conexion.h"

namespace provexa {

// The cheque folio the cash-office mark writes: no cheque paid the invoice.
constexpr int32_t kFolioChequeCaja = 99999;

// The paid mark of the day's cash-office payments, in one statement on `con`: the invoices of
// the documents of the day's rows that are not cancelled (orders: their own invoices, type 3,
// when they have a payment request, and those of their processed receipts, type 1; official
// receipts: theirs, type 2) get paid 1, the entry's number, type and day, cheque 99999 and
// status 'P'. Every invoice that is not cancelled takes it, one already paid by a cheque too.
// Prior-year documents (kinds 3 and 4) are posted but have no invoices here. `pagos`: only the
// payments of the run's list. False after a failure (errors on the connection).
bool MarcarFacturasPagadas(sql::Conexion& con, int empresa, const QDate& dia, int32_t numero, const QString& tipo,
                           const std::optional<QStringList>& pagos = std::nullopt);

// The kind of the cash office's entry.
std::unique_ptr<ClasePolizaQueMarca> ClasePolizaPagosCaja();

// CON_SP_PolizaPagosCaja.
void RegistraProcedimientosPolizaPagosCaja();

}  // namespace provexa
