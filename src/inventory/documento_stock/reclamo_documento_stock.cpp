#include "inventory/documento_stock/reclamo_documento_stock.h"

#include "core/version_documento.h"
#include "platform/sql/reintento_interbloqueo.h"
#include "platform/sql/transaccion.h"

namespace provexa::stock {

CondicionSQL LlaveDocumentoStock(const DocumentoStock& doc)
{
    QStringList partes;
    for (const QString& k : doc.descriptor->llave) partes << k + QStringLiteral(" = ?");
    return CondicionSQL(partes.join(QStringLiteral(" AND ")), doc.llave);
}

bool ReclamaDocumentoCargado(sql::Conexion& c, const DocumentoStock& doc, std::optional<int64_t> version)
{
    switch (ReclamaVersion(c, doc.descriptor->tablaCuerpo, LlaveDocumentoStock(doc), version)) {
    case ReclamoVersion::Hecho: return true;
    case ReclamoVersion::Falla: return false;
    case ReclamoVersion::NoExiste: RegistraDocumentoModificado(c); return false;
    case ReclamoVersion::Modificado: return false;
    }
    return false;
}

std::optional<int64_t> VersionActualStock(sql::Conexion& c, const DocumentoStock& doc)
{
    bool ok = false;
    return LeeVersion(c, doc.descriptor->tablaCuerpo, LlaveDocumentoStock(doc), ok);
}

FinBajaStock CancelaDocumentoCargado(const ConexionRef& con, long usuario, const DocumentoStock& doc,
                                     std::optional<int64_t>& version,
                                     const std::function<bool()>& devoluciones, int modulo,
                                     const QString& textoBitacora)
{
    sql::Conexion& c = *con;
    // The stock cancel runs inside this transaction, so it cannot run itself again after a
    // deadlock (the abort took the claim with it): the whole cancel is what runs again.
    return sql::ConReintento<FinBajaStock>(c, [&](bool& interbloqueo) {
        sql::Transaccion t(c);
        if (!t) return FinBajaStock::Falla;
        bool ok = ReclamaDocumentoCargado(c, doc, version);
        // A document cancelled elsewhere with no version of its own moved is found by the cancel
        // itself: it changes no row and says nothing.
        const bool reclamado = ok;
        ok = ok && CancelaDocumentoStock(con, usuario, doc, devoluciones, modulo, textoBitacora);
        std::optional<int64_t> nueva;
        if (ok) {
            nueva = VersionActualStock(c, doc);
            ok = nueva.has_value();
        }
        if (ok && t.Confirma()) {
            version = nueva;
            return FinBajaStock::Hecha;
        }
        const bool yaCancelado = reclamado && c.Errors().isEmpty();
        // A version changed at another workstation stays refused: running again would not help.
        if (yaCancelado || EsDocumentoModificado(c.Errors())) return FinBajaStock::Modificada;
        interbloqueo = sql::EsInterbloqueo(c);
        return FinBajaStock::Falla;
    });
}

}  // namespace provexa::stock
