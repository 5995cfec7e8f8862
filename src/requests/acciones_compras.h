#pragma once
// What the purchasing office does to a request from the request form besides saving it:
// concluding it without a purchase order and handing it to the direct purchase order.

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/sql/conexion.h"

namespace provexa::solicitudes {

// Marks the request concluded: 8888888 in its order folio when it was only for quotation, else
// 9999999 (paid through petty cash), only while it has no order folio. The rows marked (0 when
// it already had one), or -1 when the statement failed (errors on the connection).
int MarcaSolicitudConcluida(sql::Conexion& con, int32_t folio, bool soloCotizar);

// The values the direct purchase order form reads when the request form hands a request over.
struct EntregaOrdenCompra {
    bool gSMSAsignada = false;     // an assigned request (types 4 and 5)
    int32_t gSMSConsecutivoOC = 0;  // the request folio
};

// The hand-off, or nothing when the company requires a person attending the request and it has
// none (the caller then shows kSinPersonaAsignada).
std::optional<EntregaOrdenCompra> EntregaAOrden(int tipo, int32_t folio, const QString& recibio,
                                                const QString& nombreEmpresa);

namespace textos {
inline const QString kPreguntaConcluidaCotizar =
    QStringLiteral("Desea marcar como CONCLUIDA la solicitud porque es sólo COTIZAR ? ");
inline const QString kPreguntaConcluidaCajaChica =
    QStringLiteral("Desea marcar como CONCLUIDA la solicitud porque el pago se hizo por CAJA CHICA ? ");
inline const QString kTituloConcluida = QStringLiteral("MARCAR COMO CONCLUIDA");
inline const QString kNoSeConcluyo =
    QStringLiteral("La solicitud ya tiene ORDEN DE COMPRA o ya está CONCLUIDA, no se marcó como CONCLUIDA...");
inline const QString kSinPersonaAsignada =
    QStringLiteral("Esa solicitud NO tiene PERSONA ASIGNDA para que la atienda...");
inline const QString kTituloPersonaAsignada = QStringLiteral("PERSONA ASIGNADA");
}  // namespace textos

}  // namespace provexa::solicitudes
