#pragma once
// The available-budget enquiry: the accounts (and cost centres) that have a budget in the
// accounting database and match a filter by levels, with their assigned, exercised, committed
// and available budget up to a month; and its printout, in detail or summed by account or by
// cost centre.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/condiciones.h"
#include "core/valores.h"
#include "platform/sql/conexion.h"

namespace provexa {

class ContextoSesion;

struct FiltroPresupuestoDisponible {
    // The text of each level box: one value or a list of values and ranges ("1,3,5-9").
    QStringList nivelesCuenta;
    QStringList nivelesCCosto;
    int mes = 0;              // 0: no month given
    bool porCCosto = false;   // ordered by cost centre, then account
};

struct RenglonDisponible {
    QString cuenta;
    QString ccosto;
    Moneda asignado, ejercido, comprometido, disponible;
};

enum class FinConsulta { Completa, Detenida, SinCCostosUsuario, Falla };

// The condition of a filter by levels on a formatted key column: each non-empty level box (a list
// of values and ranges, quoted) on the characters of its level, levels joined by one blank and
// as wide as `anchos` gives.
CondicionSQL CondicionNivelesColumna(const QStringList& niveles, const std::vector<int>& anchos,
                                     const QString& columna);

// The conditions of a filter on the accounting database's budget tables: each non-empty level
// box on its characters of the formatted key (levels joined by one blank).
CondicionSQL CondicionNivelesCuenta(const QStringList& niveles);
CondicionSQL CondicionNivelesCCosto(const QStringList& niveles);

// The query of the budgeted keys (PCTAS, and PCONTAD unless the budget is held by account
// only) on the accounting database, by the company's budget rule and the level filters; ordered
// by account then cost centre, or with `porCCosto` by cost centre then account.
CondicionSQL ConsultaClavesPresupuesto(const QStringList& nivelesCuenta, const QStringList& nivelesCCosto,
                                       bool porCCosto);

// Runs the enquiry on the accounting connection (opened and closed here) and the committed
// amounts of the company database. `alRenglon` receives each row shown and answers false to
// stop. Rows of cost centres the user may not see are left out when the budget is held by
// account and cost centre; a user with no allowed cost centre ends the enquiry with its message.
// A failed step shows its message and is tried again, at most kMaxReintentos times; an
// available figure that does not fit the money type is told once and ends the enquiry.
// The same on the context's connections as they are.
FinConsulta ConsultarPresupuestoDisponible(const ContextoSesion& ctx, const FiltroPresupuestoDisponible& filtro,
                                           const std::function<bool(const RenglonDisponible&)>& alRenglon);

// The printout of the rows on the report printer. `mesTexto` is the month as the user typed it.
void ImprimirPresupuestoDisponible(const sql::ConexionRef& contable, const std::vector<RenglonDisponible>& renglones,
                                   bool resumen, bool porCCosto, const QString& mesTexto);

}  // namespace provexa
