/*
 * Posts and pays the purchase orders that have a payment request on a given day.
 * FiltroOrdenesDirectas decides which orders belong to the day, and the procedure that sums the
 * entry's lines, the list of orders to claim and the check for missing accounts all use it, so
 * they agree on the selection. PolizaDeOCDirectas offers these steps to the daily run: list and
 * claim the orders, build the lines, and pay once the entry has its number. Payment is what takes
 * an order out of later runs, as a paid order no longer passes the open test.
 */
#include "accounting/poliza_oc_directas.h"

#include <QStringList>
#include <QVariantList>

#include "accounting/cuentas_faltantes.h"
#include "accounting/ordenes_abiertas.h"
#include "accountinglink/clave_documento_poliza.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/listas_claves.h"
#include "platform/sql/procedimientos.h"
#include "purchasing/acciones_orden_seguimiento.h"

namespace provexa {

namespace {

// The filter looks for claims under this kind and the class below declares the same one as its
// origin; if they differed, orders claimed by another day's entry would be selected again.
const QString& kOrigenOCDirectas = compras::seguimiento::kClasePolizaOCDirectas;

// The open orders of alias `o` with a payment request of the day and under no pending claim of
// this kind (another day's entry is booking them): the values appended to `v`.
QString FiltroOrdenesDirectas(const QDate& dia, QVariantList& v)
{
    v << dia.startOfDay() << dia.addDays(1).startOfDay();
    // EXISTS, not a join, keeps an order with two requests on the day from appearing twice:
    // joined, its lines of 116 would be summed as 232. The two dates are already in v, and
    // CondicionDocumentoReclamado adds its own values after them, as its text comes last.
    return QStringLiteral("EXISTS (SELECT 1 FROM COM_OrdenCompraSolPago s WHERE s.SPA_FolioOC = o.SMSC_FolioORC "
                          "AND s.SPA_Fecha >= ? AND s.SPA_Fecha < ?) AND ") +
           CondicionOrdenAbierta(QStringLiteral("o")) + QStringLiteral(" AND NOT ") +
           CondicionDocumentoReclamado(kOrigenOCDirectas, QStringLiteral("CAST(o.SMSC_FolioORC AS VARCHAR(20))"), v);
}

// The order lines are summed exactly (four decimals); the writer rounds each line to cents once
// and lets one line carry the difference of rounding.
bool PolizaOCDirectas(sql::LlamadaProcedimiento& p)
{
    const QDate dia = NuloAFecha(p.Arg(0));
    if (!dia.isValid()) return p.Falla(50000, QStringLiteral("Falta el día de la póliza."));
    int empresa = 0;
    if (!ClaveEmpresaDeLaLlamada(p, 2, empresa)) return false;
    // The company goes first because q opens the statement. The filter's values follow, then those
    // of the listed orders, so the filter must be built before the list condition.
    QVariantList v{empresa};
    const QString filtro = FiltroOrdenesDirectas(dia, v);
    QString listadas;
    // Without a list the whole day is summed; a list narrows the day's filter and does not replace
    // it, so a listed order that is no longer open gives no line.
    if (const std::optional<QStringList> documentos = DocumentosDeLaLlamada(p.Arg(1)))
        listadas = QStringLiteral(" AND ") + CondicionFoliosPoliza(p.con.motor(), QStringLiteral("o.SMSC_FolioORC"), *documentos, v);
    // Two lines on one account, cost centre 1 with 100 before tax and 116 in total, cost centre 2
    // with 50 and 58: with the tax apart the debits are 100, 50 and 24, else 116 and 58, and the
    // credit is 174 both ways. Only the debits of the lines carry a cost centre. q always has one
    // row, so a company without parameters still gets its lines, taken as tax not apart.
    RecordsetRef rs = p.Ejecuta(
        QStringLiteral(
            "WITH q AS (SELECT COALESCE(MAX(PAR_SepararIVA), 0) AS Separa, "
            "COALESCE(MAX(TRIM(PAR_CuentaIVA)), '') AS CuentaIVA FROM GEN_Empresa_Parametros WHERE PAR_ClaveEmpresa = ?), "
            "l AS (SELECT TRIM(COALESCE(d.SMSD_Cuenta, '')) AS Cuenta, TRIM(COALESCE(d.SMSD_CCostos, '')) AS CC, "
            "TRIM(COALESCE(pv.PRO_CuentaContab, '')) AS Proveedor, q.Separa AS Separa, "
            "COALESCE(d.ORDC_Importe, 0) AS Importe, COALESCE(d.ORDC_Total, 0) AS Total "
            "FROM COM_OrdenCOMPRA o JOIN COM_OrdenCOMPRAD d ON d.SMSC_FolioORC = o.SMSC_FolioORC "
            "LEFT JOIN GEN_Proveedor pv ON pv.PRO_Clave = o.PRO_Clave CROSS JOIN q WHERE ") +
            filtro + listadas +
            QStringLiteral(
                "), s AS (SELECT 0 AS Lado, Cuenta, CC, "
                "ROUND(SUM(CASE WHEN Separa = 1 THEN Importe ELSE Total END), 4) AS Importe FROM l GROUP BY Cuenta, CC "
                "UNION ALL SELECT 1, (SELECT CuentaIVA FROM q), '', ROUND(SUM(Total - Importe), 4) FROM l WHERE Separa = 1 "
                "UNION ALL SELECT 2, Proveedor, '', ROUND(SUM(Total), 4) FROM l GROUP BY Proveedor) "
                "SELECT s.Importe AS TOTAL, s.Cuenta AS Cuenta, s.CC AS CentroCosto, '' AS Concepto, "
                "CASE WHEN s.Lado = 2 THEN 'A' ELSE 'C' END AS tipo, '' AS Senal FROM s "
                "WHERE s.Importe IS NOT NULL AND s.Importe <> 0 ORDER BY s.Lado, s.Cuenta, s.CC"),
        v);
    if (!rs) return false;
    p.Devuelve(std::move(rs));
    return true;
}

// The listed orders, still live, take a new version under the claim; one gone meanwhile fails the
// claim as changed.
bool MarcaOrdenesDirectasPendientes(sql::Conexion& con, const QStringList& folios)
{
    QVariantList v;
    const QString listadas =
        sql::CondicionTuplasEnteras(con.motor(), {QStringLiteral("SMSC_FolioORC")}, NumerosDeClaves<int>(folios, 1), v);
    // The size of the list is the number of rows expected to change, so the list must hold an
    // order once: a repeated folio would match one row but count as two. Of three orders with one
    // cancelled since, only two rows change and the claim is refused.
    return CambiaTodasOModificado(con,
                                  QStringLiteral("UPDATE COM_OrdenCOMPRA SET ") + SumaVersion() +
                                      QStringLiteral(" WHERE COALESCE(TRIM(ORDC_EstatusC), '') <> 'C' AND ") + listadas,
                                  v, folios.size());
}

}  // namespace

std::optional<QList<int32_t>> OrdenesDirectasDelDia(sql::Conexion& con, const QDate& dia)
{
    QVariantList v;
    const QString filtro = FiltroOrdenesDirectas(dia, v);
    // The locking clause closes the statement and only protects the list while the caller's
    // transaction is open. The folio order keeps the list the same from one reading to the next as
    // long as the orders do not change.
    const RecordsetRef rs =
        con.Ejecuta(QStringLiteral("SELECT o.SMSC_FolioORC FROM COM_OrdenCOMPRA o WHERE ") + filtro +
                        QStringLiteral(" ORDER BY o.SMSC_FolioORC") + sql::BloqueaFilasLeidas(con.motor()),
                    v);
    // Nothing means the reading failed; a day without orders gives an empty list, which is a
    // success.
    if (!rs) return std::nullopt;
    QList<int32_t> folios;
    for (; !rs->EOF_(); rs->MoveNext()) folios << int32_t(NuloALargo(rs->Campo(0)));
    return folios;
}

bool PagaOrdenesDirectasDelDia(const ContextoSesion& ctx, sql::Conexion& con, const PolizaDelDia& poliza)
{
    std::optional<QList<int32_t>> folios = OrdenesDirectasDelDia(con, poliza.dia);
    if (!folios) return false;
    // The day's orders are read again at payment time, and this step ties them to the orders the
    // entry covers before any is paid. PagaOrdenesAbiertas then tests once more that they are open
    // and reads the amounts to pay. No progress callback is passed, so nothing is shown.
    if (!FoliosQueMarcaLaPoliza(con, poliza, *folios)) return false;
    return PagaOrdenesAbiertas(ctx, con, *folios, poliza);
}

namespace {

// The direct orders' part of the daily run. It has no fields: the connections, the day and the
// lists come with the calls, so what was claimed is known only from the database and the lists
// handed back in. A method that returns an optional gives nothing on failure, which callers must
// keep apart from an empty result.
class PolizaDeOCDirectas : public ClasePolizaQueMarca {
public:
    PolizaDeOCDirectas();
    std::optional<LineasDePoliza> Lineas(const ConexionesPoliza& cx, const QDate& dia, const QString& concepto,
                                         const std::optional<QStringList>& documentos) const override;
    std::optional<QStringList> Documentos(const ConexionesPoliza& cx, const QDate& dia) const override;
    bool MarcaPendiente(const ConexionesPoliza& cx, const QDate& dia, const QStringList& folios,
                        const QStringList& delDia, bool pendiente) const override;
    std::optional<QStringList> DocumentosIdos(const ConexionesPoliza& cx, const QDate& dia,
                                              const QStringList& folios) const override;
    std::optional<QStringList> SinCuenta(const ConexionesPoliza& cx, const QDate& dia, const QStringList& folios,
                                         const QStringList& fueraDeCatalogo) const override;
    bool DespuesDePoliza(const ConexionesPoliza& cx, const PolizaDelDia& poliza) const override;
};

}  // namespace

PolizaDeOCDirectas::PolizaDeOCDirectas()
    : ClasePolizaQueMarca({.forma = QStringLiteral("Cont_PolizaOCDirecta"),
                           .origen = kOrigenOCDirectas,
                           .caption = QStringLiteral("Generación de póliza de O.C. Directas"),
                           .encabezado = QStringLiteral("Generación de póliza de O.C. Directas"),
                           .nombre = QStringLiteral("O.C. Directas")})
{
}

std::optional<LineasDePoliza> PolizaDeOCDirectas::Lineas(const ConexionesPoliza& cx, const QDate& dia,
                                                         const QString& concepto,
                                                         const std::optional<QStringList>& documentos) const
{
    // The name must be the one RegistraProcedimientosPolizaOCDirectas registers, as the lines come
    // from PolizaOCDirectas through it.
    return LineasDeProcedimientoPoliza(cx, QStringLiteral("CON_SP_PolizaOCDirectas"), {}, dia, concepto, documentos);
}

std::optional<QStringList> PolizaDeOCDirectas::Documentos(const ConexionesPoliza& cx, const QDate& dia) const
{
    // Without the company connection the result is a failure, not an empty day. The reading below
    // also locks the orders, so this is more than a query and belongs inside the run's
    // transaction.
    if (!cx.empresa) return std::nullopt;
    const std::optional<QList<int32_t>> folios = OrdenesDirectasDelDia(*cx.empresa, dia);
    if (!folios) return std::nullopt;
    return ClavesDeFolios(*folios);
}

// An order has no mark of its own until it is paid: its row under the claim is its pending mark,
// which the order's own actions read under their claim of it. Claimed, the listed orders' version
// goes up, so a window that loaded one before is refused as changed.
bool PolizaDeOCDirectas::MarcaPendiente(const ConexionesPoliza& cx, const QDate&, const QStringList& folios,
                                        const QStringList&, bool pendiente) const
{
    // Taking a claim back touches no order and succeeds even without a connection. The version
    // raised by the claim stays raised, so a window loaded before it is still refused.
    return !pendiente || (cx.empresa && MarcaOrdenesDirectasPendientes(*cx.empresa, folios));
}

std::optional<QStringList> PolizaDeOCDirectas::DocumentosIdos(const ConexionesPoliza& cx, const QDate&,
                                                              const QStringList& folios) const
{
    if (!cx.empresa) return std::nullopt;
    QVariantList v;
    const std::vector<std::vector<int>> claves = NumerosDeClaves<int>(folios, 1);
    const RecordsetRef rs = cx.empresa->Ejecuta(
        QStringLiteral("SELECT SMSC_FolioORC FROM COM_OrdenCOMPRA WHERE COALESCE(TRIM(ORDC_EstatusC), '') <> 'C' AND ") +
            sql::CondicionTuplasEnteras(cx.empresa->motor(), {QStringLiteral("SMSC_FolioORC")}, claves, v),
        v);
    if (!rs) return std::nullopt;
    // Starts with the whole list as gone and strikes out the orders read as live: of 10, 11 and 12
    // with 11 cancelled, 10 and 12 are removed and 11 remains. A deleted order remains as well,
    // while a paid one does not, since only cancellation is tested. ClavesDeFolios writes the
    // folio just as Documentos did, which the text comparison needs.
    QStringList idas = folios;
    for (; !rs->EOF_(); rs->MoveNext()) idas.removeAll(ClavesDeFolios({int32_t(NuloALargo(rs->Campo(0)))}).first());
    return idas;
}

// The suppliers, order lines and tax account that would leave a line of the entry blank or on
// an account the chart does not have.
std::optional<QStringList> PolizaDeOCDirectas::SinCuenta(const ConexionesPoliza& cx, const QDate& dia,
                                                         const QStringList& folios,
                                                         const QStringList& fueraDeCatalogo) const
{
    if (!cx.empresa) return std::nullopt;
    QVariantList v{cx.claveEmpresa};
    const QString filtro = FiltroOrdenesDirectas(dia, v);
    // An empty list here means the whole day, whereas Lineas takes the whole day from an absent
    // one. As in the procedure, the list's values are added after the filter's.
    const QString listadas =
        folios.isEmpty() ? QString()
                         : QStringLiteral(" AND ") +
                               CondicionFoliosPoliza(cx.empresa->motor(), QStringLiteral("o.SMSC_FolioORC"), folios, v);
    // The query gathers the accounts the entry would use, good ones included, and CuentasFaltantes
    // picks out the missing ones with the help of fueraDeCatalogo. The tax account is asked for
    // only when there is tax to post: 116 less 100 leaves 16 and needs it, while a day without tax
    // sums to 0 and a blank account goes unreported. Order lines with a total of 0 are left out,
    // but suppliers are listed whatever their amounts.
    return CuentasFaltantes(*cx.empresa, 
        QStringLiteral("WITH q AS (SELECT COALESCE(MAX(PAR_SepararIVA), 0) AS Separa, COALESCE(MAX(TRIM(PAR_CuentaIVA)), "
                       "'') AS CuentaIVA FROM GEN_Empresa_Parametros WHERE PAR_ClaveEmpresa = ?), "
                       "l AS (SELECT o.SMSC_FolioORC AS Folio, d.ORDC_Renglon AS Renglon, TRIM(COALESCE(d.SMSD_Cuenta, "
                       "'')) AS Cuenta, o.PRO_Clave AS Proveedor, TRIM(COALESCE(pv.PRO_Nombre, '')) AS NombreProveedor, "
                       "TRIM(COALESCE(pv.PRO_CuentaContab, '')) AS CtaProveedor, q.Separa AS Separa, q.CuentaIVA AS "
                       "CuentaIVA, COALESCE(d.ORDC_Importe, 0) AS Importe, COALESCE(d.ORDC_Total, 0) AS Total "
                       "FROM COM_OrdenCOMPRA o JOIN COM_OrdenCOMPRAD d ON d.SMSC_FolioORC = o.SMSC_FolioORC "
                       "LEFT JOIN GEN_Proveedor pv ON pv.PRO_Clave = o.PRO_Clave CROSS JOIN q WHERE ") +
            filtro + listadas +
            QStringLiteral(") SELECT 3 AS Clase, CAST(Proveedor AS VARCHAR(30)) AS Clave, MAX(NombreProveedor) AS Nombre, "
                           "CtaProveedor AS Cuenta FROM l GROUP BY Proveedor, CtaProveedor "
                           "UNION ALL SELECT 4, '', '', MAX(CuentaIVA) FROM l WHERE Separa = 1 GROUP BY Separa "
                           "HAVING ROUND(SUM(Total - Importe), 4) <> 0 "
                           "UNION ALL SELECT 6, CAST(Folio AS VARCHAR(30)), CAST(Renglon AS VARCHAR(30)), Cuenta FROM l "
                           "WHERE Total <> 0"),
        v, fueraDeCatalogo);
}

bool PolizaDeOCDirectas::DespuesDePoliza(const ConexionesPoliza& cx, const PolizaDelDia& p) const
{
    // Runs after the entry is made because the payment records its number, type and day. cx also
    // serves as the session context. False, from a missing connection or a failed payment, tells
    // the run that the day cannot be completed.
    return cx.empresa && PagaOrdenesDirectasDelDia(cx, *cx.empresa, p);
}

// A new object on each call, owned by the caller.
std::unique_ptr<ClasePolizaQueMarca> ClasePolizaOCDirectas() { return std::make_unique<PolizaDeOCDirectas>(); }

void RegistraProcedimientosPolizaOCDirectas()
{
    // Must run before the first call of Lineas, which reaches the procedure by this name.
    sql::RegistraProcedimiento(QStringLiteral("CON_SP_PolizaOCDirectas"), PolizaOCDirectas);
}

}  // namespace provexa
