#pragma once
// The expenses workbook: the budget lines of the accounting database that match an account and a
// cost centre given level by level, each with its assigned, exercised, committed and available
// amounts, grouped by budget item with a subtotal per item and a total; its heading carries the
// works programme's data typed on the form. Every build also keeps those data per account and
// cost centre in COM_VDDatosRepGastos, where the investment workbook takes the amount ministered.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "core/condiciones.h"
#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "platform/workbook/libro_excel.h"

namespace provexa::obras {

namespace textos_reporte_gastos {
inline const QString kTitulo = QStringLiteral("Reporte de Gastos");
inline const QString kSinMascaraCuenta =
    QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta");
inline const QString kSinMascaraCCosto =
    QStringLiteral("No hay conexion a contabilidad o la estructura del Centro de Costo es Incorreta");
inline const QString kCCostoNoExiste = QStringLiteral("El Centro de costo especificado no existe");
inline const QString kCuentaNoEncontrada = QStringLiteral("Cuenta no Encontrada");
inline const QString kNoRegistrado = QStringLiteral("No Registrado");
inline const QString kMinistradoExcede =
    QStringLiteral("El importe excede el máximo que se puede guardar (99,999,999,999,999.9999), Verifique...");
}  // namespace textos_reporte_gastos

// The data of one account and cost centre as the last build stored them.
struct DatosRepGastos {
    QString cuenta, ccostos;  // formatted keys, trimmed; an empty cost centre when none was given
    QString acuerdo, tipoInversion, oficioAutorizacion;
    QDate fechaIni, fechaFin;        // an empty one is stored as 01/01/1900
    QDate fechaIniRep, fechaFinRep;  // an empty one is stored as Null
    Moneda ministrado;
};

// The first of January 1900: what an execution date left empty becomes.
QDate FechaVaciaGastos();

// Inserts the row of the account and cost centre, or overwrites it whole, in one statement.
bool GrabaDatosRepGastos(sql::Conexion& con, const DatosRepGastos& d);

// The title of a budget item from the classification level the company keeps its items at
// (EMP_PttosNivelPartidaenCuenta: 2 line, 3 sub-line, 4 sub-sub-line); "No Registrado" for any
// other level or when the key has no row. `ok` false after a failure (left on the connection).
QString BuscaTituloPartida(sql::Conexion& con, int32_t partida, bool& ok);

// The budget item of a line's account: for a company whose name holds "Torvale", the first digit
// of account level k times 10 to the width of that level less one ("2110" of width 4 gives
// "2000"); for any other, the text of level k - 1. k is the account level that holds the item
// (NivelPartidaEnCuenta of EMP_PttosNivelPartidaenCuenta). Empty when there is no such level.
QString PartidaCuentaGastos(const QString& cuenta, bool torvale);

// The budget statement by the company's validation mode and the level boxes, on the accounting
// database: by account only [Presupuestos]; by account and cost centre, or with a cost-centre
// box filled, [Presupuestos Adicionales]; otherwise both, the first without cost centre, one
// line per account (and cost centre), ordered by account and cost centre.
CondicionSQL ConsultaPresupuestoGastos(const QStringList& nivelesCuenta, const QStringList& nivelesCCosto);

struct ReporteGastos {
    QStringList nivelesCuenta, nivelesCCosto;  // the texts of the level boxes
    QString nombreCuenta, nombreCCosto;        // as the form's labels show them
    DatosRepGastos datos;                      // the heading's data and the stored row's key
    QDate fechaImp;                            // the month printed in the heading
    bool torvale = false;                      // the company's name holds "Torvale"
    QString carpeta;                           // where the workbook is saved
    QDateTime ahora = QDateTime::currentDateTime();
    QString archivo;                           // the file written
};

enum class FinReporteGastos { Guardado, Falla };

// Stores the data, builds the workbook into `libro` and saves it. An empty execution date in
// `datos` becomes FechaVaciaGastos() there, as it is stored. A failed step has shown its
// message when this answers Falla; nothing is saved then. `alRenglon` runs after each line.
FinReporteGastos GeneraReporteGastos(sql::Conexion& con, const sql::ConexionRef& contable, ReporteGastos& reporte, LibroExcel& libro,
                                     const std::function<void()>& alRenglon = {});

}  // namespace provexa::obras
