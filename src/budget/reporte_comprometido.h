#pragma once
// The committed-budget report: the official receipts and purchase orders of a period that
// commit budget (not yet paid) or that were exercised (paid with a journal entry), by account
// and cost centre or as a plain list, with totals per group, per kind of document and overall.
// It reads the documents themselves, not the commitment ledger.

#include <QDate>
#include <QStringList>

#include "core/condiciones.h"

namespace provexa {

enum class OrdenComprometido { CuentaCCosto = 0, CCostoCuenta = 1, Resumen = 2 };

struct FiltroComprometido {
    // An empty date (or one before 01/01/1900): the period starts on 01/01/1900 / ends today.
    QDate fechaInicial, fechaFinal;
    bool ejercido = false;  // false: committed
    OrdenComprometido orden = OrdenComprometido::CuentaCCosto;
    // The text of each level box: one value or a list of values and ranges ("1,3,5-9").
    QStringList nivelesCuenta, nivelesCCosto;
};

// The statement of the report for the period given (already completed). An order counts as
// paid while it has a paid mark that was not cancelled; the journal entry shown is its newest.
CondicionSQL ConsultaComprometido(const FiltroComprometido& f, const QDate& inicial, const QDate& final_);

enum class FinComprometido { Impreso, SinDatos, Falla };

// Prints the report on the report printer. No row: the message titled `titulo`; a failed
// statement goes through the database-error handler.
FinComprometido ImprimirComprometido(const FiltroComprometido& f, const QString& titulo);

}  // namespace provexa
