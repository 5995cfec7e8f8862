#pragma once
// The invoice log: each supplier invoice as it arrives, one row per supplier and folio, with its
// administrative state (received, being signed, official, sent, cancelled) and the purchase
// order it belongs to, whose payment-request date the capture shows. Its printed list filters by
// reception and invoice dates, lists of suppliers and folios and the state, by supplier.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/condiciones.h"
#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::solicitudes_pago {

// The states, in the order of the lists: code and name.
const std::vector<std::pair<QString, QString>>& EstadosBitacora();
// The name of a state code ("" for none of them).
QString NombreEstadoBitacora(const QString& codigo);

struct FacturaBitacora {
    QDate fecha;  // received; kept as first stored
    int32_t proveedor = 0;
    QString folio;
    QDate fechaFac;
    Moneda total;
    QString observaciones;
    QString estatus = QStringLiteral("R");
    std::optional<int32_t> orden;  // none: stored as Null
};

// The logged invoice of the supplier and folio (trimmed); inner nothing when it is not logged,
// outer nothing after a failed read (reported).
std::optional<std::optional<FacturaBitacora>> BuscaFacturaBitacora(const ConexionRef& con, int32_t proveedor,
                                                                   const QString& folio);
// The supplier's name; "" when there is none or the read failed (reported).
QString NombreProveedorBitacora(const ConexionRef& con, int32_t proveedor);
// The date of the order's payment request; inner nothing without one.
std::optional<std::optional<QDate>> FechaSolicitudPagoBitacora(const ConexionRef& con, int32_t orden);

enum class OrdenBitacora { Aceptada, NoExiste, OtroProveedor, Falla };
// The order typed for the invoice of `proveedor`: it must exist and be of that supplier.
OrdenBitacora ValidaOrdenBitacora(const ConexionRef& con, int32_t orden, int32_t proveedor);

enum class FinBitacora {
    Guardada,
    SinProveedor,   // no supplier of the catalogue
    SinFactura,     // a blank folio
    OrdenNoExiste,
    OrdenOtroProveedor,
    YaRegistrada,   // a new invoice whose supplier and folio are logged (`registrada` its date)
    NoRegistrada,   // an update of an invoice no longer logged
    Falla           // the database failed (errors on the connection)
};
// Stores the invoice: a new one (`nueva`) only while its supplier and folio are free, else the
// loaded one's invoice date, total, remarks, state and order (the reception date stays).
FinBitacora GuardaFacturaBitacora(const ConexionRef& con, const FacturaBitacora& f, bool nueva, QDate* registrada = nullptr);
// The message of a refusal ("" for Guardada and Falla).
QString MensajeBitacora(FinBitacora fin, const QDate& registrada = {});

// The report's criteria as typed.
struct FiltroBitacora {
    QDate recepcion[2], factura[2];  // start and end; an invalid start leaves the range out
    QString proveedores, facturas;   // lists such as 1,3,5-9
    QString estado = QStringLiteral("T");  // "T" every state
    enum class Orden { Ninguno, Fecha, Factura } orden = Orden::Fecha;
};

// The range rule: in each range an empty start clears the end; then a start without an end
// (reception range first) and then a start after its end are refused.
enum class RangoBitacora { Correcto, FaltaFinRecepcion, FaltaFinFactura, InvertidoRecepcion, InvertidoFactura };
RangoBitacora RevisaRangosBitacora(FiltroBitacora& f);
QString MensajeRangoBitacora(RangoBitacora r);

// The statement of the report; the two lists come back normalised.
CondicionSQL ConsultaBitacora(const FiltroBitacora& f, QString* proveedores = nullptr, QString* facturas = nullptr);

enum class FinReporteBitacora { Impreso, SinDatos, Falla };
// Prints the report; nothing found: the notice and no document.
FinReporteBitacora ImprimeBitacora(const ConexionRef& con, const FiltroBitacora& f, const QString& titulo);

namespace textos {
inline const QString kCaptionBitacora = QStringLiteral("Bitácora de Facturas");
inline const QString kCaptionReporteBitacora = QStringLiteral("Reporte de Facturas");
inline const QString kNuevoBitacora = QStringLiteral("* * N U E V O * *");
inline const QString kFaltaProveedor = QStringLiteral("Debe indicar el Proveedor de la factura.");
inline const QString kFaltaFactura = QStringLiteral("Debe indicar la Factura.");
inline const QString kOrdenOtroProveedor = QStringLiteral("La oreden de compra no es del proveedor indicado.");
inline const QString kGuardada = QStringLiteral("Factura guarda con éxito.");
inline const QString kFaltaRango = QStringLiteral("Debe indicar el rango del reporte.");
inline const QString kRangoIncorrecto = QStringLiteral("Rango incorrecto.");
inline const QString kSinRegistros = QStringLiteral("Aviso: no se encontraron registros por mostrar.");
QString FacturaRegistrada(const QDate& fecha);  // "La Factura ya está registrada el dd/mm/yyyy."
QString CargarFacturaRegistrada(const QDate& fecha);
}  // namespace textos

}  // namespace provexa::solicitudes_pago
