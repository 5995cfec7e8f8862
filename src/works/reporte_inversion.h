#pragma once
// The investment and authorised-budget workbooks of the works contracts: the contract rows chosen
// by the works filters, grouped by programme (characters 4-5 of the cost centre) with a title row,
// each contract's line and its supervision line (or only the supervision line), a subtotal per
// programme and a total. The investment layout shows the investment approved, ministered, still
// to minister, exercised and the two balances; the authorised-budget layout the budget of each
// line's account and cost centre as it moved: extensions, reductions, transfers, the final
// authorised amount, the approved investment and what is pending release. Saved in the program
// folder as "REPORTE DE INVERSION AL ..." or "REPORTE DE PRESUPUESTO AUTORIZADO AL ...".

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "platform/workbook/libro_excel.h"
#include "works/reporte_obras_contrato.h"

namespace provexa::obras {

namespace textos_reporte_inversion {
inline const QString kTituloInversion = QStringLiteral("Reporte de Inversion");
inline const QString kTituloPresupuesto = QStringLiteral("Reporte de  Presupuesto Autorizado");
inline const QString kSupervision = QStringLiteral(" - Supervisión (Gastos Indirectos )");
}  // namespace textos_reporte_inversion

enum class LibroInversion { Inversion, PresupuestoAutorizado };

// The names the form's labels show for a contract.
struct NombresContratoInversion {
    QString cuenta, residencia, programa;
};

// One line as it is written: columns C to H, then the amount columns from I on, each a figure,
// "0" or a formula of the line's own row ("#" stands for the row number).
struct LineaInversion {
    QString textos[6];
    std::vector<QString> cifras;
};
// A contract's lines and what its group's title shows.
struct ContratoInversion {
    QString programa;        // characters 4-5 of the cost centre: the group
    QString clavePrograma;   // the first six characters of the cost centre, column B of the title
    QString nombrePrograma;  // the name of characters 1-5
    std::vector<LineaInversion> lineas;
};

struct ReporteInversion {
    LibroInversion libro = LibroInversion::Inversion;
    FiltroObrasContrato filtro;
    bool soloSupervision = false;
    QDate fechaReporte;  // empty: the day of `ahora`
    QString carpeta;
    QDateTime ahora = QDateTime::currentDateTime();
    QString archivo;
    QString error;
    // The contract being written (every contract for the investment workbook, the first for the
    // authorised budget).
    std::function<void(const NombresContratoInversion&)> alContrato;
};

using FinReporteInversion = FinReporteObras;

// The extensions ("AM", "RA") and the reductions ("RD", "RR") of the contracts booked on an
// account and cost centre (cancelled rows left out); nothing after a failure.
std::optional<Moneda> ImporteAmpliacionObra(sql::Conexion& con, const QString& cuenta, const QString& ccosto);
std::optional<Moneda> ImporteReduccionObra(sql::Conexion& con, const QString& cuenta, const QString& ccosto);
// Ministrado of the expense data of the account and the cost centre's first 8 characters; 0
// without a row; nothing after a failure.
std::optional<Moneda> ImporteMinistrado(sql::Conexion& con, const QString& cuenta, const QString& ccosto);

// Builds the workbook of the layout into `libro` and saves it; nothing is written when no
// contract matched. A database failure leaves its error on the connection; a file that cannot
// be written leaves its reason in `error`. An existing file of the same name is never
// overwritten. `alRenglon` runs after each contract.
// The lines of the contracts that match, with their names and figures (the accounting
// connection held open meanwhile); Guardado when there are lines to write.
FinReporteInversion LeeContratosInversion(sql::Conexion& con, const sql::ConexionRef& contable, const ReporteInversion& reporte,
                                          std::vector<ContratoInversion>& contratos,
                                          const std::function<void()>& alRenglon = {});
// Writes the headings and the contracts' groups, subtotals and total (no file).
void EscribeLibroInversion(LibroExcel& libro, const ReporteInversion& reporte, const std::vector<ContratoInversion>& contratos);
FinReporteInversion GeneraReporteInversion(sql::Conexion& con, const sql::ConexionRef& contable, ReporteInversion& reporte, LibroExcel& libro,
                                           const std::function<void()>& alRenglon = {});

}  // namespace provexa::obras
