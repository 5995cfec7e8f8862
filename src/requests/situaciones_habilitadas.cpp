/*
 * Turns the mode a request was opened in into six on/off flags indexed by situation number, so the
 * situation constants must stay below 6. The flags start false, and a mode or stored situation
 * that no branch names leaves them that way. The stored situation matters only to sub-direction,
 * the type and folio only to purchasing and contract.
 */
#include "requests/situaciones_habilitadas.h"

#include "requests/codigos_solicitud.h"

namespace provexa::solicitudes {

std::array<bool, 6> SituacionesHabilitadas(ModoSolicitud modo, int situacionGuardada, int tipoSolicitud,
                                           bool conFolio)
{
    std::array<bool, 6> r{};
    switch (modo) {
    case ModoSolicitud::Captura:
        break;
    case ModoSolicitud::Subdireccion:
        if (situacionGuardada == situacion::kEnValoracion)
            for (const int i : {situacion::kEnValoracion, situacion::kRechazada, situacion::kCancelada,
                                situacion::kAutorizadaSubdireccion})
                r[size_t(i)] = true;
        break;
    case ModoSolicitud::Direccion:
        for (const int i : {situacion::kEnValoracion, situacion::kAutorizadaDireccion, situacion::kCancelada})
            r[size_t(i)] = true;
        break;
    case ModoSolicitud::Compras:
    case ModoSolicitud::Contrato:
        r[situacion::kRechazada] = true;
        if (conFolio && EsContratoOAsignada(tipoSolicitud)) r[situacion::kCancelada] = true;
        break;
    }
    return r;
}

}  // namespace provexa::solicitudes
