#pragma once
// The budget report workbook: for the accounts (and cost centres) selected level by level, the
// assigned and exercised budget of each month with their difference, the year's totals, the
// committed and the available amount; rows grouped under a heading per cost centre with a
// subtotal each, and a grand total of the subtotals. Saved in the program folder as
// "REP DE PPTOS <date> <time>.xlsx".

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/workbook/libro_excel.h"

namespace provexa {

class ContextoSesion;

enum class FinReportePresupuestos { Guardado, SinDatos, SinCCostosUsuario, Falla };

struct ReportePresupuestos {
    QStringList nivelesCuenta;  // the text of each level box ("1,3,5-9")
    QStringList nivelesCCosto;
    int paginasAncho = 3;
    int paginasAlto = 1;
    QString carpeta;            // where the workbook is saved
    QString archivo;            // the file written
};

// Builds the workbook into `libro` and saves it. `alRenglon` runs after each account row.
// Messages are shown here: no budget to show, a user without allowed cost centres (budget held
// by account and cost centre), a failure (the workbook is then not written).
// The same on the context's connections as they are.
FinReportePresupuestos GenerarReportePresupuestos(const ContextoSesion& ctx, ReportePresupuestos& reporte,
                                                  LibroExcel& libro, const std::function<void()>& alRenglon = {});

// The number format of amount cells in account rows.
inline const QString kFormatoImportesPresupuesto = QStringLiteral("#,##0.00_ ;[Red]-#,##0.00");

}  // namespace provexa
