#pragma once
// A contract or assigned request loaded for its direct purchase order: the supplier and the
// prices come from the request itself. The lines with a price, their tax rates, the budget
// account text the order prints, the assignment's payment terms and, when the request already
// has an order, that order's type, date, delivery and additional data.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "purchasing/orden_compra.h"

namespace provexa::compras::orden {

struct SolicitudOrdenCargada {
    // `llave` is (request, 0, 0); `proveedor.clave` the request's supplier; `tipoOrden`
    // "Trabajo" unless an existing order says otherwise.
    OrdenCompraCargada orden;
    int32_t consecutivoCompras = 0;     // the request's purchasing number
    std::optional<int64_t> version;     // the request header's row version as loaded
    QString cuentaPresupuestal;         // printed with the order's account code
    // The assignment's payment terms; none for a request without assignment.
    std::optional<QString> textoAsignacion;
    QString motivoAsignacion;
};

// "CONTADO ", "CREDITO " and the days, "ANT. " with the percentage and " %", or "ANT.  $" and
// the advance.
QString TextoCuadroAsignacion(int formaPago, int32_t diasCredito, Moneda porcAnticipo, Moneda importeAnticipo);

// The tax rate of a line in percent: the quoted tax over the amount, the ratio rounded to
// hundredths first; none when there is no tax or no amount (the product's rate applies).
std::optional<double> TasaDeImpuestoSolicitud(Moneda impuesto, Moneda importe);

// The budget account text of a line's account: its segments above the budget-item level, each
// after one blank, then " - " and the cost centre unless only the account is checked.
QString CuentaPresupuestalDeLinea(const QString& cuenta, const QString& centroCosto);

// Whether the direct order may be printed: no line whose total is below 0.001, unless the
// company is the one that prints such orders too.
bool ImpresionPermitidaDirecta(const std::vector<RenglonOrden>& renglones, const QString& nombreEmpresa);

// Loads request `solicitud`, its cost-centre name read on `contable` when `cfg` links the
// accounting. NoExiste when it has no line; Falla after a failure, reported by the
// database-error handler.
ResultadoCarga CargaSolicitudOrden(const sql::ConexionRef& con, const sql::ConexionRef& contable, int32_t solicitud, const ConfiguracionOrden& cfg,
                                   const QDate& hoy, SolicitudOrdenCargada& cargada);

namespace textos {
inline const QString kTituloOrdenDirecta = QStringLiteral("Orden de COMPRA DIRECTA");
inline const QString kNoExisteSolicitudOrden =
    QStringLiteral("No existe la SOLICITUD DE MATERIALES Y SERVICIOS, Verifique...");
inline const QString kMarcaLarga = QStringLiteral("La MARCA no debe de excederse de 10 caracteres, verifique...");
inline const QString kTiempoLargo =
    QStringLiteral("El TIEMPO DE ENTREGA no debe de excederse de 999 días, verifique...");
}  // namespace textos

}  // namespace provexa::compras::orden
