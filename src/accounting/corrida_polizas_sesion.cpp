#include "accounting/corrida_polizas_sesion.h"

#include "accountinglink/enlace_contable.h"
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
    if (std::optional<ResultadoCorridaPolizas> rechazo =
            RevisaCorridaPolizas(ConexionesPoliza{gConexion, gConexionContable, {}}, clase, datos, dialogo))
        return std::move(*rechazo);
    AbreConexionContable();
    // The additions read the accounting database (account names, assigned budgets) between the
    // day's writes: their look-ups must not close the connection that holds the day's entry.
    const bool mantenia = gMantenerConexionContable;
    gMantenerConexionContable = true;
    // A company without accounting database is told so on the first day that needs it; a failed
    // opening has been told by AbreConexionContable.
    ConexionesPoliza conexiones{gConexion, gConexionContable,
                                gContabilidadDisponible ? MensajeSinBaseContable() : QString()};
    ResultadoCorridaPolizas r = CorrePolizasDiarias(conexiones, clase, datos, dialogo);
    gMantenerConexionContable = mantenia;
    CierraConexionContable();
    return r;
}

}  // namespace provexa
