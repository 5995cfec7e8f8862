/*
 * Asks for the supervisor's consent through two callbacks held in one function-local object, and
 * builds the documents' date rule on top of them. Neither callback returns its answer: the
 * password one leaves it in a global flag, the date one in the session's date, and the functions
 * here read those afterwards. Without installed callbacks, consent is refused and the date stays
 * as it is.
 */
#include "core/clave_supervisor.h"

#include "core/sesion.h"
#include "platform/dialogs/dialogos.h"

namespace provexa {

bool gClaveSupervisorOK = false;

namespace {

struct DialogosSupervisor {
    std::function<void()> pideClave;
    std::function<void()> cambiaFecha;
};

DialogosSupervisor& Instalados()
{
    static DialogosSupervisor d;
    return d;
}

}  // namespace

void InstalaDialogosSupervisor(std::function<void()> pideClave, std::function<void()> cambiaFecha)
{
    Instalados() = {std::move(pideClave), std::move(cambiaFecha)};
}

bool PideClaveSupervisor()
{
    // A consent given before (or left by a dialog that failed half-way) never counts here.
    gClaveSupervisorOK = false;
    if (Instalados().pideClave) Instalados().pideClave();
    const bool aceptada = gClaveSupervisorOK;
    gClaveSupervisorOK = false;
    if (!aceptada) Mensaje(textos::kClaveSupervisorIncorrecta, Icono::Informacion);
    return aceptada;
}

QDate PideCambioFechaProceso()
{
    if (Instalados().cambiaFecha) Instalados().cambiaFecha();
    // The dialog moves the session's own date.
    return gFechaProceso;
}

QDate AplicaFechaMinimaProceso(const QDate& fecha, const QDate& fechaProceso, bool procesado, const QDate& hoy,
                               const QString& pregunta)
{
    if (!procesado && fechaProceso.isValid() && fecha.isValid() && fechaProceso > fecha) {
        // The date dialog opens only after a Yes, and the comparison uses the date it leaves. With
        // a process date of the 10th and a document of the 5th, moving the process date to the 5th
        // keeps the document's date; leaving it at the 10th gives `hoy`.
        if (Pregunta(pregunta, {}, Botones::SiNoCancelar, Icono::Pregunta) == Respuesta::Si &&
            !(PideCambioFechaProceso() > fecha))
            return fecha;
        return hoy;
    }
    if (fecha.isValid() && fecha > hoy) return hoy;
    return fecha;
}

QDate AplicaFechaMinimaProceso(const QDate& fecha, bool procesado, const QDate& hoy, const QString& pregunta)
{
    return AplicaFechaMinimaProceso(fecha, gFechaProceso, procesado, hoy, pregunta);
}

}  // namespace provexa
