#pragma once
// Finding a supplier's quotation to capture: the checks of its three key fields (purchasing
// number, group, number) as they are typed, and the quotation the record buttons move to.

#include <QString>
#include <optional>

#include "platform/sql/conexion.h"
#include "purchasing/terminos_pago.h"

namespace provexa::compras {

struct RevisionLlave {
    enum class Estado {
        Aceptada,
        Silenciosa,  // a number below 1 in the purchasing number: refused without a message
        Rechazada,   // `mensaje`; the field keeps the focus
        Cancelada,   // the request is cancelled: `mensaje`, the three key fields are emptied
        Falla        // the database failed (errors on the connection)
    } estado = Estado::Falla;
    QString mensaje;
    int32_t solicitud = 0;  // the purchasing number's request (SMSC_Consecutivo)
    QString recibio;        // who received that request, for the printout
};

RevisionLlave RevisaConsecutivo(sql::Conexion& con, int32_t consecCOM);
RevisionLlave RevisaGrupo(sql::Conexion& con, int32_t consecCOM, int32_t grupo);
RevisionLlave RevisaNumero(sql::Conexion& con, const LlaveCotizacion& llave);

// The quotation shown by first, previous, next and last: the lowest group and number of the
// first, previous, next or last purchasing number. Nothing when there is none that way (`ok`
// false after a failure, errors on the connection).
enum class Desplazamiento { Inicio, Anterior, Siguiente, Fin };
std::optional<LlaveCotizacion> CotizacionVecina(sql::Conexion& con, Desplazamiento d, int32_t consecActual, bool& ok);

namespace textos::llave {
inline const QString kNoExisteConsecutivo =
    QStringLiteral("NO EXISTE ese consecutivo de compras asignado a la solicitud de cotización...");
inline const QString kFaltaConsecutivo =
    QStringLiteral("Debe de especificar el número CONSECUTIVO ASIGNADO POR COMPRAS...");
inline const QString kFaltaGrupo = QStringLiteral("Debe de especificar el GRUPO de la solicitud de cotización...");
inline const QString kNoExisteGrupo = QStringLiteral("NO EXISTE ese grupo de cotización para el consecutivo...");
inline const QString kFaltaNumero = QStringLiteral("Debe de especificar el NUMERO de la solicitud de cotización...");
inline const QString kNoExisteNumero = QStringLiteral("NO EXISTE ese número de cotización para el grupo...");
inline const QString kNoExisteSolicitud = QStringLiteral("NO EXISTE esa Solicitud de materiales y servicios...");
inline const QString kSolicitudCancelada = QStringLiteral("La Solicitud de materiales y servicios esta cancelada...");
}  // namespace textos::llave

}  // namespace provexa::compras
