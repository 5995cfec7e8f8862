/*
 * Turns a day's committed official receipts into balanced journal lines, and afterwards pays those
 * same receipts with the number, type and day of the entry. One filter and its matching list of
 * values pick the receipts for the lines, the account check and the folio list, so the three agree
 * on what belongs to the day. The class methods mostly check the company connection and pass on
 * the folio given at construction. Between posting and payment a receipt can be held by a pending
 * mark in SPA_Poliza, which takes it out of that filter.
 */
#include "accounting/poliza_recibos_oficiales.h"

#include <QStringList>
#include <QVariantList>
#include <map>
#include <memory>
#include <utility>

#include "accounting/cuentas_faltantes.h"
#include "accountinglink/clave_documento_poliza.h"
#include "budget/presupuesto_cuenta.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/listas_claves.h"
#include "platform/sql/procedimientos.h"
#include "treasury/marcas/pagar_ro.h"

namespace provexa {

namespace {

// The day's receipts of alias `c` (see the header): binds the day, the next day and, when
// `conFolio`, the folio.
QString FiltroRecibosDelDia(bool conFolio)
{
    // The placeholders stand in the order day, next day, folio, and ValoresRecibosDelDia must
    // supply them in that order. The COALESCE calls make a Null status, entry number or type count
    // as empty or 0. A receipt already marked pending has a nonzero SPA_Poliza and so drops out
    // here. EXISTS tests for lines without joining them, so a receipt with three lines still
    // appears once.
    return QStringLiteral("COALESCE(TRIM(c.SPA_Estatus), '') = '' AND COALESCE(c.SPA_Poliza, 0) = 0 "
                          "AND COALESCE(TRIM(c.SPA_TipoPol), '') = '' AND COALESCE(c.SPA_Tipo, 0) <> 2 "
                          "AND c.SPA_FechaComprometido >= ? AND c.SPA_FechaComprometido < ? "
                          "AND EXISTS (SELECT 1 FROM COM_VDReciboSolicPagoD x WHERE x.SPA_Folio = c.SPA_Folio)") +
           (conFolio ? QStringLiteral(" AND c.SPA_Folio = ?") : QString());
}

QVariantList ValoresRecibosDelDia(const QDate& dia, int32_t folio)
{
    // The range is half open: for 5 March it runs from 5 March 00:00 up to, but not including, 6
    // March 00:00, so a receipt stamped 23:59 on the 5th is in and one at midnight of the 6th is
    // out.
    QVariantList v{dia.startOfDay(), dia.addDays(1).startOfDay()};
    // The folio is bound only when it is not 0, the same test callers use for `conFolio`; if the
    // two differed, the number of values would not match the placeholders.
    if (folio != 0) v << folio;
    return v;
}

// Every amount is summed exactly (four decimals): the supplier's credit, made of the same
// amounts, balances the debits and retentions, and the writer rounds each line to cents once.
bool PolizaRecibosOficiales(sql::LlamadaProcedimiento& p)
{
    const QDate dia = NuloAFecha(p.Arg(0));
    if (!dia.isValid()) return p.Falla(50000, QStringLiteral("Falta el día de la póliza."));
    const int32_t folio = int32_t(NuloALargo(p.Arg(1)));
    // `v` is filled in the order the placeholders appear in the statement: the day's values first,
    // then whatever the list condition appends. Keep the list condition after the day's filter in
    // the text.
    QVariantList v = ValoresRecibosDelDia(dia, folio);
    QString listados;
    if (const std::optional<QStringList> documentos = DocumentosDeLaLlamada(p.Arg(2)))
        listados = QStringLiteral(" AND ") + CondicionFoliosPoliza(p.con.motor(), QStringLiteral("c.SPA_Folio"), *documentos, v);
    RecordsetRef rs = p.Ejecuta(
        QStringLiteral("WITH r AS (SELECT c.SPA_Folio, TRIM(COALESCE(c.SPA_CuentaIVA, '')) AS CuentaIVA, "
                       "COALESCE(c.SPA_ImporteIVA, 0) AS IVA, TRIM(COALESCE(c.SPA_CuentaProv, '')) AS Proveedor, "
                       "(SELECT COALESCE(SUM(d.SPD_ImporteActual), 0) FROM COM_VDReciboSolicPagoD d "
                       "WHERE d.SPA_Folio = c.SPA_Folio) AS Lineas, "
                       "(SELECT COALESCE(SUM(t.SPA_Importe), 0) FROM COM_VDReciboSolicPagoRet t "
                       "WHERE t.SPA_Folio = c.SPA_Folio) AS Retenciones FROM COM_VDReciboSolicPago c WHERE ") +
            FiltroRecibosDelDia(folio != 0) + listados +
            QStringLiteral(
                "), s AS (SELECT 0 AS Lado, TRIM(COALESCE(d.SPD_Cuenta, '')) AS Cuenta, "
                "TRIM(COALESCE(d.SPD_CCosto, '')) AS CC, ROUND(SUM(COALESCE(d.SPD_ImporteActual, 0)), 4) AS Importe "
                "FROM r JOIN COM_VDReciboSolicPagoD d ON d.SPA_Folio = r.SPA_Folio "
                "GROUP BY TRIM(COALESCE(d.SPD_Cuenta, '')), TRIM(COALESCE(d.SPD_CCosto, '')) "
                "UNION ALL SELECT 1, CuentaIVA, '', ROUND(SUM(IVA), 4) FROM r GROUP BY CuentaIVA "
                "UNION ALL SELECT 2, TRIM(COALESCE(t.SPA_CuentaRet, '')), '', ROUND(SUM(COALESCE(t.SPA_Importe, 0)), 4) "
                "FROM r JOIN COM_VDReciboSolicPagoRet t ON t.SPA_Folio = r.SPA_Folio "
                "GROUP BY TRIM(COALESCE(t.SPA_CuentaRet, '')) "
                "UNION ALL SELECT 3, Proveedor, '', ROUND(SUM(Lineas - Retenciones + IVA), 4) FROM r GROUP BY Proveedor) "
                "SELECT s.Importe AS TOTAL, s.Cuenta AS Cuenta, s.CC AS CentroCosto, '' AS Concepto, "
                "CASE WHEN s.Lado >= 2 THEN 'A' ELSE 'C' END AS tipo, '' AS Senal FROM s "
                "WHERE s.Importe IS NOT NULL AND s.Importe <> 0 ORDER BY s.Lado, s.Cuenta, s.CC"),
        v);
    if (!rs) return false;
    p.Devuelve(std::move(rs));
    return true;
}

}  // namespace

// Returns an empty list when the day has no receipts and nullopt only when the query fails;
// callers must keep the two apart. The lock suffix depends on the engine and goes last in the
// statement, after ORDER BY.
std::optional<QList<int32_t>> RecibosOficialesDelDia(sql::Conexion& con, const QDate& dia, int32_t folio)
{
    const RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT c.SPA_Folio FROM COM_VDReciboSolicPago c WHERE ") +
                                            FiltroRecibosDelDia(folio != 0) + QStringLiteral(" ORDER BY c.SPA_Folio") +
                                            sql::BloqueaFilasLeidas(con.motor()),
                                        ValoresRecibosDelDia(dia, folio));
    if (!rs) return std::nullopt;
    QList<int32_t> folios;
    for (; !rs->EOF_(); rs->MoveNext()) folios << int32_t(NuloALargo(rs->Campo(0)));
    return folios;
}

bool PagaRecibosOficialesDelDia(sql::Conexion& con, const PolizaDelDia& poliza, int32_t folio,
                                const FuenteAsignado& asignado)
{
    // An empty day is not an error: the loop below has nothing to do and the result is true.
    std::optional<QList<int32_t>> folios = RecibosOficialesDelDia(con, poliza.dia, folio);
    if (!folios) return false;
    // This step gets the folio list itself and must succeed before the first receipt is paid.
    if (!FoliosQueMarcaLaPoliza(con, poliza, *folios)) return false;
    const marcas::PolizaPago pago{poliza.numero, poliza.tipo, poliza.dia};
    // Stops at the first receipt that does not end as Hecho. Receipts paid earlier in the loop are
    // not undone here, so the caller has to roll back its transaction on false.
    for (const int32_t f : *folios)
        if (marcas::PagarRO(con, f, pago, asignado) != marcas::FinPagoRO::Hecho) return false;
    return true;
}

namespace {

std::vector<std::vector<int>> FoliosRecibosListados(const QStringList& documentos)
{
    // Each key holds a single number, the folio, so every tuple has one element, matching the one
    // column named in the conditions below.
    return NumerosDeClaves<int>(documentos, 1);
}

// The listed receipts from without an entry to pending (or back), all of them or none.
bool MarcaRecibosPendientes(sql::Conexion& con, const QStringList& documentos, bool pendiente)
{
    // The first value is the new mark and the second the one the row must hold now: marking goes
    // from 0 to pending, unmarking from pending to 0. The condition on the folios appends its own
    // values after these two.
    QVariantList v{pendiente ? kReciboPolizaPendiente : 0, pendiente ? 0 : kReciboPolizaPendiente};
    const QString listados =
        sql::CondicionTuplasEnteras(con.motor(), {QStringLiteral("SPA_Folio")}, FoliosRecibosListados(documentos), v);
    // The expected row count is the size of the list, so a receipt whose mark or status has
    // changed meanwhile makes the count fall short. The row version is raised only when marking,
    // not when the mark is taken back.
    return CambiaTodasOModificado(con,
                                  QStringLiteral("UPDATE COM_VDReciboSolicPago SET SPA_Poliza = ?") +
                                      (pendiente ? QStringLiteral(", ") + SumaVersion() : QString()) +
                                      QStringLiteral(" WHERE COALESCE(SPA_Poliza, 0) = ? AND "
                                                     "COALESCE(TRIM(SPA_Estatus), '') = '' AND ") +
                                      listados,
                                  v, documentos.size());
}

std::optional<QStringList> RecibosIdos(sql::Conexion& con, const QStringList& documentos)
{
    QVariantList v;
    const QString listados =
        sql::CondicionTuplasEnteras(con.motor(), {QStringLiteral("SPA_Folio")}, FoliosRecibosListados(documentos), v);
    // Asks for the receipts that are still there, since a deleted row cannot be returned by a
    // query; the missing ones are found by subtraction.
    const RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT SPA_Folio FROM COM_VDReciboSolicPago WHERE "
                                                       "COALESCE(TRIM(SPA_Estatus), '') <> 'B' AND ") +
                                            listados,
                                        v);
    if (!rs) return std::nullopt;
    QStringList idos = documentos;
    // Removes each receipt found, leaving those deleted or with status 'B'. With 7, 8 and 9
    // listed, 8 in status 'B' and 9 deleted, the query returns 7 and the result is 8 and 9.
    // ClavesDeFolios builds the text so that it matches the list's own keys.
    for (; !rs->EOF_(); rs->MoveNext()) idos.removeAll(ClavesDeFolios({int32_t(NuloALargo(rs->Campo(0)))}).first());
    return idos;
}

// What carries the accounts of the day's receipts (see CuentasFaltantes): their lines, tax,
// retention and supplier accounts.
std::optional<QStringList> SinCuentaRecibos(sql::Conexion& con, const QDate& dia, int32_t folio,
                                            const QStringList& documentos, const QStringList& fueraDeCatalogo)
{
    QVariantList v = ValoresRecibosDelDia(dia, folio);
    // An empty list means no restriction here, so all the day's receipts are examined.
    const QString listados =
        documentos.isEmpty()
            ? QString()
            : QStringLiteral(" AND ") + CondicionFoliosPoliza(con.motor(), QStringLiteral("c.SPA_Folio"), documentos, v);
    // Amounts are tested row by row, not by their sum, so an account whose +100 and -100 cancel
    // out in the entry is still checked. The supplier account is checked for each receipt whatever
    // its net.
    return CuentasFaltantes(
        con,
        QStringLiteral("WITH r AS (SELECT c.SPA_Folio AS Folio, TRIM(COALESCE(c.SPA_CuentaIVA, '')) AS CuentaIVA, "
                       "COALESCE(c.SPA_ImporteIVA, 0) AS IVA, TRIM(COALESCE(c.SPA_CuentaProv, '')) AS Proveedor "
                       "FROM COM_VDReciboSolicPago c WHERE ") +
            FiltroRecibosDelDia(folio != 0) + listados +
            QStringLiteral(") SELECT 11 AS Clase, CAST(r.Folio AS VARCHAR(30)) AS Clave, CAST(d.SPD_Renglon AS VARCHAR(30)) "
                           "AS Nombre, TRIM(COALESCE(d.SPD_Cuenta, '')) AS Cuenta FROM r JOIN COM_VDReciboSolicPagoD d "
                           "ON d.SPA_Folio = r.Folio WHERE COALESCE(d.SPD_ImporteActual, 0) <> 0 "
                           "UNION ALL SELECT 12, CAST(Folio AS VARCHAR(30)), '', CuentaIVA FROM r WHERE IVA <> 0 "
                           "UNION ALL SELECT 13, CAST(r.Folio AS VARCHAR(30)), '', TRIM(COALESCE(t.SPA_CuentaRet, '')) "
                           "FROM r JOIN COM_VDReciboSolicPagoRet t ON t.SPA_Folio = r.Folio "
                           "WHERE COALESCE(t.SPA_Importe, 0) <> 0 "
                           "UNION ALL SELECT 14, CAST(Folio AS VARCHAR(30)), '', Proveedor FROM r"),
        v, fueraDeCatalogo);
}

}  // namespace

bool ConfirmaTodosLosRecibos(int32_t folio, const QString& empresa, const QString& caption)
{
    // The question is skipped, and the run allowed, when a folio was chosen or the company name
    // lacks the marker text.
    if (folio != 0 || !empresa.contains(QLatin1String("Marseno"), Qt::CaseSensitive)) return true;
    return Pregunta(textos_polizas::kTodosLosRecibos, caption, Botones::SiNo, Icono::Pregunta, 1) == Respuesta::Si;
}

PolizaDeRecibosOficiales::PolizaDeRecibosOficiales(int32_t folio)
    : ClasePolizaQueMarca({.forma = QStringLiteral("Cont_PolizaRO"),
                           .origen = QStringLiteral("RECIBOS"),
                           .caption = QStringLiteral("Generación de póliza de Recibos Oficiales"),
                           .encabezado = QStringLiteral("Generación de póliza de Recibos Oficiales"),
                           .nombre = QStringLiteral("Recibos Oficiales")}),
      folio_(folio),
      // The assigned budget of an account and cost centre is read once in a run.
      asignado_(AsignadoDeLaCorrida())
{
}

std::optional<LineasDePoliza> PolizaDeRecibosOficiales::Lineas(const ConexionesPoliza& cx, const QDate& dia,
                                                             const QString& concepto,
                                                             const std::optional<QStringList>& documentos) const
{
    // The procedure reads the day as argument 0, the folio as argument 1 and the optional list as
    // argument 2, so the folio has to stay the first extra argument.
    return LineasDeProcedimientoPoliza(cx, QStringLiteral("CON_SP_PolizaRecibosOficiales"), {folio_}, dia, concepto,
                                       documentos);
}

std::optional<QStringList> PolizaDeRecibosOficiales::Documentos(const ConexionesPoliza& cx, const QDate& dia) const
{
    // Without a company connection the result is nullopt, a failure, and not an empty list, which
    // would mean that the day has no receipts.
    if (!cx.empresa) return std::nullopt;
    const std::optional<QList<int32_t>> folios = RecibosOficialesDelDia(*cx.empresa, dia, folio_);
    if (!folios) return std::nullopt;
    return ClavesDeFolios(*folios);
}

bool PolizaDeRecibosOficiales::MarcaPendiente(const ConexionesPoliza& cx, const QDate&, const QStringList& documentos,
                                            const QStringList&, bool pendiente) const
{
    return cx.empresa && MarcaRecibosPendientes(*cx.empresa, documentos, pendiente);
}

std::optional<QStringList> PolizaDeRecibosOficiales::DocumentosIdos(const ConexionesPoliza& cx, const QDate&,
                                                                  const QStringList& documentos) const
{
    if (!cx.empresa) return std::nullopt;
    return RecibosIdos(*cx.empresa, documentos);
}

std::optional<QStringList> PolizaDeRecibosOficiales::SinCuenta(const ConexionesPoliza& cx, const QDate& dia,
                                                             const QStringList& documentos,
                                                             const QStringList& fueraDeCatalogo) const
{
    if (!cx.empresa) return std::nullopt;
    return SinCuentaRecibos(*cx.empresa, dia, folio_, documentos, fueraDeCatalogo);
}

// A claim is paid over the folio of the run that claimed it.
QVariantMap PolizaDeRecibosOficiales::Alcance() const { return {{QStringLiteral("folio"), folio_}}; }

bool PolizaDeRecibosOficiales::DespuesDePoliza(const ConexionesPoliza& cx, const PolizaDelDia& p) const
{
    // The folio saved with the claim wins over this object's own: a claim made for folio 12 is
    // paid for 12 even by an object built with 0. The receipts are paid on the company connection,
    // while the budget source is obtained from the accounting one.
    return cx.empresa && PagaRecibosOficialesDelDia(*cx.empresa, p, p.alcance.value(QStringLiteral("folio"), folio_).toInt(),
                                                    asignado_(cx.contable));
}

std::unique_ptr<PolizaDeRecibosOficiales> ClasePolizaRO(int32_t folio)
{
    return std::make_unique<PolizaDeRecibosOficiales>(folio);
}

void RegistraProcedimientosPolizaRO()
{
    // The name must match the one Lineas calls, and registration has to come before the first run.
    sql::RegistraProcedimiento(QStringLiteral("CON_SP_PolizaRecibosOficiales"), PolizaRecibosOficiales);
}

}  // namespace provexa
