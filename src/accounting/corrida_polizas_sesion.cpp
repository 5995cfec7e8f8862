#include "accounting/corrida_polizas_sesion.h"

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "platform/dialogs/dialogos.h"

namespace provexa {

DialogoCorrida DialogoCorridaConMensajes()
{
    DialogoCorrida d;
    d.avisa = [](const MensajeCorrida& m) { Mensaje(m.texto, m.icono, m.titulo); };
    d.pregunta = [](const QString& texto, const QString& titulo) {
        return Pregunta(texto, titulo, Botones::SiNo, Icono::Pregunta, 1) == Respuesta::Si;
    };
    return d;
}

ResultadoCorridaPolizas CorrePolizasDiariasDeSesion(const ClasePoliza& clase, const DatosCorridaPolizas& datos,
                                                    const DialogoCorrida& dialogo)
{
    ContextoSesion contexto;
    if (std::optional<ResultadoCorridaPolizas> rechazo = RevisaCorridaPolizas(contexto, clase, datos, dialogo))
        return std::move(*rechazo);
    // The additions read the accounting database (account names, assigned budgets) between the
    // day's writes: the connection that holds the day's entry is the run's until it ends.
    contexto.AbreContable();
    return CorrePolizasDiarias(contexto, clase, datos, dialogo);
}

}  // namespace provexa
