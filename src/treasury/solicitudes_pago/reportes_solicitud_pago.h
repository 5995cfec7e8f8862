#pragma once
// The two lists of direct-delivery orders and their payment requests: the orders marked in a
// period of mark dates, and the released, live orders delivered directly that have no mark yet,
// made in a period. An order's amount is its lines' stored amounts plus stored taxes, every line
// counted. Both print with the institution, the title and the period as typed, the date and
// time lines, and the bold "TOTAL GENERAL"; the first adds the number of orders printed.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/condiciones.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "purchasing/cabeza_reportes_ordenes.h"

namespace provexa::solicitudes_pago {

// One order of either list.
struct FilaOCDirecta {
    int32_t folio = 0;
    QDate fechaElab;
    QDate fecha;      // the mark's date, or the release date
    QString factura;  // the mark's invoice number (first list)
    QString proveedor;
    // Nothing when the order's lines sum past the money type: shown and printed blank.
    std::optional<Moneda> importe;
};

// The statements, with their periods: a start before 1900 (or none) is 01/01/1900, such an end
// today; the end day counts whole.
CondicionSQL ConsultaOCDirectasConSolicitud(const QDate& inicial, const QDate& final_);
CondicionSQL ConsultaOCDirectasSinSolicitud(const QDate& inicial, const QDate& final_, int32_t almacenEntregaDirecta);

// The rows of a statement; false after a failure (reported by the database-error handler).
bool LeeOCDirectas(const ConexionRef& con, const CondicionSQL& consulta, std::vector<FilaOCDirecta>& filas);

// Prints the marked orders given (all, or those ticked in the selection), with the period typed.
compras::FinReporteOrdenes ImprimeOCDirectasConSolicitud(const std::vector<FilaOCDirecta>& filas, const QDate& inicial,
                                                         const QDate& final_);
// Prints the released orders without a mark of the period.
compras::FinReporteOrdenes ImprimeOCDirectasSinSolicitud(const std::vector<FilaOCDirecta>& filas, const QDate& inicial,
                                                         const QDate& final_);

namespace textos {
inline const QString kCaptionConSolicitud = QStringLiteral("OC Directas con Solicitud de pago");
inline const QString kCaptionSinSolicitud = QStringLiteral("OC Directas Liberadas SIN Solicitud de pago");
inline const QString kTituloConSolicitud = QStringLiteral("ORDENES DE COMPRA DIRECTA CON SOLICITUD DE PAGO ");
inline const QString kTituloSinSolicitud = QStringLiteral("ORDENES DE COMPRA DIRECTA LIBERADAS SIN SOLICITUD DE PAGO ");
inline const QString kNoOrdenes = QStringLiteral("No. Ordenes: ");
}  // namespace textos

}  // namespace provexa::solicitudes_pago
