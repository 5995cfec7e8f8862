/*
 * Decides whether a typed password opens one of the four authorisation dialogs, and stores a new
 * one. The constructor reads two hashes, the dialog's own and its master, and the other methods
 * work from those copies. Acepta tries the own hash first and then hands the upper-cased text to
 * EsMaestra. Cambia writes through the connection and leaves the copies as they were.
 */
#include "requests/claves_autorizacion.h"

#include "core/claves_empresa.h"
#include "core/hash_clave.h"
#include "core/sesion.h"
#include "platform/log.h"

namespace provexa::solicitudes {

QString ClaveAutorizacion::NombreMaestra(ClaveDialogo d)
{
    switch (d) {
    case ClaveDialogo::Subdireccion: return QStringLiteral("Autorizacion/PrefijoSubdireccion");
    case ClaveDialogo::Direccion: return QStringLiteral("Autorizacion/PrefijoDireccion");
    case ClaveDialogo::Compras: return QStringLiteral("Autorizacion/MaestraCompras");
    case ClaveDialogo::Stock: return QStringLiteral("Autorizacion/MaestraStock");
    }
    // Reached only by a value outside the enum; the name is then empty.
    return {};
}

// Only the two direction dialogs use `direccion`: direction 12 gives "AutSDIR12" and "AutDIR12".
QString ClaveAutorizacion::NombreClave(ClaveDialogo dialogo, int direccion)
{
    switch (dialogo) {
    case ClaveDialogo::Subdireccion: return QStringLiteral("AutSDIR%1").arg(direccion);
    case ClaveDialogo::Direccion: return QStringLiteral("AutDIR%1").arg(direccion);
    case ClaveDialogo::Compras: return QStringLiteral("AutCOMPRAS");
    case ClaveDialogo::Stock: return QStringLiteral("AutSTOCK");
    }
    return {};
}

ClaveAutorizacion::ClaveAutorizacion(sql::Conexion& con, ClaveDialogo dialogo, int direccion, long usuario)
    : con_(con), dialogo_(dialogo), usuario_(usuario), direccion_(direccion)
{
    // `ok` serves both reads, so the first must be checked before the second overwrites it. A
    // failed read is logged and the object is still built.
    bool ok = false;
    propia_ = HashClaveEmpresa(con_, NombreClave(dialogo_, direccion_), ok);
    if (!ok) EscribeLog(QStringLiteral("No se pudo leer la contraseña %1: %2").arg(NombreClave(dialogo_, direccion_), con_.DescripcionError()));
    maestra_ = HashClaveEmpresa(con_, NombreMaestra(dialogo_), ok);
    if (!ok) EscribeLog(QStringLiteral("No se pudo leer la contraseña %1: %2").arg(NombreMaestra(dialogo_), con_.DescripcionError()));
}

bool ClaveAutorizacion::EsMaestra(const QString& texto) const
{
    // A stored value that is not a hash matches nothing, so it is turned away before any
    // comparison.
    if (!EsHashClave(maestra_) || texto.isEmpty()) return false;
    if (dialogo_ == ClaveDialogo::Compras || dialogo_ == ClaveDialogo::Stock) return VerificaHashClave(maestra_, texto);
    // A direction master is the prefix immediately followed by the direction key.
    const QString clave = QString::number(direccion_);
    // For direction 12, "ABC12" is checked as "ABC"; "12" alone is refused because no prefix is
    // left, and "ABC13" because it ends in another key.
    if (!texto.endsWith(clave) || texto.size() == clave.size()) return false;
    return VerificaHashClave(maestra_, texto.chopped(clave.size()));
}

QString ClaveAutorizacion::AyudaPrimeraContrasena() const
{
    const bool direccion = dialogo_ == ClaveDialogo::Direccion || dialogo_ == ClaveDialogo::Subdireccion;
    const QString deQue = dialogo_ == ClaveDialogo::Direccion      ? QStringLiteral("dirección")
                          : dialogo_ == ClaveDialogo::Subdireccion ? QStringLiteral("subdirección")
                          : dialogo_ == ClaveDialogo::Compras      ? QStringLiteral("Compras")
                                                                   : QStringLiteral("compras de stock");
    // Tested first, because the texts below tell the user to type a master that must already
    // exist.
    if (maestra_.isEmpty())
        return QStringLiteral("Aún no hay contraseña de %1 ni contraseña maestra: nada abre esta autorización hasta que "
                              "un administrador de la empresa fije la maestra (%2).")
            .arg(deQue, NombreMaestra(dialogo_));
    // arg() replaces every occurrence of the lowest marker, so the direction has to be passed
    // before the name.
    if (direccion)
        return QStringLiteral("La dirección %1 aún no tiene contraseña de %2: teclee la contraseña maestra de %2 "
                              "seguida de la clave de la dirección (%1) y, ya aceptada, fije la suya con \"Cambiar "
                              "contraseña\".")
            .arg(direccion_)
            .arg(deQue);
    return QStringLiteral("Aún no hay contraseña: teclee la contraseña maestra y, ya aceptada, fije la suya con "
                          "\"Cambiar contraseña\".");
}

bool ClaveAutorizacion::Acepta(const QString& tecleado)
{
    const QString limpio = tecleado.trimmed();
    // The master only ever sees upper-case text, so its hash must have been made from upper-case
    // text to match.
    const bool aceptada = (!limpio.isEmpty() && EsHashClave(propia_) && VerificaHashClave(propia_, limpio)) ||
                          EsMaestra(limpio.toUpper());
    if (!aceptada) {
        EscribeLog(QStringLiteral("Contraseña de autorización rechazada (%1)").arg(NombreClave(dialogo_, direccion_)));
        AnotaRechazoClave(con_, NombreClave(dialogo_, direccion_), usuario_);
    }
    return aceptada;
}

bool ClaveAutorizacion::Cambia(const QString& nueva)
{
    // Trimmed as in Acepta, so that what is stored and what is typed later agree.
    const QString limpia = nueva.trimmed();
    if (limpia.isEmpty()) return false;
    const QString nombre = NombreClave(dialogo_, direccion_);
    // The action noted depends on whether this opening read an own password: kFijada for a first
    // one, kCambiada otherwise.
    if (GuardaClaveEmpresa(con_, nombre, limpia, propia_.isEmpty() ? accion_clave::kFijada : accion_clave::kCambiada,
                           usuario_))
        return true;
    EscribeLog(QStringLiteral("No se pudo guardar la contraseña %1: %2").arg(nombre, con_.DescripcionError()));
    return false;
}

}  // namespace provexa::solicitudes
