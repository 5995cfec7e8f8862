/*
 * Checks and changes the company chooser's password against two sources: the workstation's file,
 * held in contenido_ from construction on, and the master hash, read from the settings each time
 * it is asked for. Acepta tries the file first and looks up the master only when the file does not
 * match. Each successful write is followed by a new read, so contenido_ follows what the file
 * holds.
 */
#include "shell/clave_caja.h"

#include "core/hash_clave.h"
#include "platform/log.h"
#include "platform/programa/carpeta.h"

namespace provexa {

// archivo_ is declared before contenido_, so it is ready when the file is read; the parameter has
// already been moved from and must not be used here.
ClaveCaja::ClaveCaja(QString archivo) : archivo_(std::move(archivo)), contenido_(LeeArchivoPSW(archivo_)) {}

QString ClaveCaja::ArchivoClaveCaja() { return CarpetaPrograma() + QStringLiteral("AutUsuarioCaja.PSW"); }

QString ClaveCaja::HashMaestra()
{
    // Its password is public: an installation that never changed it has no master.
    static const QString enviada = QStringLiteral(
        "$argon2id$v=19$m=65536,t=2,p=1$HB+OOGqCu0kLT3nR1BnJlQ$nqwOVm9j3fU25X50Fd1xZB4FUCVS1zBetC2FzF2L5ms");
    const QString hash = ValorConfiguracion(QStringLiteral("Empresas/ClaveMaestra")).toString().trimmed();
    return EsHashClave(hash) && hash != enviada ? hash : QString();
}

bool ClaveCaja::HayClave() const { return !contenido_.vacio || !HashMaestra().isEmpty(); }

bool ClaveCaja::Acepta(const QString& tecleado)
{
    const bool delArchivo = ComparaClavePSW(contenido_, tecleado.trimmed());
    const QString maestraGuardada = delArchivo ? QString() : HashMaestra();
    const bool maestra = !maestraGuardada.isEmpty() && VerificaHashClave(maestraGuardada, tecleado.trimmed().toUpper());
    if (!delArchivo && !maestra) return false;
    // This runs after the master opened it too, so what is written is the file's own earlier
    // password, never the typed text. A failed write is only logged: the entry stays accepted.
    if (!contenido_.vacio && !contenido_.esHash) {
        // An older file: its password is kept, now as a hash.
        if (GrabaClavePSW(archivo_, contenido_.claveAnterior))
            contenido_ = LeeArchivoPSW(archivo_);
        else
            EscribeLog(QStringLiteral("No se pudo actualizar el archivo de contraseña %1").arg(archivo_));
    }
    return true;
}

bool ClaveCaja::Cambia(const QString& nueva)
{
    if (nueva.trimmed().isEmpty() || !GrabaClavePSW(archivo_, nueva.trimmed())) return false;
    contenido_ = LeeArchivoPSW(archivo_);
    return true;
}

}  // namespace provexa
