/*
 * Decides whether a typed key authorises what a receipt window refuses. Activa has to run first,
 * since it fixes the folio, the code and the hash that the two checks compare against; GrabaNueva
 * writes to the database and leaves that hash alone.
 */
#include "treasury/recibos/clave_autorizacion_recibo.h"

#include "core/claves_empresa.h"
#include "core/hash_clave.h"
#include "platform/log.h"

namespace provexa::recibos {

// Folio " 125 " at 10:07 on the 23rd gives "1250723".
QString CodigoAutorizacion(const QString& folio, const QDateTime& momento)
{
    return folio.trimmed() + momento.toString(QStringLiteral("mm")) + momento.toString(QStringLiteral("dd"));
}

ClaveAutorizacionRecibo::ClaveAutorizacionRecibo(sql::Conexion& con) : con_(con) {}

void ClaveAutorizacionRecibo::Activa(const QString& folio, const QDateTime& ahora)
{
    folio_ = folio;
    codigo_ = CodigoAutorizacion(folio, ahora);
    bool ok = false;
    hash_ = HashClaveEmpresa(con_, kNombreClaveRecibos, ok);
    if (!ok) EscribeLog(QStringLiteral("No se pudo leer la clave %1: %2").arg(kNombreClaveRecibos, con_.DescripcionError()));
}

bool ClaveAutorizacionRecibo::EsClaveGuardada(const QString& texto) const
{
    return EsHashClave(hash_) && !texto.isEmpty() && VerificaHashClave(hash_, texto);
}

bool ClaveAutorizacionRecibo::Acepta(const QString& tecleado, long usuario)
{
    const QString limpio = tecleado.trimmed();
    if (EsClaveGuardada(limpio) || (usuario == 0 && !limpio.isEmpty() && limpio == codigo_)) return true;
    AnotaRechazoClave(con_, kNombreClaveRecibos, usuario);
    return false;
}

bool ClaveAutorizacionRecibo::PermiteModificar(const QString& tecleado, long usuario, const QDateTime& ahora) const
{
    // The code is worked out again for `ahora`, so one that matched at activation stops matching
    // here once the minute changes, while Acepta goes on comparing with codigo_.
    const QString limpio = tecleado.trimmed();
    if (EsClaveGuardada(limpio)) return true;
    return usuario == 0 && !limpio.isEmpty() && limpio == CodigoAutorizacion(folio_, ahora);
}

bool ClaveAutorizacionRecibo::GrabaNueva(const QString& nueva, long usuario)
{
    const QString limpia = nueva.trimmed();
    if (limpia.isEmpty()) return false;
    bool ok = false;
    // The same `ok` guards the write: if the kept key cannot be read, nothing is saved, as the log
    // could not tell a first key from a changed one.
    const bool habia = !HashClaveEmpresa(con_, kNombreClaveRecibos, ok).isEmpty();
    if (ok && GuardaClaveEmpresa(con_, kNombreClaveRecibos, limpia, habia ? accion_clave::kCambiada : accion_clave::kFijada,
                                 usuario))
        return true;
    EscribeLog(QStringLiteral("No se pudo guardar la clave %1: %2").arg(kNombreClaveRecibos, con_.DescripcionError()));
    return false;
}

}  // namespace provexa::recibos
