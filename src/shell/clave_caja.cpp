#include "shell/clave_caja.h"

#include "core/hash_clave.h"
#include "platform/log.h"
#include "platform/programa/carpeta.h"

namespace provexa {

ClaveCaja::ClaveCaja(QString archivo) : archivo_(std::move(archivo)), contenido_(LeeArchivoPSW(archivo_)) {}

QString ClaveCaja::ArchivoClaveCaja() { return CarpetaPrograma() + QStringLiteral("AutUsuarioCaja.PSW"); }

bool ClaveCaja::Acepta(const QString& tecleado)
{
    const bool delArchivo = ComparaClavePSW(contenido_, tecleado.trimmed());
    const bool maestra =
        !delArchivo &&
        VerificaHashClave(ValorConfiguracion(QStringLiteral("Empresas/ClaveMaestra")).toString(), tecleado.trimmed().toUpper());
    if (!delArchivo && !maestra) return false;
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
    if (!GrabaClavePSW(archivo_, nueva.trimmed())) return false;
    contenido_ = LeeArchivoPSW(archivo_);
    return true;
}

}  // namespace provexa
