#include "accounting/poliza_pagos_caja.h"

#include <QStringList>
#include <QVariantList>

#include "accounting/cuentas_faltantes.h"
#include "accountinglink/clave_documento_poliza.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/listas_claves.h"
#include "platform/sql/procedimientos.h"

namespace provexa {

namespace {

// The day's live payment rows of alias `p`: binds the day and the next.
const QString kPagosCajaDelDia =
    QStringLiteral("COALESCE(TRIM(p.CPD_Estatus), '') <> 'C' AND p.CPD_Fecha >= ? AND p.CPD_Fecha < ?");

// Alias `p`'s day has no payments entry yet.
const QString kDiaCajaSinPoliza = QStringLiteral(
    " AND EXISTS (SELECT 1 FROM CXP_CajaPagadoraPago j WHERE j.CJP_Fecha = p.CPD_Fecha AND j.CJP_PolizaPagos = 0)");

// The day posted: exactly its own header, still unposted, takes the entry's number.
bool MarcaDiaCajaPosteado(sql::Conexion& con, const QDate& dia, int32_t numero)
{
    const int n = con.EjecutaCambio(QStringLiteral("UPDATE CXP_CajaPagadoraPago SET CJP_PolizaPagos = ?, ") + SumaVersion() +
                                        QStringLiteral(" WHERE CJP_Fecha = ? AND CJP_PolizaPagos = 0"),
                                    {numero, dia.startOfDay()});
    if (n < 0) return false;
    if (n != 1) {
        RegistraDocumentoModificado(con);
        return false;
    }
    return true;
}

// The day's header from unposted to pending (or back).
bool MarcaDiaCajaPendiente(sql::Conexion& con, const QDate& dia, bool pendiente)
{
    return CambiaTodasOModificado(con,
                                  QStringLiteral("UPDATE CXP_CajaPagadoraPago SET CJP_PolizaPagos = ?") +
                                      (pendiente ? QStringLiteral(", ") + SumaVersion() : QString()) +
                                      QStringLiteral(" WHERE CJP_Fecha = ? AND CJP_PolizaPagos = ?"),
                                  {pendiente ? kDiaCajaPolizaPendiente : 0, dia.startOfDay(),
                                   pendiente ? 0 : kDiaCajaPolizaPendiente},
                                  1);
}

// The key of the payment row where `rs` stands (its kind, year, folio and reference, the first
// four columns).
QString ClavePagoCaja(const sql::Recordset& rs)
{
    return ClaveDocumentoPoliza{{NuloALargo(rs.Campo(0)), NuloALargo(rs.Campo(1)), NuloALargo(rs.Campo(2))},
                                NuloATexto(rs.Campo(3))}
        .Texto();
}

// The payments of alias `p` among the run's list (keys as PagosCajaPorPostear gives them), their
// values appended to `v`: one condition of a fixed depth however many payments the day holds.
QString CondicionPagosListados(sql::Motor motor, const QStringList& pagos, QVariantList& v)
{
    std::vector<sql::LlaveMixta> llaves;
    llaves.reserve(size_t(pagos.size()));
    for (const QString& pago : pagos) {
        ClaveDocumentoPoliza k = ClaveDocumentoPoliza::De(pago, 3, true);
        llaves.push_back({std::move(k.numeros), {*k.referencia}});
    }
    return sql::CondicionTuplasMixtas(
        motor,
        {QStringLiteral("COALESCE(p.CPD_TipoDoc, 0)"), QStringLiteral("COALESCE(p.CPD_Anio, 0)"),
         QStringLiteral("COALESCE(p.CPD_FolioDoc, 0)")},
        {QStringLiteral("TRIM(COALESCE(p.CPD_Referencia, ''))")}, llaves, v);
}

// "kind-year-folio-reference" of the day's live payments while the day is not posted, in a
// stable order. The day's header is locked first (every save of the day claims it before it
// touches the payments), so the payments listed stay the day's until the run's day ends.
std::optional<QStringList> PagosCajaPorPostear(sql::Conexion& con, const QDate& dia)
{
    if (!con.Ejecuta(QStringLiteral("SELECT CJP_Fecha FROM CXP_CajaPagadoraPago WHERE CJP_Fecha = ? AND CJP_PolizaPagos = 0") +
                         sql::BloqueaFilasLeidas(con.motor()),
                     {dia.startOfDay()}))
        return std::nullopt;
    const RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT p.CPD_TipoDoc, p.CPD_Anio, COALESCE(p.CPD_FolioDoc, 0), "
                                                       "TRIM(COALESCE(p.CPD_Referencia, '')) FROM CXP_CajaPagadoraPagoDet p "
                                                       "WHERE ") +
                                            kPagosCajaDelDia + kDiaCajaSinPoliza + QStringLiteral(" ORDER BY 1, 2, 3, 4"),
                                        {dia.startOfDay(), dia.addDays(1).startOfDay()});
    if (!rs) return std::nullopt;
    QStringList claves;
    for (; !rs->EOF_(); rs->MoveNext())
        claves << ClavePagoCaja(*rs);
    return claves;
}

// The payments are summed exactly (four decimals): the cash office's credit is the sum of the
// debits, and the writer rounds each line to cents once.
bool PolizaPagosCaja(sql::LlamadaProcedimiento& p)
{
    const QDate dia = NuloAFecha(p.Arg(0));
    if (!dia.isValid()) return p.Falla(50000, QStringLiteral("Falta el día de la póliza."));
    int empresa = 0;
    if (!ClaveEmpresaDeLaLlamada(p, 2, empresa)) return false;
    QVariantList v{empresa, dia.startOfDay(), dia.addDays(1).startOfDay()};
    QString listados;
    if (const std::optional<QStringList> pagos = DocumentosDeLaLlamada(p.Arg(1)))
        listados = QStringLiteral(" AND ") + CondicionPagosListados(p.con.motor(), *pagos, v);
    RecordsetRef rs = p.Ejecuta(
        QStringLiteral("WITH q AS (SELECT COALESCE(MAX(TRIM(PAR_CtaCajaPagadora)), '') AS Caja FROM GEN_Empresa_Parametros "
                       "WHERE PAR_ClaveEmpresa = ?), "
                       "d AS (SELECT TRIM(COALESCE(p.CPD_CtaProveedor, '')) AS Cuenta, "
                       "ROUND(SUM(COALESCE(p.CPD_Total, 0)), 4) AS Importe FROM CXP_CajaPagadoraPagoDet p WHERE ") +
            kPagosCajaDelDia + kDiaCajaSinPoliza + listados +
            QStringLiteral(" GROUP BY TRIM(COALESCE(p.CPD_CtaProveedor, ''))), "
                           "s AS (SELECT 0 AS Lado, Cuenta, Importe FROM d "
                           "UNION ALL SELECT 1, (SELECT Caja FROM q), ROUND(SUM(Importe), 4) FROM d) "
                           "SELECT s.Importe AS TOTAL, s.Cuenta AS Cuenta, '' AS CentroCosto, '' AS Concepto, "
                           "CASE WHEN s.Lado = 1 THEN 'A' ELSE 'C' END AS tipo FROM s "
                           "WHERE s.Importe IS NOT NULL AND s.Importe <> 0 ORDER BY s.Lado, s.Cuenta"),
        v);
    if (!rs) return false;
    p.Devuelve(std::move(rs));
    return true;
}

}  // namespace

bool MarcarFacturasPagadas(sql::Conexion& con, int empresa, const QDate& dia, int32_t numero, const QString& tipo,
                           const std::optional<QStringList>& pagos)
{
    QVariantList v{numero, tipo.trimmed(), dia.startOfDay(), kFolioChequeCaja};
    // The day's payments of alias `p` (those of the list when there is one), each time with its values.
    const auto delDia = [&]() {
        v << dia.startOfDay() << dia.addDays(1).startOfDay();
        return pagos ? kPagosCajaDelDia + QStringLiteral(" AND ") + CondicionPagosListados(con.motor(), *pagos, v) : kPagosCajaDelDia;
    };
    QString sentencia = QStringLiteral(
        "UPDATE CXP_DetalleFacturas SET CXP_Pagado = 1, CXP_NoPoliza = ?, CXP_TipoPoliza = ?, "
        "CXP_FechaPoliza = ?, CXP_FolioCheque = ?, CXP_Estatus = 'P' "
        "WHERE COALESCE(CXP_Estatus, '') <> 'B' AND ("
        "(CXP_Tipo = 3 AND CXP_Folio IN (SELECT p.CPD_FolioDoc FROM CXP_CajaPagadoraPagoDet p "
        "WHERE p.CPD_TipoDoc = 1 AND ");
    sentencia += delDia();
    sentencia += QStringLiteral(" AND EXISTS (SELECT 1 FROM COM_OrdenCompraSolPago s WHERE s.SPA_FolioOC = p.CPD_FolioDoc))) "
                                "OR (CXP_Tipo = 1 AND CXP_Folio IN (SELECT e.CEC_Folio FROM CXP_CajaPagadoraPagoDet p "
                                "JOIN INV_CuerpoEntradaCompra e ON e.COC_Folio = p.CPD_FolioDoc WHERE p.CPD_TipoDoc = 1 AND ");
    sentencia += delDia();
    v << empresa;
    sentencia += QStringLiteral(" AND e.EMP_Clave = ? AND e.CEC_ForClave = 1 AND TRIM(COALESCE(e.CEC_Estatus, '')) = 'A')) "
                                "OR (CXP_Tipo = 2 AND CXP_Folio IN (SELECT p.CPD_FolioDoc FROM CXP_CajaPagadoraPagoDet p "
                                "WHERE p.CPD_TipoDoc = 2 AND ");
    sentencia += delDia();
    sentencia += QStringLiteral(")))");
    return con.EjecutaCambio(sentencia, v) >= 0;
}

namespace {

class PolizaDePagosCaja : public ClasePolizaQueMarca {
public:
    PolizaDePagosCaja();
    std::optional<LineasDePoliza> Lineas(const ConexionesPoliza& cx, const QDate& dia, const QString& concepto,
                                         const std::optional<QStringList>& documentos) const override;
    std::optional<QStringList> Documentos(const ConexionesPoliza& cx, const QDate& dia) const override;
    bool MarcaPendiente(const ConexionesPoliza& cx, const QDate& dia, const QStringList& documentos,
                        const QStringList& delDia, bool pendiente) const override;
    std::optional<QStringList> DocumentosIdos(const ConexionesPoliza& cx, const QDate& dia,
                                              const QStringList& pagos) const override;
    std::optional<QStringList> SinCuenta(const ConexionesPoliza& cx, const QDate& dia, const QStringList& pagos,
                                         const QStringList& fueraDeCatalogo) const override;
    bool DespuesDePoliza(const ConexionesPoliza& cx, const PolizaDelDia& poliza) const override;
};

}  // namespace

PolizaDePagosCaja::PolizaDePagosCaja()
    : ClasePolizaQueMarca({.forma = QStringLiteral("Cont_PolizaPagosCaja"),
                           .origen = QStringLiteral("PAGOSCAJA"),
                           .caption = QStringLiteral("Generación de póliza de Pagos en Caja"),
                           .encabezado = QStringLiteral("Generación de póliza de Pagos en Caja"),
                           .nombre = QStringLiteral("Pagos en Caja")})
{
}

std::optional<LineasDePoliza> PolizaDePagosCaja::Lineas(const ConexionesPoliza& cx, const QDate& dia,
                                                        const QString& concepto,
                                                        const std::optional<QStringList>& documentos) const
{
    return LineasDeProcedimientoPoliza(cx, QStringLiteral("CON_SP_PolizaPagosCaja"), {}, dia, concepto, documentos);
}

std::optional<QStringList> PolizaDePagosCaja::Documentos(const ConexionesPoliza& cx, const QDate& dia) const
{
    if (!cx.empresa) return std::nullopt;
    return PagosCajaPorPostear(*cx.empresa, dia);
}

// The day is closed as a whole: a payment of the day the run did not list (saved another way
// than the day's own save, which waits for the day's claim) leaves the day to the next run.
bool PolizaDePagosCaja::MarcaPendiente(const ConexionesPoliza& cx, const QDate& dia, const QStringList&,
                                       const QStringList& delDia, bool pendiente) const
{
    if (!cx.empresa) return false;
    if (pendiente) {
        const std::optional<QStringList> ahora = PagosCajaPorPostear(*cx.empresa, dia);
        if (!ahora) return false;
        if (*ahora != delDia) {
            RegistraDocumentoModificado(*cx.empresa);
            return false;
        }
    }
    return MarcaDiaCajaPendiente(*cx.empresa, dia, pendiente);
}

// A payment is gone when the day no longer holds it live.
std::optional<QStringList> PolizaDePagosCaja::DocumentosIdos(const ConexionesPoliza& cx, const QDate& dia,
                                                             const QStringList& pagos) const
{
    if (!cx.empresa) return std::nullopt;
    const RecordsetRef rs = cx.empresa->Ejecuta(
        QStringLiteral("SELECT p.CPD_TipoDoc, p.CPD_Anio, COALESCE(p.CPD_FolioDoc, 0), TRIM(COALESCE(p.CPD_Referencia, "
                       "'')) FROM CXP_CajaPagadoraPagoDet p WHERE ") +
            kPagosCajaDelDia,
        {dia.startOfDay(), dia.addDays(1).startOfDay()});
    if (!rs) return std::nullopt;
    QStringList idos = pagos;
    for (; !rs->EOF_(); rs->MoveNext())
        idos.removeAll(ClavePagoCaja(*rs));
    return idos;
}

// The company's cash-office account and the paid documents that would leave a line blank or on
// an account the chart does not have.
std::optional<QStringList> PolizaDePagosCaja::SinCuenta(const ConexionesPoliza& cx, const QDate& dia,
                                                        const QStringList& pagos,
                                                        const QStringList& fueraDeCatalogo) const
{
    if (!cx.empresa) return std::nullopt;
    QVariantList v{cx.claveEmpresa, dia.startOfDay(), dia.addDays(1).startOfDay()};
    const QString listados =
        pagos.isEmpty() ? QString() : QStringLiteral(" AND ") + CondicionPagosListados(cx.empresa->motor(), pagos, v);
    return CuentasFaltantes(*cx.empresa, 
        QStringLiteral("WITH q AS (SELECT COALESCE(MAX(TRIM(PAR_CtaCajaPagadora)), '') AS Caja FROM "
                       "GEN_Empresa_Parametros WHERE PAR_ClaveEmpresa = ?), "
                       "d AS (SELECT TRIM(COALESCE(p.CPD_CtaProveedor, '')) AS Cuenta, TRIM(COALESCE(p.CPD_Referencia, "
                       "'')) AS Referencia, TRIM(COALESCE(p.CPD_Beneficiario, '')) AS Beneficiario, "
                       "COALESCE(p.CPD_Total, 0) AS Importe FROM CXP_CajaPagadoraPagoDet p WHERE ") +
            kPagosCajaDelDia + kDiaCajaSinPoliza + listados +
            QStringLiteral(") SELECT 7 AS Clase, '' AS Clave, '' AS Nombre, q.Caja AS Cuenta FROM d CROSS JOIN q "
                           "GROUP BY q.Caja HAVING ROUND(SUM(d.Importe), 4) <> 0 "
                           "UNION ALL SELECT 8, Referencia, MAX(Beneficiario), Cuenta FROM d WHERE Importe <> 0 "
                           "GROUP BY Referencia, Cuenta"),
        v, fueraDeCatalogo);
}

// The invoices first: their statement reads the day's payments, which the day's mark then
// takes out of the next run.
bool PolizaDePagosCaja::DespuesDePoliza(const ConexionesPoliza& cx, const PolizaDelDia& p) const
{
    if (!cx.empresa) return false;
    if (p.documentos.isEmpty())
        return MarcarFacturasPagadas(*cx.empresa, cx.claveEmpresa, p.dia, p.numero, p.tipo) &&
               MarcaDiaCajaPosteado(*cx.empresa, p.dia, p.numero);
    // The day is posted whole: a payment of the day the run did not list (saved another way
    // than the day's own save, which waits for the day's lock) leaves the day to the next run.
    const std::optional<QStringList> delDia = PagosCajaPorPostear(*cx.empresa, p.dia);
    if (!delDia) return false;
    if (*delDia != p.listaDelDia) {
        RegistraDocumentoModificado(*cx.empresa);
        return false;
    }
    if (!MarcarFacturasPagadas(*cx.empresa, cx.claveEmpresa, p.dia, p.numero, p.tipo, p.documentos)) return false;
    return !p.cierraDia || MarcaDiaCajaPosteado(*cx.empresa, p.dia, p.numero);
}

std::unique_ptr<ClasePolizaQueMarca> ClasePolizaPagosCaja() { return std::make_unique<PolizaDePagosCaja>(); }

void RegistraProcedimientosPolizaPagosCaja()
{
    sql::RegistraProcedimiento(QStringLiteral("CON_SP_PolizaPagosCaja"), PolizaPagosCaja);
}

}  // namespace provexa
