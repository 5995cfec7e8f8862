/*
 * Moves the receipt window between its capture modes by working on a copy of the state. F9 and F8
 * record which password is pending, and the accept event reads that record to choose the mode to
 * verify and activate. F7 skips the password when the event says it was authorised. The password
 * check comes in as an argument; VerificaClaveModoConfigurada can serve as one, backed by the
 * company's passwords, once a connection and a user are bound to it.
 */
#include "treasury/recibos/modos_captura.h"

#include "core/claves_empresa.h"
#include "core/sesion.h"
#include "platform/log.h"

namespace provexa::recibos {

namespace {

// The mode that the window shows from now on; the password box closes.
void ActivaModoCaptura(EstadoModos& e, ClaveModo modo)
{
    // The three flags come from one value, so setting one clears the other two, and the labels
    // follow them.
    e.modoAnterior = modo == ClaveModo::Anterior;
    e.modoSaldosIniciales = modo == ClaveModo::SaldosIniciales;
    e.modoNoValidar = modo == ClaveModo::NoValidar;
    e.lblAnterior = e.modoAnterior;
    e.lblSaldos = e.modoSaldosIniciales;
    e.lblSinPresupuesto = e.modoNoValidar;
    // Only a prior-period receipt is captured with its exercised data.
    e.ejercerHabilitado = e.modoAnterior;
}

}  // namespace

ResultadoModos ModosCaptura(const EstadoModos& estado, const EventoModos& evento, const VerificaClaveModo& verifica)
{
    ResultadoModos r;
    r.estado = estado;
    EstadoModos& e = r.estado;
    switch (evento.tipo) {
    case TipoEventoModos::F9:
    case TipoEventoModos::F8:
        // ANTERIOR or SALDOS INICIALES, if active, stays active while the new password is pending.
        e.pideAnterior = evento.tipo == TipoEventoModos::F9;
        e.pideSaldosIniciales = evento.tipo == TipoEventoModos::F8;
        // The NO VALIDAR label stays until a password is accepted.
        e.modoNoValidar = false;
        e.contrasenaVisible = true;
        r.limpiaContrasena = true;
        r.foco = FocoModos::Contrasena;
        break;
    case TipoEventoModos::F7:
        // Cleared before the authorisation test, so a refused F7 also drops a pending F9 or F8.
        e.pideAnterior = e.pideSaldosIniciales = false;
        if (!evento.autorizado) break;
        // The password box, when open, stays open.
        ActivaModoCaptura(e, ClaveModo::NoValidar);
        r.foco = FocoModos::Referencia;
        break;
    case TipoEventoModos::AceptaContrasena: {
        std::optional<ClaveModo> modo;
        if (e.pideAnterior) modo = ClaveModo::Anterior;
        else if (e.pideSaldosIniciales) modo = ClaveModo::SaldosIniciales;
        else if (e.modoNoValidar) modo = ClaveModo::NoValidar;
        // Nothing pending and NO VALIDAR off: the state stays as it was and no check is called.
        if (!modo) break;
        // An empty check counts as a refusal. The pending flags stay set, so the next attempt
        // verifies the same mode.
        if (!verifica || !verifica(*modo, evento.contrasena)) {
            r.mensaje = textos::kContrasenaIncorrecta;
            r.foco = FocoModos::Contrasena;
            break;
        }
        ActivaModoCaptura(e, *modo);
        e.contrasenaVisible = false;
        r.foco = FocoModos::Referencia;
        if (*modo == ClaveModo::SaldosIniciales) r.beneficiario = textos::kSaldoInicial;
        break;
    }
    }
    return r;
}

QString ClaveConfiguracionModo(ClaveModo modo)
{
    switch (modo) {
    case ClaveModo::Anterior: return QStringLiteral("Recibos/ClaveAnterior");
    case ClaveModo::SaldosIniciales: return QStringLiteral("Recibos/ClaveSaldosIniciales");
    case ClaveModo::NoValidar: return QStringLiteral("Recibos/ClaveNoValidar");
    }
    return {};
}

bool VerificaClaveModoConfigurada(sql::Conexion& con, ClaveModo modo, const QString& contrasena, long usuario)
{
    const bool ok = VerificaClaveEmpresa(con, ClaveConfiguracionModo(modo), contrasena);
    if (!ok) {
        EscribeLog(QStringLiteral("Contraseña de modo de captura rechazada (%1)").arg(ClaveConfiguracionModo(modo)));
        AnotaRechazoClave(con, ClaveConfiguracionModo(modo), usuario);
    }
    return ok;
}

}  // namespace provexa::recibos
