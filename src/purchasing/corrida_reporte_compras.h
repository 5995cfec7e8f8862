#pragma once
// The run every purchasing report of the criteria windows shares, once the window has read its
// fields: the filter (request types, the period, non-cancelled orders with a folio, the
// report's own keys) as one condition with bound values, the statement with its nothing-found
// message and the window's message mark, the opening of the printout (title with the period
// typed, date and time, the report's head lines, column heading and rule as running heads),
// the amounts per account under an order line, and the end of the job. However the run ends
// (printed, nothing found, a failed statement) the shared recordset is released and no job is
// left open: a job not ended is abandoned.

#include <QString>
#include <QStringList>
#include <array>

#include "core/condiciones.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "purchasing/cifras_reporte_compras.h"
#include "purchasing/filtros_reportes_compras.h"

namespace provexa::compras {

// What a purchasing report window's fields hold when Imprimir is pressed.
struct CriteriosReporteCompras {
    std::array<bool, 6> tipos{};  // request-type boxes 1 to 5 (none: no type condition)
    RangoFechasReporte fechas;
    bool imprimeCuentas = false;  // "Imprimir importes por cuenta"
    bool saltoHoja = false;       // the page-break box
    int almacen = 0;              // 0: every warehouse
    int direccion = 0;            // 0: every direction (required by the department report)
    bool conDireccion = false;    // a direction key was typed
    QString nombreDireccion;      // the direction's name as the window shows it
    int deptoInicial = 1, deptoFinal = 999999;
    bool sinDetalle = false;      // orders by department without products
    QString productoDesde, productoHasta;  // the product range as typed (empty: no bound)
    QStringList nivelesCCosto;    // the cost-centre level boxes, as typed (lists and ranges)
    // The received-requests listing.
    bool tramites = true;         // "Solo con tramites": Si, one line per request; No, every line
    int ordenadoPor = -1;         // the order option 0 to 5; -1 none chosen
    QString listaProductos;       // product codes in the list syntax (empty: all)
    QStringList nivelesCuenta;    // the account level boxes, as typed
    int departamento = 0;         // the department of the listing without the link (0: all)
    bool* marcaMensaje = nullptr; // the window's message mark, set before each message
};

enum class FinReporteCompras { Impreso, SinDatos, Rehusado, Falla };

// The filter of an order report on COM_OrdenCOMPRA aliased `C`: the checked request types on
// C.SMSC_Tipo1SolMA, the period on C.ORDC_FechaELAB (dates before 2000 as no limit) and, with
// `sinCanceladas`, orders neither cancelled (a Null status is an issued order) nor of folio 0.
// The same rows whether it follows WHERE or extends the last join's ON.
CondicionSQL FiltroReporteCompras(const CriteriosReporteCompras& c, bool sinCanceladas);

// The sum of the line totals of every non-cancelled order with a folio in the period, whatever
// its type and direction: a scalar subquery named TOTALGRAL, with its values.
CondicionSQL TotalGeneralPeriodo(const RangoFechasReporte& fechas);

// amount / total × 100 as the share columns print it; 0 when the total is 0.
double ParteDelTotal(Moneda importe, Moneda total);

class CorridaReporteCompras {
public:
    CorridaReporteCompras(const ConexionRef& con, const CriteriosReporteCompras& criterios);
    ~CorridaReporteCompras();
    CorridaReporteCompras(const CorridaReporteCompras&) = delete;
    CorridaReporteCompras& operator=(const CorridaReporteCompras&) = delete;

    // Runs the statement. No row: the message (`sinDatos`, error icon, "ERROR") after the
    // window's mark is set; a failed statement has been reported by the database-error handler.
    // Either way the answer is false and Fin() says why.
    bool Consulta(const CondicionSQL& sentencia, const QString& sinDatos = textos::kSinOrdenes);
    sql::Recordset& Filas() { return *filas_; }

    // Opens the printout: `titulo` (ending in " del ") and the period typed, the date and time
    // lines, then `encabezados` in order (blank lines, the report's own lines, the column
    // heading and its rule).
    void Inicia(const QString& titulo, const QStringList& encabezados);
    // Under an order line: the order's amounts per account when the window asks for them.
    void ImportesPorCuenta(long folio) const;
    // The figures of the run that are sums: printed blank when they do not fit.
    CifrasReporteCompras& Cifras() { return cifras_; }
    // Ends the job and delivers the document; then tells once when a sum was left blank.
    FinReporteCompras Termina();

    FinReporteCompras Fin() const { return fin_; }
    const CriteriosReporteCompras& Criterios() const { return criterios_; }

private:
    ConexionRef con_;
    const CriteriosReporteCompras& criterios_;
    RecordsetRef filas_;
    CifrasReporteCompras cifras_;
    QString titulo_;
    FinReporteCompras fin_ = FinReporteCompras::Falla;
};

}  // namespace provexa::compras
