/*
 * Builds the lines of the daily receipts journal entry with one SQL statement, run as a registered
 * procedure. The statement is joined from pieces that other code can also use to pick out the same
 * receipts: the tables, the day's filter with its values, and an optional condition on listed
 * receipts. Placeholders are filled by position, so text and values must be added in the same
 * order. The receipts are only read here; their posted flag is tested, not changed.
 */
#include "accounting/poliza_entradas.h"

#include <QVariantList>

#include "accounting/corrida_polizas.h"
#include "accountinglink/clave_documento_poliza.h"
#include "core/valores.h"
#include "platform/sql/listas_claves.h"
#include "platform/sql/procedimientos.h"

namespace provexa {

namespace {

// The receipt lines are summed exactly (four decimals): the supplier's credit and the inventory
// and tax debits are sums of the same lines, and the writer rounds each to cents once and lets
// one line carry the difference of rounding.
bool PolizaEntradas(sql::LlamadaProcedimiento& p)
{
    const QDate dia = NuloAFecha(p.Arg(0));
    if (!dia.isValid()) return p.Falla(50000, QStringLiteral("Falta el día de la póliza."));
    const RangoAlmacenes r{int(NuloALargo(p.Arg(1), 1)), int(NuloALargo(p.Arg(2), 3200))};
    int empresa = 0;
    if (!ClaveEmpresaDeLaLlamada(p, 4, empresa)) return false;
    QVariantList v{empresa};
    // The values follow the placeholders through the text: the company for q, the five of the
    // day's filter, then those of the listed receipts.
    v << ValoresEntradasDelDia(empresa, dia, r);
    QString listadas;
    if (const std::optional<QStringList> documentos = DocumentosDeLaLlamada(p.Arg(3)))
        listadas = QStringLiteral(" AND ") + CondicionEntradasListadas(p.con.motor(), *documentos, v);
    // A line of subtotal 100 and total 116 gives debits of 100 and 16 against a credit of 116 when
    // the tax is kept apart, else one debit of 116. q is an aggregate, so it has a row even for a
    // company without parameters and the CROSS JOIN loses no line. The LEFT JOINs keep lines
    // without an account under a blank one, so both sides still add up. Without separate tax its
    // SUM is null, which the last WHERE drops.
    RecordsetRef rs = p.Ejecuta(
        QStringLiteral(
            "WITH q AS (SELECT COALESCE(MAX(PAR_SepararIVA), 0) AS Separa, "
            "COALESCE(MAX(PAR_CuentaAlmacenDeProductos), 0) AS PorAlmacen, "
            "COALESCE(MAX(TRIM(PAR_CuentaIVA)), '') AS CuentaIVA FROM GEN_Empresa_Parametros WHERE PAR_ClaveEmpresa = ?), "
            "l AS (SELECT CASE WHEN q.PorAlmacen = 1 THEN TRIM(COALESCE(a.ALM_CuentaContab, '')) "
            "ELSE TRIM(COALESCE(pr.PRD_CuentaContab, '')) END AS Inventario, "
            "TRIM(COALESCE(pv.PRO_CuentaContab, '')) AS Proveedor, q.Separa AS Separa, "
            "COALESCE(d.DEC_Subtotal, 0) AS Subtotal, COALESCE(d.DEC_Total, 0) AS Total ") +
            OrigenEntradasDelDia() +
            QStringLiteral(
                " CROSS JOIN q LEFT JOIN INV_Almacen a ON a.ALM_Clave = d.ALM_Clave "
                "LEFT JOIN GEN_Producto pr ON pr.PRD_Codigo = d.PRD_Codigo "
                "LEFT JOIN COM_OrdenCOMPRA o ON o.SMSC_FolioORC = c.COC_Folio "
                "LEFT JOIN GEN_Proveedor pv ON pv.PRO_Clave = COALESCE(c.PRO_Clave, o.PRO_Clave)") +
            QLatin1Char(' ') + FiltroEntradasDelDia() + listadas +
            QStringLiteral(
                "), s AS (SELECT 0 AS Lado, Inventario AS Cuenta, "
                "ROUND(SUM(CASE WHEN Separa = 1 THEN Subtotal ELSE Total END), 4) AS Importe FROM l GROUP BY Inventario "
                "UNION ALL SELECT 1, (SELECT CuentaIVA FROM q), ROUND(SUM(Total - Subtotal), 4) FROM l WHERE Separa = 1 "
                "UNION ALL SELECT 2, Proveedor, ROUND(SUM(Total), 4) FROM l GROUP BY Proveedor) "
                "SELECT s.Importe AS TOTAL, s.Cuenta AS Cuenta, '' AS CentroCosto, '' AS Concepto, "
                "CASE WHEN s.Lado = 2 THEN 'A' ELSE 'C' END AS tipo, '' AS Senal FROM s "
                "WHERE s.Importe IS NOT NULL AND s.Importe <> 0 ORDER BY s.Lado, s.Cuenta"),
        v);
    if (!rs) return false;
    p.Devuelve(std::move(rs));
    return true;
}

}  // namespace

RangoAlmacenes RangoAlmacenes::De(int almacen)
{
    // The value is not checked against the range: 7 gives 7 to 7, and a warehouse without receipt
    // lines just selects nothing.
    if (almacen == 0) return {};
    return {almacen, almacen};
}

QString OrigenEntradasDelDia()
{
    return QStringLiteral("FROM INV_CuerpoEntradaCompra c JOIN INV_DetalleEntradaCompra d ON d.EMP_Clave = c.EMP_Clave "
                          "AND d.CEC_ForClave = c.CEC_ForClave AND d.CEC_Folio = c.CEC_Folio");
}

QString FiltroEntradasDelDia()
{
    return QStringLiteral("WHERE c.EMP_Clave = ? AND TRIM(COALESCE(c.CEC_Estatus, '')) = 'A' AND c.CEC_PolizaGenerada = 0 "
                          "AND c.CEC_Fecha >= ? AND c.CEC_Fecha < ? AND d.ALM_Clave BETWEEN ? AND ?");
}

QVariantList ValoresEntradasDelDia(int empresa, const QDate& dia, const RangoAlmacenes& rango)
{
    // The second instant is excluded by the filter: a receipt at 23:59 counts, one at 00:00 of the
    // next day does not. The order is that of the five placeholders in FiltroEntradasDelDia.
    return {empresa, dia.startOfDay(), dia.addDays(1).startOfDay(), rango.primero, rango.ultimo};
}

QString ClaveEntradaListada(const EntradaCompraPoliza& e)
{
    return ClaveDocumentoPoliza{{e.formato, e.folio}, std::nullopt}.Texto();
}

QString CondicionEntradasListadas(sql::Motor motor, const QStringList& documentos, QVariantList& valores)
{
    // A key gives two numbers, format then folio, matching the order of the columns. Their values
    // go to the end of valores, so this condition must come after the text whose values are
    // already there.
    return sql::CondicionTuplasEnteras(motor, {QStringLiteral("c.CEC_ForClave"), QStringLiteral("c.CEC_Folio")},
                                       NumerosDeClaves(documentos, 2), valores);
}

void RegistraProcedimientosPolizaEntradas()
{
    sql::RegistraProcedimiento(QStringLiteral("CON_SP_PolizaEntradas"), PolizaEntradas);
}

}  // namespace provexa
