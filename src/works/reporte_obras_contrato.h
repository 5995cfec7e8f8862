#pragma once
// The works-by-contract workbook: the active rows of COM_VD_ControldeObra chosen by the filters,
// one sheet per programme (characters 4-5 of the cost centre), each contract with its payments,
// extensions, reductions and reschedulings, the pending balance after every row, a subtotal of
// the contract's payments, and per sheet a total row, the authorised total in E12 and the page
// set-up. Saved in the program folder as "OBRAS POR CONTRATO DD MMM YYYY HHMMSS.xlsx".

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/condiciones.h"
#include "platform/sql/conexion.h"
#include "platform/workbook/libro_excel.h"

namespace provexa::obras {

namespace textos_reporte_obras {
inline const QString kTitulo = QStringLiteral("Reporte de Obras por Contrato");
inline const QString kSinDatos = QStringLiteral("No se encontro información con los criterios selecionados");
}  // namespace textos_reporte_obras

// The filters as typed; an empty one does not filter.
struct FiltroObrasContrato {
    QString cuenta1, cuenta2, cuenta3;  // the account levels
    QString residencia, programa;       // cost-centre levels 1 and 2
    QString contrato, tipoInversion, fondo, numeroObra, oficioAutorizacion, contratista;
};

// The statement's conditions: the account levels joined by blanks as one key of OBR_Cuenta, the
// residence and programme against characters 1-2 and 4-5 of OBR_CCosto, the other texts equal to
// their columns, the contractor on its first 10 characters; every value bound.
CondicionSQL CondicionObrasContrato(const FiltroObrasContrato& f);

// A sheet name the workbook accepts: the first 30 characters of the programme's name, trimmed;
// "HOJA " and the ordinal when that is empty, holds a character a sheet name may not carry, or
// is already the name of an earlier sheet.
QString NombreHojaObras(const QString& programa, int ordinal, const QStringList& anteriores);

enum class FinReporteObras { Guardado, SinDatos, Falla };

struct ReporteObrasContrato {
    FiltroObrasContrato filtro;
    QString carpeta;                                  // where the workbook is saved
    QDateTime ahora = QDateTime::currentDateTime();  // the date on the sheets and in the file name
    QString archivo;                                  // the file written
    QString error;                                    // why it failed
    bool excedido = false;                            // a running balance left blank: it left the money type
    // The name of a programme's cost centre (the accounting database's unless a test sets it).
    std::function<QString(const QString&)> nombreCCosto;
};

// Builds the workbook into `libro` and saves it; nothing is written when no row matched. A
// database failure leaves its error on the connection; a file that cannot be written leaves its
// reason in `error`. An existing file of the same name is never overwritten. `alRenglon` runs
// after each row.
FinReporteObras GeneraReporteObrasContrato(sql::Conexion& con, const sql::ConexionRef& contable, ReporteObrasContrato& reporte, LibroExcel& libro,
                                           const std::function<void()>& alRenglon = {});

}  // namespace provexa::obras
