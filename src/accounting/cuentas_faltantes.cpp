/*
 * Works out which accounts a day's warehouse entries and requisitions would need but lack, and
 * words each gap as a Spanish phrase saying what has no account and where it is assigned.
 * SinCuentaEntradas and SinCuentaSalidas each build one statement and its bound values, then hand
 * both to CuentasFaltantes. Every row follows one contract: class, key, name, account. The class
 * picks the phrase from a table, and the account decides whether the row is reported at all. An
 * account that is present but listed as outside the catalogue is reported too, with its number
 * worked into the phrase by ConCuenta.
 */
#include "accounting/cuentas_faltantes.h"

#include <QVariantList>
#include <array>
#include <cstdint>

#include "accounting/corrida_polizas.h"
#include "accountinglink/clave_documento_poliza.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "platform/sql/listas_claves.h"

namespace provexa {

namespace tc = textos_cuentas_faltantes;

namespace {

// What each row of the statements below names, by its class (their first column, from 1): the
// text that names it from its key and its name.
using TextoFaltante = QString (*)(const QString& clave, const QString& nombre);
// The position is the class minus one, so the order here is tied to the class numbers written in
// the SQL. A new class needs its entry in that place and the array size raised with it: a size
// larger than the list would leave null pointers that pass the range check in CuentasFaltantes and
// crash when called. The lambdas capture nothing, which lets them convert to the plain function
// pointer while dropping or adding arguments.
const std::array<TextoFaltante, 14> kTextosFaltantes = {
    tc::Almacen,                                                                                  // 1
    tc::Producto,                                                                                 // 2
    tc::Proveedor,                                                                                // 3
    [](const QString&, const QString&) { return tc::CuentaIVA(); },                               // 4
    tc::LineaRequisicion,                                                                         // 5
    tc::LineaOrden,                                                                               // 6
    [](const QString&, const QString&) { return tc::CuentaCaja(); },                              // 7
    tc::PagoCaja,                                                                                 // 8
    [](const QString& c, const QString& n) { return tc::CuentaCuentasOrden(true, c, n); },        // 9
    [](const QString& c, const QString& n) { return tc::CuentaCuentasOrden(false, c, n); },       // 10
    tc::LineaRecibo,                                                                              // 11
    [](const QString& folio, const QString&) { return tc::IVARecibo(folio); },                    // 12
    [](const QString& folio, const QString&) { return tc::RetencionRecibo(folio); },              // 13
    [](const QString& folio, const QString&) { return tc::ProveedorRecibo(folio); },              // 14
};

// The company's choice of inventory account and its tax account, bound to the company.
const QString kParametrosFaltantes = QStringLiteral(
    "WITH q AS (SELECT COALESCE(MAX(PAR_SepararIVA), 0) AS Separa, COALESCE(MAX(PAR_CuentaAlmacenDeProductos), 0) AS "
    "PorAlmacen, COALESCE(MAX(TRIM(PAR_CuentaIVA)), '') AS CuentaIVA FROM GEN_Empresa_Parametros WHERE "
    "PAR_ClaveEmpresa = ?), ");

// The inventory side of lines `l` (columns PorAlmacen, Almacen, NombreAlmacen, CtaAlmacen,
// Producto, NombreProducto, CtaProducto).
const QString kInventarioFaltante = QStringLiteral(
    "SELECT 1 AS Clase, CAST(Almacen AS VARCHAR(30)) AS Clave, MAX(NombreAlmacen) AS Nombre, CtaAlmacen AS Cuenta FROM l "
    "WHERE PorAlmacen = 1 GROUP BY Almacen, CtaAlmacen "
    "UNION ALL SELECT 2, Producto, MAX(NombreProducto), CtaProducto FROM l WHERE PorAlmacen <> 1 GROUP BY Producto, "
    "CtaProducto");

// The columns of `l` that kInventarioFaltante reads, over lines `d` joined to the company's
// parameters `q`, their warehouse `a` and their product `pr`.
const QString kColumnasInventario = QStringLiteral(
    "q.PorAlmacen AS PorAlmacen, d.ALM_Clave AS Almacen, TRIM(COALESCE(a.ALM_Nombre, '')) AS NombreAlmacen, "
    "TRIM(COALESCE(a.ALM_CuentaContab, '')) AS CtaAlmacen, TRIM(COALESCE(d.PRD_Codigo, '')) AS Producto, "
    "TRIM(COALESCE(pr.PRD_Descripcion, '')) AS NombreProducto, TRIM(COALESCE(pr.PRD_CuentaContab, '')) AS CtaProducto");

// Empty parts are left out together with their space: "el almacén", "3" and "Central" give "el
// almacén 3 Central", and without a name "el almacén 3".
QString Nombrado(const QString& que, const QString& clave, const QString& nombre)
{
    QString t = que;
    if (!clave.isEmpty()) t += QLatin1Char(' ') + clave;
    if (!nombre.isEmpty()) t += QLatin1Char(' ') + nombre;
    return t;
}

}  // namespace

// The statement must yield the four columns in order and must not carry its own ORDER BY, since
// one is appended here. An empty list means that nothing is missing, while nullopt means that the
// query gave no recordset, so callers have to tell the two apart.
std::optional<QStringList> CuentasFaltantes(sql::Conexion& con, const QString& sql, const QVariantList& valores,
                                            const QStringList& fueraDeCatalogo)
{
    // Sorting by position works across the branches of a UNION: class, then key, then account.
    // Keys cast to text sort as text, so warehouse 10 comes before warehouse 2.
    const RecordsetRef rs = con.Ejecuta(sql + QStringLiteral(" ORDER BY 1, 2, 4"), valores);
    if (!rs) return std::nullopt;
    QStringList r;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString cuenta = NuloATexto(rs->Campo(3)).trimmed();
        // A row is kept in two cases: its account is blank, or it is filled in but appears in
        // fueraDeCatalogo. The trim beforehand makes an account of spaces count as blank.
        if (!cuenta.isEmpty() && !fueraDeCatalogo.contains(cuenta)) continue;
        const QString clave = NuloATexto(rs->Campo(1)).trimmed();
        const QString nombre = NuloATexto(rs->Campo(2)).trimmed();
        const int64_t clase = NuloALargo(rs->Campo(0));
        // Guards the table lookup below; a class outside 1 to 14 is skipped without a message.
        if (clase < 1 || clase > int64_t(kTextosFaltantes.size())) continue;
        QString t = kTextosFaltantes[size_t(clase - 1)](clave, nombre);
        if (!cuenta.isEmpty()) t = tc::ConCuenta(t, cuenta);
        // Different rows can produce the same phrase, for instance classes whose text ignores the
        // key or the name, and the reader should see it once. The first appearance keeps its place
        // in the order.
        if (!r.contains(t)) r << t;
    }
    return r;
}

// Puts the account next to the thing it belongs to, ahead of the directions: "el almacén 3
// Central: Catálogos › Almacenes…" with account 1150 becomes "el almacén 3 Central, cuenta 1150:
// Catálogos › Almacenes…".
QString tc::ConCuenta(const QString& texto, const QString& cuenta)
{
    // The first colon and space mark where the directions start, so the phrases below need that
    // separator right after the subject. The first match matters because a phrase can hold another
    // one later, as the one for cuentas_orden.csv does. Without a separator the account goes at
    // the end.
    const qsizetype dondeSeAsigna = texto.indexOf(QStringLiteral(": "));
    const QString cual = QStringLiteral(", cuenta %1").arg(cuenta);
    return dondeSeAsigna < 0 ? texto + cual : texto.left(dondeSeAsigna) + cual + texto.mid(dondeSeAsigna);
}

// Serves classes 9 (cargo) and 10 (abono); the row's key arrives as the tipo and its name as the
// clase. The flag changes both the word for the side and the CSV column to fill in.
QString tc::CuentaCuentasOrden(bool cargo, const QString& tipo, const QString& clase)
{
    return QStringLiteral("la cuenta de %1 de la póliza de %2: archivo cuentas_orden.csv de los datos contables "
                          "(renglón de tipo %3, columna %4), que se carga con: provexa --importa-contable CARPETA")
        .arg(cargo ? QStringLiteral("cargo") : QStringLiteral("abono"), clase, tipo,
             cargo ? QStringLiteral("cuenta_cargo") : QStringLiteral("cuenta_abono"));
}

QString tc::LineaRecibo(const QString& folio, const QString& renglon)
{
    // The row brings the folio first, but the phrase names the line first, hence the swapped
    // arguments.
    return QStringLiteral("la línea %1 del recibo oficial %2: Pagos › Recibo oficial, columna \"Cuenta\" de la línea")
        .arg(renglon, folio);
}

QString tc::IVARecibo(const QString& folio)
{
    return QStringLiteral("la cuenta del I.V.A. del recibo oficial %1: Pagos › Recibo oficial, campo de la cuenta del "
                          "I.V.A.")
        .arg(folio);
}

QString tc::RetencionRecibo(const QString& folio)
{
    return QStringLiteral("una retención del recibo oficial %1: Pagos › Recibo oficial, cuenta de la retención").arg(folio);
}

QString tc::ProveedorRecibo(const QString& folio)
{
    return QStringLiteral("la cuenta del proveedor del recibo oficial %1: Pagos › Recibo oficial, campo de la cuenta del "
                          "proveedor")
        .arg(folio);
}

QString tc::Almacen(const QString& clave, const QString& nombre)
{
    return Nombrado(QStringLiteral("el almacén"), clave, nombre) +
           QStringLiteral(": Catálogos › Almacenes, columna \"Cuenta contable\"");
}

QString tc::Producto(const QString& clave, const QString& nombre)
{
    return Nombrado(QStringLiteral("el producto"), clave, nombre) +
           QStringLiteral(": Catálogos › Productos › Mantenimiento, campo \"Cuenta Contable Inventaros\"");
}

QString tc::Proveedor(const QString& clave, const QString& nombre)
{
    return Nombrado(QStringLiteral("el proveedor"), clave, nombre) +
           QStringLiteral(": Catálogos › Proveedores › Mantenimiento, campo \"Cuenta Contable\"");
}

// Takes no key or name because the account belongs to the company as a whole; its row in
// SinCuentaEntradas leaves both blank.
QString tc::CuentaIVA()
{
    return QStringLiteral("la cuenta del I.V.A. de la empresa: Datos Generales › Empresa › COMPORTAMIENTO, campo \"Cta "
                          "I.V.A.:\"");
}

// The row for this class carries the product code in its name column, so the second argument is a
// code, not a description.
QString tc::LineaRequisicion(const QString& folio, const QString& producto)
{
    return QStringLiteral("la línea del producto %1 de la requisición %2: la cuenta de la línea viene de la solicitud o "
                          "del destino de la requisición")
        .arg(producto, folio);
}

QString tc::LineaOrden(const QString& folio, const QString& renglon)
{
    return QStringLiteral("la línea %1 de la orden de compra %2: la cuenta de la línea viene de la solicitud de la orden")
        .arg(renglon, folio);
}

QString tc::CuentaCaja()
{
    return QStringLiteral("la cuenta de la caja pagadora de la empresa: Datos Generales › Empresa › PERSONALIZABLES › "
                          "Caja pagadora, campo \"Cta. Caja\"");
}

// The fixed text follows the name, so an account added by ConCuenta lands after "pagado en caja"
// and before the explanation.
QString tc::PagoCaja(const QString& referencia, const QString& beneficiario)
{
    return Nombrado(QStringLiteral("el documento"), referencia, beneficiario) +
           QStringLiteral(" pagado en caja: la cuenta es la del proveedor al enviarlo a la caja pagadora");
}

// An empty documentos list checks all the entries that the day and warehouse filter lets through;
// otherwise only the listed ones are looked at.
std::optional<QStringList> SinCuentaEntradas(sql::Conexion& con, int empresa, const QDate& dia, const RangoAlmacenes& rango,
                                             const QStringList& documentos, const QStringList& fueraDeCatalogo)
{
    // Placeholders are matched by position: the company for the parameters in q comes first, then
    // the values of the day's filter, then those of the listed documents. Moving a piece of the
    // SQL means moving its values as well.
    QVariantList v{empresa};
    v << ValoresEntradasDelDia(empresa, dia, rango);
    // Built before the call below, not inside it, because v has to be complete when it is passed
    // on and the order in which arguments are evaluated is not fixed.
    const QString listadas = documentos.isEmpty() ? QString()
                                                  : QStringLiteral(" AND ") +
                                                        CondicionEntradasListadas(con.motor(), documentos, v);
    // q is an aggregate without GROUP BY, so it gives exactly one row even for a company with no
    // parameters, and the CROSS JOIN loses no lines. The LEFT JOINs keep lines whose warehouse,
    // product or supplier is not found, which then show a blank account. The supplier is the
    // entry's own or, failing that, the order's. The tax account is asked for only if the company
    // separates tax and the total difference is not zero: totals of 116 over subtotals of 100
    // leave 16 and need it.
    return CuentasFaltantes(
        con, kParametrosFaltantes + QStringLiteral("l AS (SELECT ") + kColumnasInventario +
            QStringLiteral(", q.Separa AS Separa, q.CuentaIVA AS CuentaIVA, COALESCE(c.PRO_Clave, o.PRO_Clave) AS "
                           "Proveedor, TRIM(COALESCE(pv.PRO_Nombre, '')) AS NombreProveedor, "
                           "TRIM(COALESCE(pv.PRO_CuentaContab, '')) AS CtaProveedor, COALESCE(d.DEC_Subtotal, 0) AS "
                           "Subtotal, COALESCE(d.DEC_Total, 0) AS Total ") +
            OrigenEntradasDelDia() +
            QStringLiteral(" CROSS JOIN q LEFT JOIN INV_Almacen a ON a.ALM_Clave = d.ALM_Clave "
                           "LEFT JOIN GEN_Producto pr ON pr.PRD_Codigo = d.PRD_Codigo "
                           "LEFT JOIN COM_OrdenCOMPRA o ON o.SMSC_FolioORC = c.COC_Folio "
                           "LEFT JOIN GEN_Proveedor pv ON pv.PRO_Clave = COALESCE(c.PRO_Clave, o.PRO_Clave) ") +
            FiltroEntradasDelDia() + listadas + QStringLiteral(") ") + kInventarioFaltante +
            QStringLiteral(" UNION ALL SELECT 3, CAST(Proveedor AS VARCHAR(30)), MAX(NombreProveedor), CtaProveedor FROM l "
                           "GROUP BY Proveedor, CtaProveedor "
                           "UNION ALL SELECT 4, '', '', MAX(CuentaIVA) FROM l WHERE Separa = 1 GROUP BY Separa "
                           "HAVING ROUND(SUM(Total - Subtotal), 4) <> 0"),
        v, fueraDeCatalogo);
}

// Uses the same inventory check as the entries, but takes the other account from each requisition
// line instead of from a supplier.
std::optional<QStringList> SinCuentaSalidas(sql::Conexion& con, int empresa, const QDate& dia, const RangoAlmacenes& rango,
                                            const QStringList& documentos, const QStringList& fueraDeCatalogo)
{
    // The company appears twice because both q and the main filter ask for it. The dates form a
    // half-open range, from the start of the day up to but not including the start of the next, so
    // a requisition stamped 23:59 is still included.
    QVariantList v{empresa, empresa, dia.startOfDay(), dia.addDays(1).startOfDay(), rango.primero, rango.ultimo};
    QString listadas;
    if (!documentos.isEmpty()) {
        // Each document key is split into three numbers, which must come in the order of the
        // columns named below: FOR_Clave, CRQ_Folio, ALM_Clave.
        const std::vector<std::vector<qint64>> claves = NumerosDeClaves(documentos, 3);
        listadas = QStringLiteral(" AND ") +
                   sql::CondicionTuplasEnteras(con.motor(),
                                               {QStringLiteral("c.FOR_Clave"), QStringLiteral("c.CRQ_Folio"),
                                                QStringLiteral("c.ALM_Clave")},
                                               claves, v);
    }
    // Only requisitions with status 'A' count. Class 5 skips lines whose amount is zero or null,
    // and DISTINCT merges lines of one folio that share product and account. The inventory classes
    // have no condition on the amount, so a zero line can still report its warehouse or product.
    return CuentasFaltantes(
        con, kParametrosFaltantes + QStringLiteral("l AS (SELECT ") + kColumnasInventario +
            QStringLiteral(", c.CRQ_Folio AS Folio, TRIM(COALESCE(d.DRQ_Cuenta, '')) AS CtaLinea, "
                           "COALESCE(d.DRQ_Importe, 0) AS Importe "
                           "FROM INV_CuerpoRequisicion c JOIN INV_DetalleRequisicion d ON d.EMP_Clave = c.EMP_Clave "
                           "AND d.FOR_Clave = c.FOR_Clave AND d.CRQ_Folio = c.CRQ_Folio AND d.ALM_Clave = c.ALM_Clave "
                           "CROSS JOIN q LEFT JOIN INV_Almacen a ON a.ALM_Clave = d.ALM_Clave "
                           "LEFT JOIN GEN_Producto pr ON pr.PRD_Codigo = d.PRD_Codigo "
                           "WHERE c.EMP_Clave = ? AND TRIM(COALESCE(c.CRQ_Estatus, '')) = 'A' AND c.CRQ_Fecha >= ? "
                           "AND c.CRQ_Fecha < ? AND c.ALM_Clave BETWEEN ? AND ?") +
            listadas + QStringLiteral(") ") + kInventarioFaltante +
            QStringLiteral(" UNION ALL SELECT DISTINCT 5, CAST(Folio AS VARCHAR(30)), Producto, CtaLinea FROM l WHERE "
                           "Importe <> 0"),
        v, fueraDeCatalogo);
}

}  // namespace provexa
