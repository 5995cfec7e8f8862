#include "requests/claves_autorizacion.h"

#include "core/hash_clave.h"
#include "platform/log.h"
#include "platform/programa/carpeta.h"

namespace provexa::solicitudes {

namespace {

QString ClaveConfiguracion(ClaveDialogo d)
{
    switch (d) {
    case ClaveDialogo::Subdireccion: return QStringLiteral("Autorizacion/PrefijoSubdireccion");
    case ClaveDialogo::Direccion: return QStringLiteral("Autorizacion/PrefijoDireccion");
    case ClaveDialogo::Compras: return QStringLiteral("Autorizacion/MaestraCompras");
    case ClaveDialogo::Stock: return QStringLiteral("Autorizacion/MaestraStock");
    }
    return {};
}

}  // namespace

QString ClaveAutorizacion::NombreArchivo(ClaveDialogo dialogo, int direccion)
{
    switch (dialogo) {
    case ClaveDialogo::Subdireccion: return QStringLiteral("AutSDIR%1.PSW").arg(direccion);
    case ClaveDialogo::Direccion: return QStringLiteral("AutDIR%1.PSW").arg(direccion);
    case ClaveDialogo::Compras: return QStringLiteral("AutCOMPRAS.PSW");
    case ClaveDialogo::Stock: return QStringLiteral("AutSTOCK.PSW");
    }
    return {};
}

ClaveAutorizacion::ClaveAutorizacion(ClaveDialogo dialogo, int direccion)
    : dialogo_(dialogo), direccion_(direccion), archivo_(CarpetaPrograma() + NombreArchivo(dialogo, direccion)),
      contenido_(LeeArchivoPSW(archivo_))
{
}

bool ClaveAutorizacion::EsMaestra(const QString& texto) const
{
    const QString hash = ValorConfiguracion(ClaveConfiguracion(dialogo_)).toString();
    if (hash.isEmpty()) return false;
    if (dialogo_ == ClaveDialogo::Compras || dialogo_ == ClaveDialogo::Stock) return VerificaHashClave(hash, texto);
    // A direction master is the prefix immediately followed by the direction key.
    const QString clave = QString::number(direccion_);
    if (!texto.endsWith(clave) || texto.size() == clave.size()) return false;
    return VerificaHashClave(hash, texto.chopped(clave.size()));
}

QString ClaveAutorizacion::AyudaPrimeraContrasena() const
{
    const QString ajuste = ClaveConfiguracion(dialogo_);
    const QString comando = QStringLiteral("provexa --clave %1").arg(ajuste);
    if (dialogo_ == ClaveDialogo::Direccion || dialogo_ == ClaveDialogo::Subdireccion)
        return QStringLiteral("La dirección %1 aún no tiene contraseña de %2: teclee la contraseña maestra de %2 "
                              "seguida de la clave de la dirección (%1) y, ya aceptada, fije la suya con \"Cambiar "
                              "contraseña\". El administrador del sistema fija la maestra con: %3")
            .arg(direccion_)
            .arg(dialogo_ == ClaveDialogo::Direccion ? QStringLiteral("dirección") : QStringLiteral("subdirección"),
                 comando);
    return QStringLiteral("Aún no hay contraseña: teclee la contraseña maestra y, ya aceptada, fije la suya con "
                          "\"Cambiar contraseña\". El administrador del sistema fija la maestra con: %1")
        .arg(comando);
}

bool ClaveAutorizacion::Acepta(const QString& tecleado)
{
    const QString limpio = tecleado.trimmed();
    const bool aceptada = ComparaClavePSW(contenido_, limpio) || EsMaestra(limpio.toUpper());
    if (!aceptada) {
        EscribeLog(QStringLiteral("Contraseña de autorización rechazada (%1)").arg(NombreArchivo(dialogo_, direccion_)));
        return false;
    }
    if (!contenido_.vacio && !contenido_.esHash) {
        // An older file: its password stays, now kept as a hash.
        if (GrabaClavePSW(archivo_, contenido_.claveAnterior))
            contenido_ = LeeArchivoPSW(archivo_);
        else
            EscribeLog(QStringLiteral("No se pudo actualizar el archivo de contraseña %1").arg(archivo_));
    }
    return true;
}

bool ClaveAutorizacion::Cambia(const QString& nueva)
{
    const QString limpia = nueva.trimmed();
    if (limpia.isEmpty()) return false;
    return GrabaClavePSW(archivo_, limpia);
}

}  // namespace provexa::solicitudes
