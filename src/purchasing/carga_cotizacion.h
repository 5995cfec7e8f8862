#pragma once
// Loading a material and service request to send it to quotation: the request must exist, carry
// its purchasing number, be ordinary or urgent (contract and assigned requests go straight to
// their order) and be authorised by the direction. Proposes the next quotation group of its
// purchasing number and reads its lines.

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/dialogs/dialogos.h"
#include "platform/sql/conexion.h"
#include "purchasing/lineas_cotizacion.h"

namespace provexa::compras {

struct SolicitudACotizar {
    int32_t folio = 0;
    int32_t consecCOM = 0;  // purchasing number
    int tipo = 0;           // 1 ordinary, 2 urgent
    QString recibio;        // the person attending the request
    QString observaciones;
    int32_t grupoPropuesto = 1;
    std::vector<LineaCotizacion> lineas;

    bool Urgente() const { return tipo == 2; }
};

struct AvisoCarga {
    QString texto;
    QString titulo;
    Icono icono = Icono::Informacion;
};

struct CargaCotizacion {
    enum class Estado { Cargada, Rechazada, ErrorBD } estado = Estado::ErrorBD;
    // The request was found (the window enables "Es Contrato" and shows the purchasing number).
    bool encontrada = false;
    int32_t consecCOM = 0;
    int32_t direccion = 0;  // the request's direction (the hand-over to the request form)
    AvisoCarga aviso;  // Rechazada
    SolicitudACotizar solicitud;  // Cargada
};

// Reads request `folio` with its lines. Failed reads have gone to ManejaErrorBD (ErrorBD).
CargaCotizacion CargaSolicitudACotizar(const sql::ConexionRef& con, int32_t folio);

// The next group of a purchasing number: the highest stored plus 1, or 1. Nothing after a
// failed read (reported).
std::optional<int32_t> GrupoSiguiente(const sql::ConexionRef& con, int32_t consecCOM);

namespace textos::cotizacion {
inline const QString kNoExisteSolicitud = QStringLiteral("No existe la SOLICITUD DE MATERIALES Y SERVICIOS, Verifique...");
inline const QString kSinConsecutivoCompras = QStringLiteral(
    "Esa SOLICITUD DE MATERIALES Y SERVICIOS no tiene asignado CONSECUTIVO DE COMPRAS, Verifique...");
inline const QString kEstaComo = QStringLiteral("Esa SOLICITUD DE MATERIALES Y SERVICIOS está como ");
inline const QString kOrdenDirecta = QStringLiteral(", debe de generar la ORDEN DE COMPRA directamente.");
inline const QString kDebeAutorizada = QStringLiteral(", debe de estar señalada como AUTORIZADA...");
}  // namespace textos::cotizacion

}  // namespace provexa::compras
