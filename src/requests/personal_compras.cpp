#include "requests/personal_compras.h"

#include "core/basedatos.h"

namespace provexa::solicitudes {

std::optional<std::optional<QString>> NombrePersonaCompras(const sql::ConexionRef& con, int clave)
{
    const RecordsetRef rs =
        EjecutaSP(con, false, QStringLiteral("SELECT PCO_Nombre FROM COM_PersonalCOMPRAS WHERE PCO_Clave = ? AND PCO_Tipo = ?"),
                  {clave, kPersonalAtiende});
    if (!rs) return std::nullopt;
    if (rs->EOF_()) return std::optional<QString>();
    return std::optional<QString>(rs->Campo(QStringLiteral("PCO_Nombre")).toString());
}

int ClavePersonaCompras(const sql::ConexionRef& con, const QString& nombre, bool soloAtiende)
{
    QString sentencia = QStringLiteral("SELECT PCO_Clave FROM COM_PersonalCOMPRAS WHERE PCO_Nombre = ?");
    QVariantList valores = {nombre};
    if (soloAtiende) {
        sentencia += QStringLiteral(" AND PCO_Tipo = ?");
        valores << kPersonalAtiende;
    }
    const RecordsetRef rs = EjecutaSP(con, false, sentencia + QStringLiteral(" ORDER BY PCO_Tipo, PCO_Clave"), valores);
    if (!rs || rs->EOF_()) return 0;
    return rs->Campo(QStringLiteral("PCO_Clave")).toInt();
}

bool GuardaPersonaAtiende(const sql::ConexionRef& con, int32_t folio, int clave, const QString& nombreEtiqueta,
                          const QString& nombreCampo)
{
    const auto falla = [&] {
        if (con->EnTransaccion()) con->RollbackTrans();
        return false;
    };
    if (!con->BeginTrans()) {
        ManejaErrorBD(con);
        return false;
    }
    if (con->EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Recibio = ? WHERE SMSC_Consecutivo = ?"),
                           {nombreEtiqueta.trimmed().toUpper(), folio}) < 0) {
        ManejaErrorBD(con);
        return falla();
    }
    const RecordsetRef rs = con->Ejecuta(
        QStringLiteral("SELECT PCO_Clave FROM COM_PersonalCOMPRAS WHERE PCO_Clave = ? AND PCO_Tipo = ?"),
        {clave, kPersonalAtiende});
    if (!rs) {
        ManejaErrorBD(con);
        return falla();
    }
    const int cambiadas =
        rs->EOF_()
            ? con->EjecutaCambio(
                  QStringLiteral("INSERT INTO COM_PersonalCOMPRAS (PCO_Clave, PCO_Nombre, PCO_Tipo) VALUES (?, ?, ?)"),
                  {clave, nombreCampo.trimmed(), kPersonalAtiende})
            : con->EjecutaCambio(
                  QStringLiteral("UPDATE COM_PersonalCOMPRAS SET PCO_Nombre = ? WHERE PCO_Clave = ? AND PCO_Tipo = ?"),
                  {nombreCampo.trimmed().toUpper(), clave, kPersonalAtiende});
    if (cambiadas < 0) {
        ManejaErrorBD(con);
        return falla();
    }
    if (!con->CommitTrans()) {
        ManejaErrorBD(con);
        return falla();
    }
    return true;
}

}  // namespace provexa::solicitudes
