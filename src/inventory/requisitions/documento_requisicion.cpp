/*
 * Ties requisitions to the shared document engine and builds the conditions and folios used to
 * find, number and load them. Conditions travel as text with their values side by side, so
 * BuscaUltimo and CondicionFolio can place them in their own queries. ReservaFolioRequisicion and
 * LiberaFolioRequisicion are a pair: a reserved folio is held for the workstation until it is
 * freed.
 */
#include "inventory/requisitions/documento_requisicion.h"

#include "core/basedatos.h"
#include "core/folios.h"
#include "core/valores.h"
#include "inventory/documento_stock/control_documento_stock.h"

namespace provexa::requisiciones {

stock::TablasDocumentoStock TablasRequisicion()
{
    return {kTablaCuerpo, kTablaDetalle, QStringLiteral("CRQ_Folio"), QStringLiteral("DRQ_Consecutivo")};
}

bool PreparaDocumento(cCuerpoDetalle& documento, const ConexionRef& con)
{
    return stock::PreparaDocumentoStock(documento, con, TablasRequisicion());
}

CondicionSQL CondicionUsuario(int empresa, int almacenUsuario)
{
    CondicionSQL c(QStringLiteral("EMP_Clave = ?"), {empresa});
    // Warehouse 0 stands for a user bound to none, who sees the whole company.
    if (almacenUsuario != 0) c.Y(CondicionSQL(QStringLiteral("ALM_Clave = ?"), {almacenUsuario}));
    return c;
}

std::optional<int32_t> BuscaUltimo(const ConexionRef& con, int empresa, int almacenUsuario)
{
    const CondicionSQL c = CondicionUsuario(empresa, almacenUsuario);
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT ") +
            UltimoFolioDe(con->motor(), QStringLiteral("INV_CuerpoRequisicion"), QStringLiteral("CRQ_Folio"), c.texto) +
            QStringLiteral(" AS Ultimo"),
        c.valores);
    if (!rs) return std::nullopt;
    // Zero means there is no requisition yet, while a failed read has already left with nothing,
    // so a caller can't restart the numbering after an error.
    return rs->EOF_() ? 0 : NuloALargo(rs->Campo(QStringLiteral("Ultimo")), 0);
}

CondicionSQL FechaIniFin(const QDate& fecha)
{
    return CondicionSQL(QStringLiteral("  BETWEEN ? AND ?"), {fecha, QDate(fecha.year(), 12, 31)});
}

std::optional<CondicionSQL> CondicionFolio(const ConexionRef& con, int empresa, int32_t folio, int almacenUsuario)
{
    CondicionSQL c(QStringLiteral("EMP_Clave = ? AND FOR_Clave = ? AND CRQ_Folio = ?"),
                   {empresa, kForClaveRequisicion, folio});
    int almacen = almacenUsuario;
    if (almacen == 0) {
        const RecordsetRef rs =
            LeeConReintento(con, QStringLiteral("SELECT MIN(ALM_Clave) AS Almacen FROM INV_CuerpoRequisicion WHERE ") +
                                     c.texto,
                            c.valores);
        if (!rs) return std::nullopt;
        // MIN over no rows still returns one row, holding null, so the null test is the one that
        // catches an unknown folio. The condition then goes back without a warehouse and matches
        // nothing.
        if (rs->EOF_() || rs->Campo(QStringLiteral("Almacen")).isNull()) return c;
        almacen = NuloAEntero(rs->Campo(QStringLiteral("Almacen")), 0);
    }
    c.Y(CondicionSQL(QStringLiteral("ALM_Clave = ?"), {almacen}));
    return c;
}

std::optional<int32_t> ReservaFolioRequisicion(const ConexionRef& con, int empresa, int32_t desde)
{
    QString campo;
    // The fourth argument tells reserving (true) from freeing (false); the reserved folio comes
    // back as text in campo.
    if (!con || !ReservaFolio(*con, empresa, campo, true, desde, tipo_folio::kRequisicion)) {
        ManejaErrorBD(con);
        return std::nullopt;
    }
    return campo.trimmed().toInt();
}

bool LiberaFolioRequisicion(const ConexionRef& con, int empresa)
{
    QString campo;
    if (con && ReservaFolio(*con, empresa, campo, false, 0, tipo_folio::kRequisicion)) return true;
    ManejaErrorBD(con);
    return false;
}

}  // namespace provexa::requisiciones
