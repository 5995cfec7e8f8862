#pragma once
// Budget figures of an account, or of an account and a cost centre: the assigned budget and the
// exercised amounts kept by the accounting database, the committed amounts kept by the company
// database, and the available budget, assigned - (exercised + committed).
//
// Figures follow the company parameters: EMP_ComparaPresupuestoAcumulado (0 or less the
// month's own column, 1 January to the month, 2 the whole year whatever month is asked) and the
// budget key rule (by account only when EMP_PttosValidarSoloCuenta; otherwise by account and
// cost centre when EMP_PttosValidarCuentayCCosto or the account needs a cost centre).
//
// The figures are read on the accounting connection the caller hands (`contable`, or the
// context's), as it is: none is opened or closed here.

#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

#include "core/valores.h"
#include "platform/sql/conexion.h"

namespace provexa {

class ContextoSesion;

struct SaldoCuenta {
    bool Encontrado = false;
    QString Cuenta;
    QString CCosto;
    Moneda Asignado;
    Moneda Ejercido;
    Moneda Comprometido;
    Moneda Disponible;
    // The figures were read but the available amount does not fit the money type (told
    // already): not a read failure, so not one to try again.
    bool DisponibleExcedido = false;
};

struct SaldoMensualCuenta {
    bool Encontrado = false;
    QString Cuenta;
    QString NombreCuenta;
    QString CCosto;
    QString NombreCCosto;
    // 1 to 12 the months, 13 the year; 0 stays 0.
    std::array<Moneda, 14> Asignado{};
    std::array<Moneda, 14> Ejercido{};
};

// Whether the figures of the account are kept by account and cost centre (the budget key rule),
// given whether the account needs a cost centre.
bool PresupuestoPorCCosto(bool cuentaUsaCCosto);

// Assigned budget (type P plus type R) for the month (0 or less: 12).
// Failures go to ManejaErrorBD and answer 0.
Moneda PresupuestoAutorizado(const sql::ConexionRef& contable, const QString& cuenta, const QString& ccosto, int mes);
// The same with a failure (told as above) answering no figure: what writes the assigned budget
// into the commitment ledger takes these, so a failed reading is never written as 0.00.
// The same with a failure (told on the connection) answering no figure.
std::optional<Moneda> AsignadoLeido(const sql::ConexionRef& contable, const QString& cuenta, const QString& ccosto,
                                    int mes);
// As PresupuestoAutorizado, summing every matching row; a failure is left to the caller (Err()).
Moneda PresupuestoAutorizadoSuma(const sql::ConexionRef& contable, const QString& cuenta, const QString& ccosto, int mes);
// Every budget row of the account, of any type, summed.
Moneda PresupuestoTotalCuenta(const sql::ConexionRef& contable, const QString& cuenta, const QString& ccosto, int mes);
// The year's type P budget.
Moneda AsignacionAnual(const sql::ConexionRef& contable, const QString& cuenta, const QString& ccosto);
// The year's budget of the account's first budget row, of whatever type.
Moneda PresupuestoAnualCuenta(const sql::ConexionRef& contable, const QString& cuenta, const QString& ccosto);
// A type P or R budget row exists.
bool ExistePresupuestoCuenta(const sql::ConexionRef& contable, const QString& cuenta, const QString& ccosto);
// Exercised amount up to the current month (by the comparison mode).
Moneda PresupuestoEjercido(const sql::ConexionRef& contable, const QString& cuenta, const QString& ccosto);

// Available budget of the account for the month (0: the current month) with the committed
// amount the caller obtained.
SaldoCuenta CalculaDisponibleCuenta(const sql::ConexionRef& contable, const QString& cuenta, const QString& ccosto, Moneda comprometido,
                                    int mes);
// Assigned and exercised budget month by month.
SaldoMensualCuenta PresupuestoMensualCuenta(const sql::ConexionRef& contable, const QString& cuenta, const QString& ccosto);
// Committed amount from COM_CuentasImportes on the main connection; 0 without a row.
Moneda ObtenImporteCuenta(const QString& cuenta, const QString& ccosto);
// The same on the company connection `con`.
Moneda ObtenImporteCuenta(const sql::ConexionRef& con, const QString& cuenta, const QString& ccosto);

// Whether an amount fits the available budget: "SI," or "NO," followed by amount + exercised +
// committed - assigned (positive: the shortfall). An empty answer after a failure.
// Every figure is taken to four decimals as it is read and added and compared exactly.
// The same on the context's connections (the committed sum on `ctx.empresa`, the figures on
// `ctx.contable`, as they are).
QString ValidaImportePorCuenta(const ContextoSesion& ctx, const QString& fechaDocumento, const QString& cuenta,
                               Moneda importe, const QString& ccosto);
// The same for values of any kind (Null allowed); quotes are removed from the keys, a failed
// step is repeated a bounded number of times before an empty answer.
QString ValidaImportePorCuentaVar(const ContextoSesion& ctx, const QVariant& fechaDocumento, const QVariant& cuenta,
                                  const QVariant& importe, const QVariant& ccosto);

// The number of an amount-check answer: a point as decimal separator, no thousands separators,
// no trailing zeros.
QString NumeroRespuesta(Moneda valor);

// The accounting side of an amount check of one account (and cost centre) for a month:
// assigned (type P + R) and exercised by the budget key rule. A check refuses at once, with the
// notice of AvisaSinCifras, when there is no budget or the account's nature is unknown.
struct CifrasContables {
    bool porCCosto = false;       // held by account and cost centre (the budget key rule)
    bool hayPresupuesto = false;  // assigned above 0
    bool hayNaturaleza = false;   // the account is in CUENTAS
    Moneda asignado;
    Moneda ejercido;
};
// Nothing after a failure, whose description is left in `error`.
std::optional<CifrasContables> LeeCifrasContables(const sql::ConexionRef& contable, int mes, const QString& cuenta, const QString& ccosto,
                                                  QString& error);
void AvisaSinCifras(const CifrasContables& c);
// The committed sum the check compares, read on `con` (inside a transaction it sees what that
// transaction wrote): by account and cost centre when the figures are, else by account (only
// the rows without cost centre for `var` checks of a company that validates by account).
// A coupled account keeps its committed rows under the cost centre and each budget item: by
// account and cost centre all of them count.
Moneda ComprometidoPresupuesto(sql::Conexion& con, const QString& cuenta, const QString& ccosto,
                               const CifrasContables& cifras, bool var, bool& ok);
// The same for many accounts (and cost centres) in one statement, the sums in the order asked.
struct ConsultaComprometido {
    QString cuenta, ccosto;
    const CifrasContables* cifras = nullptr;
};
bool ComprometidosPresupuesto(sql::Conexion& con, const std::vector<ConsultaComprometido>& consultas, bool var,
                              std::vector<Moneda>& sumas);
// "SI," when assigned >= amount + exercised + committed, else "NO,"; then that sum - assigned.
QString RespuestaImporte(const CifrasContables& c, Moneda importe, Moneda comprometido);

}  // namespace provexa
