#pragma once
// The accounting data of a request's lines as a whole: re-running the line rules after the
// header's department or ledger account changed, emptying the lines' accounts, carrying a new
// header cost centre to the lines, and the checks of the lines' accounts that the save runs.

#include <QString>
#include <optional>

#include "requests/lineas_solicitud.h"
#include "requests/reglas_encabezado.h"
#include "ui/busqueda.h"

namespace provexa::solicitudes {

class ControladorSolicitud;

// Runs the grid's cell-changed rules on each line 1 to RenglonesSMS, on every column from the
// first account level to the first cost-centre level, each with the cell's own text. Blank rows
// are skipped, and a line stops at its first failed check (one message per line).
void RecalculaCuentasRenglones(const ConexionRef& contable, ControladorSolicitud& ctl);

// What a change of the header does to the lines, in order: their accounts checked again against
// the new header (a new department or ledger account), then emptied (a new ledger account), then
// the header's new cost centre written into them. True when the lines changed.
bool AplicaEfectoRenglones(const ConexionRef& contable, ControladorSolicitud& ctl, const EfectoEncabezado& efecto);

// Empties every line's account-level and cost-centre cells.
void VaciaCuentasRenglones(ModeloLineasSMS& lineas);

// Writes the header's cost centre (a formatted key) into the lines' cost-centre cells, from row
// 1 down to the first row whose quantity is 0 (written too), when the budget is checked by account
// and cost centre; nothing otherwise.
void AplicaCCostoRenglones(ModeloLineasSMS& lineas, const QString& centroCosto);

// True when no row has both a code and a quantity other than 0 (the grid holds no line).
bool SinProductosSMS(const ModeloLineasSMS& lineas);

// The line's account exists in the accounting catalogue and has no sub-accounts: exactly one
// account starts with it. False after a failure (reported).
bool VerificaCuentaExiste(const ConexionRef& contable, const ModeloLineasSMS& lineas, int fila);
// When the line's account requires a cost centre, whether the line's cost centre is of the last
// level; when it does not, the line's cost-centre cells are emptied and the answer is true.
bool VerificaCuentaUsaCC(const ConexionRef& contable, ModeloLineasSMS& lineas, int fila);
// The save's checks over lines 1 to RenglonesSMS: at the first line that fails, "Los datos
// contables del renglon n estan incorrectos!! " and false. The message is titled with the
// request form's caption, or with `titulo` for another form that saves lines (the warehouse
// request).
bool ValidaCuentasSMS(const ConexionRef& contable, ModeloLineasSMS& lineas);
bool ValidaCuentasSMS(const ConexionRef& contable, ModeloLineasSMS& lineas, const QString& titulo);
bool ValidaCuentasCCostoSMS(const ConexionRef& contable, ModeloLineasSMS& lineas);
bool ValidaCuentasCCostoSMS(const ConexionRef& contable, ModeloLineasSMS& lineas, const QString& titulo);

// Exactly one account of the accounting catalogue starts with `cuenta` (it exists and has no
// sub-accounts); false for a blank one; nothing after a failure (reported).
std::optional<bool> CuentaUnica(const ConexionRef& contable, const QString& cuenta);
// A line's cost centre against its account: the account needs none (the line's cost centre is
// to be emptied), or it needs one and the line's is (or is not) of the last level. Nothing after
// a failure (reported).
enum class CCostoLinea { Acepta, Rechaza, NoUsa };
std::optional<CCostoLinea> RevisaCCostoLinea(const ConexionRef& contable, const QString& cuenta, const QString& ccosto);

// The LIKE pattern (with ESCAPE '!') of the accounts that start with the text, its wildcards
// taken literally.
QString PatronPrefijoCuenta(const QString& inicio);

// The search of one account level in the accounting catalogue (F3 on a line's account level,
// 1 to the mask's last): the level's segment of CCTAS as the key, only accounts of that level,
// and below level 1 only those that start with the line's higher levels (`superiores`, joined by
// single blanks) taken literally. Nothing for a level outside the account mask.
std::optional<ui::BusquedaCatalogo> BusquedaCuentaNivel(int nivel, const QString& superiores);

namespace textos {
inline const QString kDatosContablesRenglon = QStringLiteral("Los datos contables del renglon %1 estan incorrectos!! ");
}

}  // namespace provexa::solicitudes
