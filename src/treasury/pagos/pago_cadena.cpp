#include "treasury/pagos/pago_cadena.h"

#include <algorithm>

#include "accountinglink/polizas_bancos.h"
#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/moneda_bd.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/conexion.h"
#include "treasury/pagos/clase_pago.h"
#include "platform/sql/procedimientos.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/pagos/folio_pago.h"
#include "treasury/pagos/poliza_pago.h"

namespace provexa::pagos {

namespace {

using namespace textos_pago_cadena;

const TablaFolioPago kTablaPagoCadena{QStringLiteral("CXP_CadenaProductivaPago"), QStringLiteral("CPP_Folio")};

// Documents a statement: a payment's few hundred stay far below every engine's limit of values.
constexpr size_t kDocumentosPorSentenciaPagoCadena = 100;

// The chain rows of the documents, in live chains, from one state to the other; then every
// chain turns 'P' while a row of it is paid and back to 'G' when none is.
bool CambiaEstadoEnCadenas(sql::Conexion& c, const std::vector<DocumentoAPagar>& documentos, bool pagados)
{
    const QString nuevo = pagados ? QStringLiteral("P") : QStringLiteral("G");
    const QString previo = pagados ? QStringLiteral("G") : QStringLiteral("P");
    for (size_t i = 0; i < documentos.size(); i += kDocumentosPorSentenciaPagoCadena) {
        const std::vector<DocumentoAPagar> tramo(
            documentos.begin() + i,
            documentos.begin() + std::min(documentos.size(), i + kDocumentosPorSentenciaPagoCadena));
        QVariantList v{nuevo, previo};
        const QString condicion =
            CondicionDocumentosPago(QStringLiteral("CPD_TipoDoc"), QStringLiteral("CPD_Anio"),
                                    QStringLiteral("CPD_Referencia"), tramo, v, QStringLiteral("CPD_FolioDoc"));
        if (c.EjecutaCambio(QStringLiteral("UPDATE CXP_CadenaProductivaDet SET CPD_Estatus = ? WHERE CPD_Estatus = ? AND "
                                           "EXISTS (SELECT 1 FROM CXP_CadenaProductiva k WHERE k.CAP_Folio = "
                                           "CXP_CadenaProductivaDet.CPD_Folio AND k.CAP_Estatus <> 'B') AND ") +
                                condicion,
                            v) < 0)
            return false;
    }
    // A chain window loaded before sees its chain changed (its version moves with its state).
    return c.EjecutaCambio(QStringLiteral("UPDATE CXP_CadenaProductiva SET CAP_Estatus = ?, ") + SumaVersion() +
                               QStringLiteral(" WHERE CAP_Estatus = ? AND ") + (pagados ? QString() : QStringLiteral("NOT ")) +
                               QStringLiteral("EXISTS (SELECT 1 FROM CXP_CadenaProductivaDet d WHERE d.CPD_Folio = "
                                              "CXP_CadenaProductiva.CAP_Folio AND d.CPD_Estatus = 'P')"),
                           {nuevo, previo}) >= 0;
}

// CON_SP_PolizaCadena (payment folio): one debit line per paid document on the supplier account
// its chain row keeps (a live chain's row first), for the amount paid, then one credit line on
// the bank's account for the payment's total, the exact sum of the documents (the writer rounds
// each line once and evens the sides out); no concept, no cost centre, no mark. A payment
// without documents gives no row: nothing to book. Documents in the order of their key.
// An order's chain row is found by its folio too: a chain saved before keys were stored in one
// spelling may hold "0100" for the payment's "100" (chains hold no instalments).
bool PolizaCadenaPago(sql::LlamadaProcedimiento& p)
{
    const qlonglong folio = NuloALargo(p.Arg(0));
    RecordsetRef rs = p.Ejecuta(
        QStringLiteral(
            "SELECT TOTAL, Cuenta, CentroCosto, Concepto, tipo, Senal FROM ("
            "SELECT ROUND(d.CPPD_Importe, 4) AS TOTAL, COALESCE((SELECT x.CPD_CtaProveedor FROM CXP_CadenaProductivaDet x JOIN "
            "CXP_CadenaProductiva y ON y.CAP_Folio = x.CPD_Folio WHERE x.CPD_TipoDoc = d.CPPD_Tipo AND "
            "x.CPD_Anio = d.CPPD_Anio AND (x.CPD_Referencia = d.CPPD_Referencia OR (x.CPD_TipoDoc IN (1, 3) AND "
            "x.CPD_FolioDoc = d.CPPD_FolioDoc AND x.CPD_Referencia NOT LIKE '%-%' AND "
            "d.CPPD_Referencia NOT LIKE '%-%')) ORDER BY CASE WHEN y.CAP_Estatus <> 'B' "
            "THEN 0 ELSE 1 END, y.CAP_Folio LIMIT 1), '') AS Cuenta, '' AS CentroCosto, '' AS Concepto, 'C' AS tipo, "
            "'' AS Senal, 0 AS Lado, d.CPPD_Tipo AS Clase, d.CPPD_Anio AS Anio, d.CPPD_Referencia AS Referencia "
            "FROM CXP_CadenaProductivaPago c JOIN CXP_CadenaProductivaPagoDet d ON d.CPPD_Folio = c.CPP_Folio "
            "WHERE c.CPP_Folio = ? "
            "UNION ALL "
            "SELECT (SELECT ROUND(SUM(x.CPPD_Importe), 4) FROM CXP_CadenaProductivaPagoDet x "
            "WHERE x.CPPD_Folio = c.CPP_Folio), c.CPP_CtaBanco, '', '', 'A', '', 1, 0, 0, '' FROM CXP_CadenaProductivaPago c "
            "WHERE c.CPP_Folio = ? AND EXISTS (SELECT 1 FROM CXP_CadenaProductivaPagoDet d WHERE d.CPPD_Folio = c.CPP_Folio)"
            ") x ORDER BY Lado, Clase, Anio, Referencia"),
        {folio, folio});
    if (!rs) return false;
    p.Devuelve(std::move(rs));
    return true;
}

}  // namespace

std::optional<RechazoPagoCadena> ValidaPagoCadena(const DatosPagoCadena& d, bool cancelado)
{
    const std::pair<bool, RechazoPagoCadena> reglas[] = {
        {d.folio <= 0, {kFaltaFolioPago, CampoPagoCadena::Folio}},
        {!d.fecha.isValid(), {kFaltaFechaPago, CampoPagoCadena::Fecha}},
        {d.tipoPoliza.trimmed().isEmpty() || d.nombreTipo.trimmed().isEmpty(), {kFaltaTipoPago, CampoPagoCadena::Tipo}},
        {d.numeroPoliza == 0, {kFaltaNumeroPago, CampoPagoCadena::Numero}},
        {d.usuario == 0, {kFaltaUsuarioPago, CampoPagoCadena::Usuario}},
        {d.ctaBanco.trimmed().isEmpty() || d.nombreBanco.trimmed().isEmpty(), {kFaltaBancoPago, CampoPagoCadena::Banco}},
        {d.concepto.trimmed().isEmpty(), {kFaltaConcepto, CampoPagoCadena::Concepto}},
        {!TotalPagoCabe(d.total, d.documentos, [](const RenglonDocumento& r) { return r.importe; }),
         {textos_documentos::kTotalExcede, CampoPagoCadena::Rejilla}},
        {d.total <= Moneda(), {kFaltaDocumentosPago, CampoPagoCadena::Rejilla}},
        {cancelado, {kPagoCancelado, CampoPagoCadena::Folio}},
    };
    for (const auto& [falla, rechazo] : reglas)
        if (falla) return rechazo;
    return std::nullopt;
}

int32_t SiguienteFolioPagoCadena(const ConexionRef& con) { return SiguienteFolioPago(con, kTablaPagoCadena); }

std::optional<PagoCadenaGuardado> LeePagoCadena(const ConexionRef& con, int32_t folio, bool& ok)
{
    ok = false;
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT CPP_Fecha, CPP_FechaVen, CPP_TipoPoliza, CPP_NoPoliza, CPP_CtaBanco, CPP_Concepto, "
                       "CPP_Total, CPP_Estatus, VersionFila FROM CXP_CadenaProductivaPago WHERE CPP_Folio = ?"),
        {folio});
    if (!rs) return std::nullopt;
    ok = true;
    if (rs->EOF_()) return std::nullopt;
    PagoCadenaGuardado g;
    DatosPagoCadena& d = g.datos;
    d.folio = folio;
    d.fecha = NuloAFecha(rs->Campo(QStringLiteral("CPP_Fecha")));
    d.fechaVen = NuloAFecha(rs->Campo(QStringLiteral("CPP_FechaVen")));
    d.tipoPoliza = NuloATexto(rs->Campo(QStringLiteral("CPP_TipoPoliza"))).trimmed();
    d.numeroPoliza = NuloALargo(rs->Campo(QStringLiteral("CPP_NoPoliza")));
    d.ctaBanco = NuloATexto(rs->Campo(QStringLiteral("CPP_CtaBanco")));
    d.concepto = NuloATexto(rs->Campo(QStringLiteral("CPP_Concepto")));
    d.total = LeeMoneda(rs->Campo(QStringLiteral("CPP_Total")));
    g.estatus = NuloATexto(rs->Campo(QStringLiteral("CPP_Estatus"))).trimmed();
    g.version = rs->Campo(QStringLiteral("VersionFila")).toLongLong();
    const RecordsetRef det = LeeConReintento(
        con,
        QStringLiteral("SELECT CPPD_Tipo, CPPD_Anio, CPPD_Referencia, CPPD_FolioDoc, CPPD_Nombre, CPPD_Importe FROM "
                       "CXP_CadenaProductivaPagoDet WHERE CPPD_Folio = ? ORDER BY CPPD_Tipo, CPPD_Anio, CPPD_Referencia"),
        {folio});
    if (!det) {
        ok = false;
        return std::nullopt;
    }
    d.documentos = RenglonesDocumentoPago(*det, false);
    return g;
}

namespace {

// The payment's own part of the save, inside its transaction: the keys in their canonical
// spelling, the total as the sum of the documents stored, each document checked again (not paid
// by a live chain payment, cheque or dispatch, in a live chain with its row unpaid), header 'G',
// its documents, the paid marks of their invoices, their chain rows and chains 'P'.
std::optional<QString> GuardaPropioPagoCadena(const ConexionRef& con, int empresa, DatosPagoCadena& d, int32_t folio,
                                              int32_t numero)
{
    sql::Conexion& c = *con;
    for (RenglonDocumento& x : d.documentos) x.clave = ClaveDocumentoGuardada(x.tipo, x.clave);
    // What is stored as the payment's total is what its stored documents add up to.
    const std::optional<Moneda> total = SumaExacta(d.documentos, [](const RenglonDocumento& x) { return x.importe; });
    if (!total) return std::nullopt;
    const std::vector<DocumentoAPagar> documentos = DocumentosAPagarDe(d.documentos);
    bool ok = false;
    if (const auto vigente = PrimerPagoVigente(con, documentos, PoliticaPagoCadena().ordenVigentes, ok); vigente)
        return *vigente;
    if (!ok) return std::nullopt;
    if (const auto fuera = PrimerFueraDeCadena(con, documentos, ok); fuera) return *fuera;
    if (!ok) return std::nullopt;
    if (const auto ajeno = PrimerReciboAjeno(con, documentos, ok); ajeno) return *ajeno;
    if (!ok) return std::nullopt;
    if (c.EjecutaCambio(QStringLiteral("INSERT INTO CXP_CadenaProductivaPago (CPP_Folio, CPP_Fecha, CPP_FechaVen, "
                                       "CPP_TipoPoliza, CPP_NoPoliza, CPP_CtaBanco, CPP_Concepto, CPP_Total, CPP_Estatus, "
                                       "VersionFila) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'G', ?)"),
                        {folio, d.fecha, d.fechaVen.isValid() ? QVariant(d.fechaVen) : QVariant(), d.tipoPoliza, numero,
                         d.ctaBanco.trimmed(), d.concepto, total->Texto(), qlonglong(VersionInicial())}) != 1)
        return std::nullopt;
    std::vector<QVariantList> filas;
    for (const RenglonDocumento& x : d.documentos)
        filas.push_back({folio, x.tipo, x.folioDoc, x.nombre, x.importe.Texto(), x.clave, AnioDocumento(x.tipo, x.anio)});
    if (!InsertaRenglonesPago(c, QStringLiteral("CXP_CadenaProductivaPagoDet"),
                              {QStringLiteral("CPPD_Folio"), QStringLiteral("CPPD_Tipo"), QStringLiteral("CPPD_FolioDoc"),
                               QStringLiteral("CPPD_Nombre"), QStringLiteral("CPPD_Importe"),
                               QStringLiteral("CPPD_Referencia"), QStringLiteral("CPPD_Anio")},
                              filas))
        return std::nullopt;
    if (!MarcaPagado(c, empresa, documentos, {numero, d.tipoPoliza, d.fecha, folio})) return std::nullopt;
    if (!CambiaEstadoEnCadenas(c, documentos, true)) return std::nullopt;
    return QString();
}

// The payment's own part of its cancellation: the marks of its stored documents cleared and
// their chain rows (and chains left without a paid row) back to 'G'; `d` becomes the stored payment.
bool CancelaPropioPagoCadena(const ConexionRef& con, int empresa, DatosPagoCadena& d)
{
    bool ok = false;
    const auto guardado = LeePagoCadena(con, d.folio, ok);
    if (!ok || !guardado) return false;
    d = guardado->datos;
    std::vector<RenglonDocumento> pagados;
    for (const RenglonDocumento& r : d.documentos)
        if (r.importe > Moneda()) pagados.push_back(r);
    const std::vector<DocumentoAPagar> documentos = DocumentosAPagarDe(pagados);
    return MarcaNoPagado(*con, empresa, documentos, {0, {}, {}, d.folio}) && CambiaEstadoEnCadenas(*con, documentos, false);
}

class PagoDeCadena final : public ClasePago<DatosPagoCadena, CampoPagoCadena> {
public:
    PagoDeCadena()
        : ClasePago({.tabla = kTablaPagoCadena.tabla,
                     .prefijo = QStringLiteral("CPP_"),
                     .clase = QStringLiteral("CADENA"),
                     .procedimiento = QStringLiteral("CON_SP_PolizaCadena"),
                     .titulo = kTituloPagoCadena,
                     .moduloBitacora = modulo_bitacora::kPagoCadenaProductiva,
                     .bitacora = QStringLiteral("Pago Cadena Productiva No.: "),
                     .bitacoraPoliza = QStringLiteral("Cheque No.: "),
                     .generada = kPolizaGenerada,
                     .otro = kOtroPagoCadena,
                     .notaFolioSiempre = true,
                     .pregunta1 = kPreguntaPago1,
                     .pregunta2 = kPreguntaPago2,
                     .cancelado = QStringLiteral("Pago Cadena productiva cancelado con éxito.")},
                    CampoPagoCadena::Rejilla)
    {
    }

    std::optional<RechazoPagoCadena> Valida(const DatosPagoCadena& d, bool cancelado) const override
    {
        return ValidaPagoCadena(d, cancelado);
    }
    QString Revisa(const DatosPagoCadena& d) const override
    {
        // What Generar refuses in the payment itself is refused for every caller of the save (its
        // total is what its documents add up to); what the window looked up is the window's.
        if (!d.fecha.isValid()) return kFaltaFechaPago;
        const std::optional<Moneda> total = SumaExacta(d.documentos, [](const RenglonDocumento& x) { return x.importe; });
        if (total && *total <= Moneda()) return kFaltaDocumentosPago;
        return PrimeraClaveSinForma(DocumentosAPagarDe(d.documentos)).value_or(QString());
    }
    std::optional<QString> Guarda(const ConexionRef& con, int empresa, DatosPagoCadena& d, int32_t folio,
                                  int32_t numero) const override
    {
        return GuardaPropioPagoCadena(con, empresa, d, folio, numero);
    }
    bool Cancela(const ConexionRef& con, int empresa, DatosPagoCadena& d) const override
    {
        return CancelaPropioPagoCadena(con, empresa, d);
    }
    // Its marks follow the entry's number.
    bool Renumera(sql::Conexion& c, int empresa, const DatosPagoCadena& d, int32_t numero) const override
    {
        return MarcaPagado(c, empresa, DocumentosAPagarDe(d.documentos), {numero, d.tipoPoliza, d.fecha, d.folio});
    }
};

const PagoDeCadena& ClasePagoCadena()
{
    static const PagoDeCadena k;
    return k;
}

}  // namespace

ResultadoGuardaPagoCadena GuardaPagoCadena(const ContextoSesion& ctx, DatosPagoCadena& d,
                                           const std::function<int32_t()>& numeroPolizaNuevo)
{
    // A chain payment takes no bank number: the save needs no accounting connection.
    return GuardaPago(ctx, ClasePagoCadena(), d, numeroPolizaNuevo, {});
}

ResultadoGeneraPagoCadena GeneraPagoCadena(const ContextoSesion& ctx, DatosPagoCadena& d, bool nuevo, bool cancelado,
                                           int64_t version)
{
    return GeneraPago(ctx, ClasePagoCadena(), d, nuevo, cancelado, version);
}

bool CancelaPagoCadena(const ContextoSesion& ctx, int32_t folio, int64_t version,
                       const QString& textoTotal)
{
    DatosPagoCadena d;
    d.folio = folio;
    return CancelaPago(ctx, ClasePagoCadena(), d, version, textoTotal);
}

void RegistraProcedimientosPagoCadena()
{
    sql::RegistraProcedimiento(QStringLiteral("CON_SP_PolizaCadena"), PolizaCadenaPago);
}

}  // namespace provexa::pagos
