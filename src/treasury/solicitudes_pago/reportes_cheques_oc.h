#pragma once
// The two reports that follow cheque requests and cheques per purchase order over the cheque
// tracking tables (filled outside the system and read as found): the cheque requests with
// their invoices and cheques, and the stages each order went through with their estimated and
// real dates and the lag between them. Both print landscape with the options typed, the rows,
// the totals and the number of rows. Tracking conventions: a date of 01/01/1900 or none is no
// date; an invoice or cheque number of -1 or none is none; an amount of -1 or none is 0; stage
// 5 is the cheque stage.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <cstdint>
#include <vector>

#include "core/condiciones.h"
#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::solicitudes_pago {

constexpr int kEtapaCheque = 5;

// What the report windows hold; a key or number of 0 does not filter.
struct CriteriosChequesOC {
    QDate inicial;  // none: no date filter
    QDate final_;   // none: today
    int32_t proveedor = 0;
    int32_t orden = 0;
    int32_t factura = 0;
    // The request report.
    int32_t direccion = 0;
    int32_t subdireccion = 0;
    int32_t departamento = 0;
    // The stage report: one stage (and one of its states, 0 for all) instead of all stages.
    bool unaEtapa = false;
    int32_t etapa = 0;
    int32_t estado = 0;
    QString descripcionEtapa;
};

// "Del <start> al <end>" (dates as DD/MMM/YYYY) or "Mostrar todas las fechas", then the
// filters in force with their values.
QString OpcionesSolCheques(const CriteriosChequesOC& c, const QDate& hoy = QDate::currentDate());
QString OpcionesEtapasCheque(const CriteriosChequesOC& c, const QDate& hoy = QDate::currentDate());

// The statements, every value bound.
CondicionSQL ConsultaSolCheques(const CriteriosChequesOC& c, const QDate& hoy = QDate::currentDate());
CondicionSQL ConsultaEtapasCheque(const CriteriosChequesOC& c, const QDate& hoy = QDate::currentDate());

// A date as the reports print it ("15/ABR/2026"); empty for no date.
QString FechaChequesOC(const QDate& fecha);
// The supplier as printed: key of five digits, a blank, and the name (cut to 35 and "...").
QString ProveedorChequesOC(int32_t clave, const QString& nombre);
// The lag of a stage entry in days: the real date (the estimated one when there is none) less
// the estimated date; 0 without an estimated date.
int DesfaseChequesOC(const QDate& estimada, const QDate& real);

// The choices of the stage report's lists, "<id>_<description>": the stages by id, and "0_TODAS"
// then the states of a stage. Nothing after a reported failure.
std::optional<QStringList> EleccionesEtapas(const ConexionRef& con);
std::optional<QStringList> EleccionesEstados(const ConexionRef& con, int32_t etapa);
// The id of a choice (the number before its "_") and its description (the text after it).
int32_t IdEleccion(const QString& eleccion);
QString DescripcionEleccion(const QString& eleccion);

enum class FinReporteChequesOC { Impreso, SinDatos, Falla };

// Reads and prints on the report printer. No row: nothing printed (the window gives the
// notice); a failed statement goes through the database-error handler.
FinReporteChequesOC ImprimeSolCheques(const ConexionRef& con, const CriteriosChequesOC& c,
                                      const QDate& hoy = QDate::currentDate());
FinReporteChequesOC ImprimeEtapasCheque(const ConexionRef& con, const CriteriosChequesOC& c,
                                        const QDate& hoy = QDate::currentDate());

namespace textos_cheques_oc {
inline const QString kTituloVentanaSolicitudes = QStringLiteral("Solicitudes de Cheques Por OC");
inline const QString kTituloVentanaEtapas = QStringLiteral("Estadísticas de Cheques por OC");
inline const QString kSinRegistros = QStringLiteral("Aviso: No existen registros con los criterios seleccionados");
inline const QString kTituloAviso = QStringLiteral("Reporte Estadístico");
inline const QString kTodasLasFechas = QStringLiteral("Mostrar todas las fechas");
inline const QString kTodosProveedores = QStringLiteral("- TODOS LOS PROVEEDORES -");
inline const QString kTodosLosEstados = QStringLiteral("0_TODAS");
}  // namespace textos_cheques_oc

}  // namespace provexa::solicitudes_pago
