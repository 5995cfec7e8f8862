#pragma once
// The generate button's work: the requirements text printed under "ESPECIFICACIONES:", the
// quotations stored in one transaction, then, only for what was stored, one print job with a
// page per quotation. The workbooks are written afterwards from the same documents.

#include <QDateTime>
#include <optional>

#include "platform/printing/impresora.h"
#include "purchasing/carga_cotizacion.h"
#include "purchasing/documento_cotizacion.h"
#include "purchasing/generacion_cotizacion.h"
#include "purchasing/impresion_cotizacion.h"

namespace provexa::compras {

// The text printed under "ESPECIFICACIONES:": the request's observations for the client whose
// company name holds kEmpresaNelvaro, else asked in an input box (cancelled: empty).
QString TextoEspecificacion(const SolicitudACotizar& s, bool nelvaro);

struct PedidoEmision {
    std::vector<int32_t> proveedores;     // the supplier fields that hold a key, in order
    std::vector<LineaCotizacion> lineas;  // the window's lines
    QString especificacion;
    EmpresaCotizacion empresa;
    bool conPartida = false;
    QDateTime ahora;
};

struct EmisionCotizacion {
    ResultadoGeneracion generacion;
    // The stored quotations as printed (the workbooks read them); empty when nothing was stored.
    std::optional<DocumentosCotizacion> documentos;
};

// Stores and prints. A failed save has been reported by the error handler and prints nothing.
EmisionCotizacion EmiteSolicitudesCotizacion(const sql::ConexionRef& con, const SolicitudACotizar& s,
                                             const PedidoEmision& pedido, impresion::Impresora& imp);

namespace textos::cotizacion {
inline const QString kPideTexto = QStringLiteral("Texto : ");
inline const QString kTituloPideTexto = QStringLiteral("Especificaciones a imprimirse en la cotización");
inline const QString kSolicitudBorrada =
    QStringLiteral("La SOLICITUD DE MATERIALES Y SERVICIOS ya no existe, no se generaron las cotizaciones.");
// A supplier or a product deleted after the request was loaded.
inline const QString kReferenciaRota = QStringLiteral(
    "Un proveedor o un producto ya no existe en su catálogo, no se generaron las cotizaciones. Verifique...");
}  // namespace textos::cotizacion

}  // namespace provexa::compras
