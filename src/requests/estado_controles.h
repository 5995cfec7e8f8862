#pragma once
// The enabled, shown and painted state of the request form's controls, as the rules leave it;
// the form applies it to its widgets. Option arrays are indexed by the stored code (entry 0
// unused).

#include <array>
#include <cstdint>

#include "requests/codigos_solicitud.h"

namespace provexa::solicitudes {

// The record toolbar's properties.
struct BarraSMS {
    bool upALTA = false, upBAJA = false, upCAMBIO = false, upINICIO = false, upANTERIOR = false,
         upSIGUIENTE = false, upFIN = false, upBUSCAR = false, upOTRO = false, upGUARDAR = false, upCERRAR = true;
    bool viCANCELAR = false;
    int btnDEFAULT = 0;  // 0: leave as it is; 9 Otro
    bool operator==(const BarraSMS&) const = default;
};

struct EstadoControles {
    bool mensajeALTA = false;

    std::array<bool, 6> tipoHabilitado{false, true, true, true, false, false};
    std::array<bool, 6> tipoVisible{false, true, true, true, true, true};
    std::array<bool, 4> claseHabilitada{false, true, true, true};
    std::array<bool, 4> claseVisible{false, false, true, true};
    std::array<bool, 6> situacionHabilitada{};
    std::array<uint32_t, 6> colorTipo{};
    std::array<uint32_t, 4> colorClase{};
    std::array<uint32_t, 6> colorSituacion{};

    bool rejillaHabilitada = false;
    bool folioHabilitado = true;
    // The look-up emptied the folio field; the request stays shown (and reprints) until the
    // next look-up or clearing.
    bool folioVacio = false;
    bool encabezadoHabilitado = false;  // direction, sub-direction and department
    bool datosHabilitados = false;      // elaboration date, "Entregar en", observations
    bool entregarBloqueado = false;     // a generated request's delivery field
    bool proveedorHabilitado = false;
    bool cuentaHabilitada = false;      // major account and cost centre

    bool btnIMPRIMIR = false, btnOrdenCOMPRA = false, btnCONCLUIDA = false, btnCUADRO = false;
    bool enviarVisible = false, enviarHabilitado = false;

    bool observacionesEditables = false;  // the director's observations
    bool btnObservacionesVisible = false;
    bool fraObservacionesVisible = false;

    bool soloLectura = false;  // the read-only view
    int filaResaltada = 0;     // grid row painted blue and scrolled to the top; 0 none

    BarraSMS barra;

    EstadoControles()
    {
        colorTipo.fill(kColorOpcionNormal);
        colorClase.fill(kColorOpcionNormal);
        colorSituacion.fill(kColorOpcionNormal);
    }
};

}  // namespace provexa::solicitudes
