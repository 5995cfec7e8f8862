#pragma once
// Regeneration of the commitment ledger: the running figures of COM_VDReporteSolicPago are
// recomputed from its movements, and both committed-budget tables (current and by month) are
// rebuilt from them, for one account, one cost centre, both, or the whole ledger.
//
// Within one account, cost centre and budget item, in ledger order (commitment date, then row
// number):
//   - a row's committed amount counts 0 when both its amounts are negative;
//   - a cancellation row with a negative exercised amount (an exercise or payment undone) gives
//     the amount back to the committed balance, as the live path recommits it, and carries 0
//     committed: "* * CANCELACIÓN * *" as payee with a journal entry, "* * CHEQUE CANCELADO * *"
//     without one; another cancellation row with a negative committed amount is shown as
//     "* * CANCELACIÓN * *". So every row's balance is the sum of committed minus exercised up
//     to it, whichever path wrote it;
//   - QPC_Saldo is the balance after the row; qpc_acumulado the exercised total (from an
//     opening row that starts the group) on rows that exercise or open, 0 on the others;
//     QPC_Disponible = QPC_Asignado - qpc_acumulado.
// The budget item of every row in the run (except rows carrying a destination's alternate
// item, and rows of accounts too short for the level) is first rewritten from its account, at
// the position the account mask gives the level that holds the budget item. Rows of different
// items that become one item are renumbered into one group, in ledger order.
// A cost centre typed to its first levels runs for every cost centre beneath it.
// The current committed amount of an account and cost centre is the last balance of its rows;
// the monthly amount is the balance after the last movement of each month that has movements.
// Committed rows take the key the writers use (ClaveCCostoComprometido); a negative balance is
// kept as the live path keeps it, so the committed tables equal the ledger after either.
//
// The run is one transaction on the connection given, set-based: a failure leaves the ledger
// and both tables as they were.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/sesion.h"

namespace provexa {

// Progress of a run: a percentage (0 to 100) and what is being done.
using AvanceRegeneracion = std::function<void(int porcentaje, const QString& etapa)>;

struct ResultadoRegeneracion {
    bool ok = false;
    long filas = 0;  // ledger rows recomputed
    // Accounts whose rows of one cost centre carried different budget items that the account
    // now gives as one: merged into one group, their amounts summed.
    QStringList cuentasFusionadas;
};

// One run for the account and cost centre given (each may be empty: every one). Failures are
// left on the connection for the caller to report; nothing is shown.
ResultadoRegeneracion RegeneraSaldosLibro(const ConexionRef& con, const QString& cuenta, const QString& ccosto,
                                          const AvanceRegeneracion& avance = {});

// The run as the regeneration window makes it: a failure goes through the database-error
// handler and is tried again while the handler asks for it (at most kMaxReintentos times); when
// it does not succeed the run ends with its message and nothing changed.
ResultadoRegeneracion RegeneraSaldos(const QString& cuenta, const QString& ccosto, const AvanceRegeneracion& avance = {});

// The payee texts the regeneration gives cancellation rows.
extern const QString kBeneficiarioCancelacion;
extern const QString kBeneficiarioChequeCancelado;

}  // namespace provexa
