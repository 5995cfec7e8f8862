#pragma once
// The commitment ledger report of one account, or account and cost centre, for a period: one
// line per ledger row with its dates, document reference, journal entry, budget item, payee,
// movement, exercised amount, running balance, month, assigned budget, exercised total and
// available budget, under a head naming the work, programme, annual assignment, item, account
// and cost centre.

#include <QString>

namespace provexa {

class ContextoSesion;

// Prints the report on the report printer; the period as the user typed it (dd/mm/yyyy).
// False when nothing was printed: no ledger row in the period (its message shown) or a
// failure (reported through the database-error handler).
// The same on the context's connections as they are.
bool ImprimirReporteCompromisos(const ContextoSesion& ctx, const QString& cuenta, const QString& ccosto,
                                const QString& fechaInicial, const QString& fechaFinal);

}  // namespace provexa
