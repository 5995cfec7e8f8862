#pragma once
// The checks of a requisition's lines before it is saved or processed, without widgets: every
// line complete, each line's account a posting account with a cost centre that suits it, and
// the budget: the standard window weighs the lines on screen per account and cost centre, the
// extended one the saved requisitions of the major account per budget item. Each check shows
// its own message and answers whether the requisition may go on. A requisition commits no
// budget, so these checks take no budget lock.

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "budget/validacion_orden.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "inventory/requisitions/controlador_requisicion.h"
#include "inventory/requisitions/requisicion.h"

namespace provexa::requisiciones {

// The account and the cost centre of a grid line's level cells, formatted; "" when none.
QString CuentaDeFilaRq(const ConexionRef& contable, const ControladorRequisicion& ctl, int fila);
QString CCostoDeFilaRq(const ConexionRef& contable, const ControladorRequisicion& ctl, int fila);

// Every line complete; the first incomplete one shows "Los datos están incompletos" and gives
// false. Standard: the walk ends at the first row without a product; a line lacks a product,
// description, quantity, cost or amount. Extended: rows without a product are skipped; a line
// lacks a description or has a quantity, cost or amount of 0 or less.
bool ValidaRenglonesCompletos(const ControladorRequisicion& ctl);

// The line's account has no sub-accounts in the accounting catalogue and, in mixed mode, its
// cost centre suits it: a posting cost centre where the account needs one; where it needs none
// the line's cost-centre cells are emptied. False after a failure of the accounting database.
bool ValidarSiExisteCuenta(const ConexionRef& contable, ControladorRequisicion& ctl, int fila);
// The same check of a line's account and cost centre: Rechazada when refused or after a failure,
// SinCCosto when the account takes no cost centre in mixed mode (the line's is dropped).
enum class CuentaLineaRq { Valida, SinCCosto, Rechazada };
CuentaLineaRq RevisaCuentaLineaRq(const ConexionRef& contable, const QString& cuenta, const QString& ccosto, bool mixto);

// The standard check's pairs: one per account and cost centre, in the order they first appear
// among the lines, with the exact sum of their amounts; nothing when a sum does not fit the money
// type (told, naming the account).
std::optional<std::vector<LineaPresupuestoOrden>> ParesPresupuestoRq(const std::vector<RenglonRq>& lineas);
// Of the lines the window shows.
std::optional<std::vector<LineaPresupuestoOrden>> ParesPresupuestoRq(const ConexionRef& contable, const ControladorRequisicion& ctl);
// With the requisitions' budget check on, the pairs against the available budget (the refusal
// message and printout are the budget check's own); true when they fit or the check is off.
// A pair whose sum does not fit refuses without looking up a budget.
bool ValidaPresupuestoRequisicion(const ContextoSesion& ctx, const DocumentoRequisicion& d);

// One group of the extended check: the saved requisitions' amount of an account and cost centre.
struct GrupoPartidaRq {
    QString cuenta, ccosto;
    Moneda total;
};
// The company `empresa`'s requisitions not cancelled, of the major account, dated from `fechaProceso`
// to the end of its year, summed per line account and cost centre in that order. Nothing
// after a failure the user did not retry (reported).
std::optional<std::vector<GrupoPartidaRq>> GruposPartidasRq(const ConexionRef& con, int empresa, int32_t cuentaMayor,
                                                             const QDate& fechaProceso);
// The report lines of the groups whose account, on some line of the grid, is left with a
// negative available amount; "" when none; nothing when a budget figure could not be read (told).
std::optional<QString> ReportePartidasRq(const ConexionRef& contable, const ControladorRequisicion& ctl,
                                         const std::vector<GrupoPartidaRq>& grupos);
// With the requisitions' budget check on, the groups of the major account: a group exceeded
// shows the report and gives false.
bool VerificaPresupuestoPorPartida(const ContextoSesion& ctx, const ControladorRequisicion& ctl);

// The audit summary of a requisition: its lines, quantity, amount and requesting area.
QString DatosBITdeRQA(const DocumentoRequisicion& d);
// Of the requisition the window shows.
QString DatosBITdeRQA(const ConexionRef& contable, const ControladorRequisicion& ctl);

namespace textos {
inline const QString kDatosIncompletosRq = QStringLiteral("Los datos están incompletos");
inline const QString kTituloPartidas = QStringLiteral("Verificación de Presupuesto por Partida");
inline const QString kPartidasExcedidas =
    QStringLiteral(" Las siguientes partidas no tienen suficiente presupuesto para esta requisición:");
// The lines of one account add up past the largest amount the system can hold.
inline QString SumaCuentaExcedidaRq(const QString& cuenta)
{
    return QStringLiteral("La suma de los importes de la cuenta %1 excede el importe máximo que se puede validar "
                          "contra el presupuesto; verifique las CANTIDADES y los COSTOS...")
        .arg(cuenta);
}
}  // namespace textos

}  // namespace provexa::requisiciones
