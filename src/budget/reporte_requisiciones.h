#pragma once
// The requisitions-by-account report: what one warehouse issued against the budget, the
// amounts of its processed requisitions of a period day by day, one line per account and cost
// centre with the names of the first three levels of the account, a total per day and a grand
// total.

#include <QDate>
#include <QStringList>

#include "core/condiciones.h"
#include "core/sesion.h"

namespace provexa {

class ContextoSesion;

struct FiltroRequisiciones {
    int almacen = 0;
    QString textoAlmacen;  // as the warehouse list shows it, printed in the head
    // An empty date (or one before 01/01/1900): the period starts on 01/01/1900 / ends today.
    QDate fechaInicial, fechaFinal;
    // Lists of keys ("1,3,5-9") of account levels 1 to 4; an empty box sets no condition.
    QStringList nivelesCuenta;
};

// The name (CNOM) of an account of the accounting database's chart, on the accounting
// connection given, which it never opens or closes; "" when there is no such account, and after a failure (reported
// through the database-error handler).
QString ObtenerNombredeCuentaLocal(const ConexionRef& contable, const QString& cuenta);

// The statement of the report for the period given (already completed).
CondicionSQL ConsultaRequisiciones(const FiltroRequisiciones& f, const QDate& inicial, const QDate& final_);

enum class FinRequisiciones { Impreso, SinDatos, Falla };

// Prints the report on the report printer. No row: the message titled `titulo`; a failed
// statement goes through the database-error handler.
// The same on the context's connections as they are.
FinRequisiciones ImprimirRequisicionesPorCuenta(const ContextoSesion& ctx, const FiltroRequisiciones& f,
                                                const QString& titulo);

}  // namespace provexa
