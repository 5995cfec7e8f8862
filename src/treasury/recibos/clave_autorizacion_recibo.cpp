#include "treasury/recibos/clave_autorizacion_recibo.h"

#include "platform/log.h"
#include "platform/programa/carpeta.h"

namespace provexa::recibos {

QString CodigoAutorizacion(const QString& folio, const QDateTime& momento)
{
    return folio.trimmed() + momento.toString(QStringLiteral("mm")) + momento.toString(QStringLiteral("dd"));
}

QString ArchivoClaveAutorizacion() { return CarpetaPrograma() + QStringLiteral("ValidaPptosInRO.PSW"); }

ClaveAutorizacionRecibo::ClaveAutorizacionRecibo(QString archivo) : archivo_(std::move(archivo)) {}

void ClaveAutorizacionRecibo::Activa(const QString& folio, const QDateTime& ahora)
{
    folio_ = folio;
    codigo_ = CodigoAutorizacion(folio, ahora);
    contenido_ = LeeArchivoPSW(archivo_);
}

bool ClaveAutorizacionRecibo::EsClaveGuardada(const QString& texto) const
{
    return !contenido_.vacio && !texto.isEmpty() && ComparaClavePSW(contenido_, texto);
}

bool ClaveAutorizacionRecibo::Acepta(const QString& tecleado, long usuario)
{
    const QString limpio = tecleado.trimmed();
    const bool porClave = EsClaveGuardada(limpio);
    const bool porCodigo = usuario == 0 && !limpio.isEmpty() && limpio == codigo_;
    if (!porClave && !porCodigo) {
        EscribeLog(QStringLiteral("Clave de autorización de recibos rechazada"));
        return false;
    }
    if (porClave && !contenido_.esHash) {
        // An older file: its key stays, now kept as a hash.
        if (GrabaClavePSW(archivo_, contenido_.claveAnterior))
            contenido_ = LeeArchivoPSW(archivo_);
        else
            EscribeLog(QStringLiteral("No se pudo actualizar el archivo de clave %1").arg(archivo_));
    }
    return true;
}

bool ClaveAutorizacionRecibo::PermiteModificar(const QString& tecleado, long usuario, const QDateTime& ahora) const
{
    const QString limpio = tecleado.trimmed();
    if (EsClaveGuardada(limpio)) return true;
    return usuario == 0 && !limpio.isEmpty() && limpio == CodigoAutorizacion(folio_, ahora);
}

bool ClaveAutorizacionRecibo::GrabaNueva(const QString& nueva)
{
    const QString limpia = nueva.trimmed();
    return !limpia.isEmpty() && GrabaClavePSW(archivo_, limpia);
}

}  // namespace provexa::recibos
