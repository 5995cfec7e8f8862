/*
 * Checks a cheque, stores it with its documents, reads it back and cancels it. GuardaCheque,
 * GeneraCheque and CancelaCheque hand the work to the shared payout routines together with the one
 * PagoCheque object, whose overrides hold the steps that are particular to cheques. Those
 * overrides lead to GuardaPropioCheque and CancelaPropioCheque, which write the header, the
 * document rows and the paid marks and count on the caller for the transaction. The DatosCheque
 * travels by reference, so a save or a cancellation also changes what the caller holds.
 */
#include "treasury/pagos/cheque.h"

#include <QHash>
#include <algorithm>

#include "accountinglink/polizas_bancos.h"
#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/folios.h"
#include "core/limites_columna.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/conexion.h"
#include "treasury/pagos/clase_pago.h"
#include "treasury/pagos/folio_pago.h"
#include "treasury/pagos/poliza_pago.h"

namespace provexa::pagos {

namespace {

using namespace textos_cheque;

// Keeps what identifies each document and drops its name and amount; the order stays that of the
// rows. The keys are copied as they stand, so a caller that needs the canonical spelling must
// rewrite them in the rows first, as GuardaPropioCheque does.
std::vector<DocumentoAPagar> DocumentosAPagarCheque(const std::vector<RenglonDocumento>& renglones)
{
    std::vector<DocumentoAPagar> v;
    v.reserve(renglones.size());
    for (const RenglonDocumento& r : renglones) v.push_back({r.tipo, r.anio, r.clave, r.folioDoc});
    return v;
}

}  // namespace

std::optional<RechazoCheque> ValidaCheque(const DatosCheque& d, bool cancelado)
{
    // The date's own check runs only on a valid date, so a missing one gets kFaltaFecha and not a
    // message about its range.
    const std::optional<QString> fechaFuera =
        d.fecha.isValid() ? RevisaFechaDocumento(d.fecha, QStringLiteral("fecha del cheque")) : std::nullopt;
    // The whole table is built before a rule is looked at, so each condition and text must be
    // computable on a half-filled cheque. That is why the date's text goes through value_or: the
    // entry is built even when there is no refusal to read.
    const std::pair<bool, RechazoCheque> reglas[] = {
        {d.folio <= 0, {kFaltaFolioCheque, CampoCheque::Folio}},
        {!d.fecha.isValid(), {kFaltaFecha, CampoCheque::Fecha}},
        {fechaFuera.has_value(), {fechaFuera.value_or(QString()), CampoCheque::Fecha}},
        {d.tipoPoliza.trimmed().isEmpty() || d.nombreTipo.trimmed().isEmpty(), {kFaltaTipoPoliza, CampoCheque::Tipo}},
        {d.numeroPoliza == 0, {kFaltaNumero, CampoCheque::Numero}},
        {d.usuario == 0, {kFaltaUsuario, CampoCheque::Usuario}},
        {d.ctaBanco.trimmed().isEmpty() || d.nombreBanco.trimmed().isEmpty(), {kFaltaBanco, CampoCheque::Banco}},
        {d.numeroCheque == 0, {kFaltaCheque, CampoCheque::Cheque}},
        {d.ctaProveedor.trimmed().isEmpty() || d.nombreProveedor.trimmed().isEmpty(),
         {kFaltaProveedor, CampoCheque::Proveedor}},
        {d.beneficiario.trimmed().isEmpty(), {kFaltaBeneficiario, CampoCheque::Beneficiario}},
        {!TotalPagoCabe(d.total, d.documentos, [](const RenglonDocumento& r) { return r.importe; }),
         {textos_documentos::kTotalExcede, CampoCheque::Rejilla}},
        {d.total <= Moneda(), {kFaltaDocumentos, CampoCheque::Rejilla}},
        {std::any_of(d.documentos.begin(), d.documentos.end(),
                     [](const RenglonDocumento& r) { return r.importe <= Moneda(); }),
         {textos_documentos::kImporteNoPositivo, CampoCheque::Rejilla}},
        {cancelado, {kCancelado, CampoCheque::Folio}},
    };
    // The first failing rule wins, so the order of the table decides the message and the focus:
    // folio 0 with no date reports the folio. The row rule after the total matters too: amounts of
    // 150 and -50 add up to 100, which is above 0, and only the row rule refuses the -50.
    for (const auto& [falla, rechazo] : reglas)
        if (falla) return rechazo;
    return std::nullopt;
}

int32_t SiguienteFolioCheque(const ConexionRef& con)
{
    // MAX over an empty table is NULL, which COALESCE turns into 0, so the first folio is 1; with
    // 41 as the highest the answer is 42. It is a proposal only, since nothing reserves it until
    // the save. The 0 given after a failure is a folio ValidaCheque refuses.
    const RecordsetRef rs = LeeConReintento(con, QStringLiteral("SELECT COALESCE(MAX(CHE_Folio), 0) FROM CXP_Cheques"));
    if (!rs) return 0;
    return NuloALargo(rs->Campo(0)) + 1;
}

// Fills only what the tables hold. The looked-up names, the user number and the text of the total
// stay empty, so the result cannot go straight to ValidaCheque, which would stop at the missing
// type name at the latest.
std::optional<ChequeGuardado> LeeCheque(const ConexionRef& con, int32_t folio, bool& ok)
{
    ok = false;
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT CHE_Fecha, CHE_TipoPoliza, CHE_NoPoliza, CHE_CtaBanco, CHE_NoCheque, CHE_CtaProveedor, "
                       "CHE_Concepto, CHE_Beneficiario, CHE_Total, CHE_Estatus, CHE_Transferencia, CHE_ParaAbono, "
                       "VersionFila FROM CXP_Cheques WHERE CHE_Folio = ?"),
        {folio});
    if (!rs) return std::nullopt;
    // Set before the test for an empty result, so that an unknown folio (nothing, `ok` true) is
    // told apart from a failed read (nothing, `ok` false).
    ok = true;
    if (rs->EOF_()) return std::nullopt;
    ChequeGuardado c;
    DatosCheque& d = c.datos;
    d.folio = folio;
    d.fecha = NuloAFecha(rs->Campo(QStringLiteral("CHE_Fecha")));
    d.tipoPoliza = NuloATexto(rs->Campo(QStringLiteral("CHE_TipoPoliza"))).trimmed();
    d.numeroPoliza = NuloALargo(rs->Campo(QStringLiteral("CHE_NoPoliza")));
    d.ctaBanco = NuloATexto(rs->Campo(QStringLiteral("CHE_CtaBanco")));
    d.numeroCheque = NuloALargo(rs->Campo(QStringLiteral("CHE_NoCheque")));
    d.ctaProveedor = NuloATexto(rs->Campo(QStringLiteral("CHE_CtaProveedor")));
    d.concepto = NuloATexto(rs->Campo(QStringLiteral("CHE_Concepto")));
    d.beneficiario = NuloATexto(rs->Campo(QStringLiteral("CHE_Beneficiario")));
    d.total = LeeMoneda(rs->Campo(QStringLiteral("CHE_Total")));
    d.transferencia = NuloALargo(rs->Campo(QStringLiteral("CHE_Transferencia"))) != 0;
    d.paraAbono = NuloALargo(rs->Campo(QStringLiteral("CHE_ParaAbono"))) != 0;
    c.estatus = NuloATexto(rs->Campo(QStringLiteral("CHE_Estatus"))).trimmed();
    c.version = rs->Campo(QStringLiteral("VersionFila")).toLongLong();
    const RecordsetRef det = LeeConReintento(
        con,
        QStringLiteral("SELECT CHD_Tipo, CHD_Anio, CHD_Referencia, CHD_FolioDoc, CHD_Nombre, CHD_Importe FROM "
                       "CXP_ChequesDet WHERE CHD_Folio = ? ORDER BY CHD_Tipo, CHD_Anio, CHD_Referencia"),
        {folio});
    // The header was read, but without its documents the cheque would look like one that pays
    // nothing, so `ok` is taken back and the whole read counts as failed.
    if (!det) {
        ok = false;
        return std::nullopt;
    }
    for (; !det->EOF_(); det->MoveNext()) {
        RenglonDocumento r;
        r.tipo = NuloALargo(det->Campo(0));
        r.anio = NuloALargo(det->Campo(1));
        r.clave = NuloATexto(det->Campo(2));
        r.folioDoc = NuloALargo(det->Campo(3));
        r.nombre = NuloATexto(det->Campo(4));
        r.importe = LeeMoneda(det->Campo(5));
        d.documentos.push_back(std::move(r));
    }
    return c;
}

namespace {

// The names the cheque window gives its fields.
QString EtiquetaCampoCheque(const QString& columna)
{
    // The keys are in lower case because the lookup lowers the column name first; a new entry
    // written with capitals would never be found. Header and document columns share the table, and
    // a column that is not listed gives an empty label.
    static const QHash<QString, QString> nombres{
        {QStringLiteral("che_tipopoliza"), QStringLiteral("Tipo de póliza")},
        {QStringLiteral("che_ctabanco"), QStringLiteral("Cuenta de banco")},
        {QStringLiteral("che_ctaproveedor"), QStringLiteral("Cuenta del proveedor")},
        {QStringLiteral("che_concepto"), QStringLiteral("Concepto")},
        {QStringLiteral("che_beneficiario"), QStringLiteral("Beneficiario")},
        {QStringLiteral("che_total"), QStringLiteral("Total")},
        {QStringLiteral("chd_nombre"), QStringLiteral("Nombre")},
        {QStringLiteral("chd_importe"), QStringLiteral("Importe")},
        {QStringLiteral("chd_referencia"), QStringLiteral("Referencia")},
    };
    return nombres.value(columna.toLower());
}

// The cheque's own part of the save, inside its transaction: the keys in their canonical
// spelling, the total as the sum of the documents stored, each document checked again against
// the live payouts, header 'G', its documents and the paid marks of their invoices.
std::optional<QString> GuardaPropioCheque(const ConexionRef& con, int empresa, DatosCheque& d, int32_t folio,
                                          int32_t numero)
{
    // Three answers are possible: no value for a failure, a non-empty text for a refusal, and the
    // empty text once everything is written.
    sql::Conexion& c = *con;
    // Done before the list of documents is built, so the checks against other payouts, the stored
    // rows and the paid marks all use one spelling. The caller's rows keep the new spelling even
    // if the save is refused further on.
    for (RenglonDocumento& x : d.documentos) x.clave = ClaveDocumentoGuardada(x.tipo, x.clave);
    // What is stored as the cheque's total is what its stored documents add up to.
    const std::optional<Moneda> total = SumaExacta(d.documentos, [](const RenglonDocumento& x) { return x.importe; });
    if (!total) return std::nullopt;
    const std::vector<DocumentoAPagar> documentos = DocumentosAPagarCheque(d.documentos);
    bool ok = false;
    // `ok` separates a query that failed from one that found nothing; both come back without a
    // value, so it must be tested before the result is.
    const auto vigente = PrimerPagoVigente(con, documentos, PoliticaCheque().ordenVigentes, ok);
    if (!ok) return std::nullopt;
    if (vigente) return *vigente;
    const auto ajeno = PrimerReciboAjeno(con, documentos, ok);
    if (!ok) return std::nullopt;
    if (ajeno) return *ajeno;
    // What each field holds, checked against its column before anything is written: both
    // engines refuse alike what one would store and the other refuse in English.
    LimitesTabla cabeza, renglones;
    if (!cabeza.Lee(c, QStringLiteral("CXP_Cheques")) || !renglones.Lee(c, QStringLiteral("CXP_ChequesDet")))
        return std::nullopt;
    // Misfits are gathered over the header and all the documents before refusing, so one message
    // names them all. The values checked are the ones the inserts store, trimmed accounts and
    // exact total included; keep both places alike when a field changes.
    QStringList noCaben;
    cabeza.Revisa({QStringLiteral("CHE_TipoPoliza"), QStringLiteral("CHE_CtaBanco"), QStringLiteral("CHE_CtaProveedor"),
                   QStringLiteral("CHE_Concepto"), QStringLiteral("CHE_Beneficiario"), QStringLiteral("CHE_Total")},
                  {d.tipoPoliza, d.ctaBanco.trimmed(), d.ctaProveedor.trimmed(), d.concepto, d.beneficiario,
                   total->Texto()},
                  noCaben, EtiquetaCampoCheque);
    // Counts from 1 for the message: a misfit in the third row is reported with " del documento
    // 3".
    int n = 0;
    for (const RenglonDocumento& x : d.documentos)
        renglones.Revisa({QStringLiteral("CHD_Nombre"), QStringLiteral("CHD_Importe"), QStringLiteral("CHD_Referencia")},
                         {x.nombre, x.importe.Texto(), x.clave}, noCaben, EtiquetaCampoCheque,
                         QStringLiteral(" del documento %1").arg(++n));
    if (!noCaben.isEmpty()) return MensajeValoresNoCaben(noCaben);
    // The parameter can store the cheque as a transfer even when `d.transferencia` is false; `d`
    // itself is not changed to match.
    const bool transferencia = Parametros().PAR_MomentoPagadoCheque || d.transferencia;
    // Folio and journal number come from the arguments and not from `d`, whose own values may
    // differ when the folio was chosen again. Anything but one inserted row counts as a failure.
    if (c.EjecutaCambio(
            QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, CHE_NoPoliza, CHE_CtaBanco, "
                           "CHE_NoCheque, CHE_CtaProveedor, CHE_Concepto, CHE_Beneficiario, CHE_Total, CHE_Estatus, "
                           "CHE_Transferencia, CHE_ParaAbono, VersionFila) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'G', ?, ?, ?)"),
            {folio, d.fecha, d.tipoPoliza, numero, d.ctaBanco.trimmed(), d.numeroCheque, d.ctaProveedor.trimmed(),
             d.concepto, d.beneficiario, total->Texto(), transferencia ? 1 : 0, d.paraAbono ? 1 : 0,
             qlonglong(VersionInicial())}) != 1)
        return std::nullopt;
    // The values follow the column list passed below, where the year comes last, after the key.
    std::vector<QVariantList> filas;
    for (const RenglonDocumento& x : d.documentos)
        filas.push_back({folio, x.tipo, x.folioDoc, x.nombre, x.importe.Texto(), x.clave, x.anio});
    if (!InsertaRenglonesPago(c, QStringLiteral("CXP_ChequesDet"),
                              {QStringLiteral("CHD_Folio"), QStringLiteral("CHD_Tipo"), QStringLiteral("CHD_FolioDoc"),
                               QStringLiteral("CHD_Nombre"), QStringLiteral("CHD_Importe"), QStringLiteral("CHD_Referencia"),
                               QStringLiteral("CHD_Anio")},
                              filas))
        return std::nullopt;
    if (!MarcaPagado(c, empresa, documentos, {numero, d.tipoPoliza, d.fecha, folio})) return std::nullopt;
    // The total is handed back only after the last write went through, so a failed save leaves the
    // caller's total as it was.
    d.total = *total;
    return QString();
}

// The cheque's own part of its cancellation: the marks of its stored documents cleared; `d`
// becomes the stored cheque.
bool CancelaPropioCheque(const ConexionRef& con, int empresa, DatosCheque& d)
{
    // The stored cheque is read again because CancelaCheque fills in only the folio; a missing
    // cheque is a failure here.
    bool ok = false;
    const auto guardado = LeeCheque(con, d.folio, ok);
    if (!ok || !guardado) return false;
    d = guardado->datos;
    // Only documents with an amount above 0 have their marks cleared; a stored row of 0 is passed
    // over.
    std::vector<RenglonDocumento> pagados;
    for (const RenglonDocumento& r : d.documentos)
        if (r.importe > Moneda()) pagados.push_back(r);
    // Of the mark's values only the folio is filled in; the journal number, type and date stay
    // empty.
    return MarcaNoPagado(*con, empresa, DocumentosAPagarCheque(pagados), {0, {}, {}, d.folio});
}

// Describes a cheque to the shared payout routines: the base takes its table, texts and rules, the
// overrides its own steps. It keeps no data of a particular cheque, which is what lets one object
// serve every call.
class PagoCheque final : public ClasePago<DatosCheque, CampoCheque> {
public:
    // Designated initialisers must follow the order in which the base's structure declares its
    // fields. The two statuses that bar a cancellation are set in cheques_entregados.cpp: 'C' when
    // the cheque enters a cash desk list, 'E' when it is handed over.
    PagoCheque()
        : ClasePago({.tabla = QStringLiteral("CXP_Cheques"),
                     .prefijo = QStringLiteral("CHE_"),
                     .clase = QStringLiteral("CHEQUE"),
                     .procedimiento = QStringLiteral("CON_SP_PolizaCheques"),
                     .titulo = kTituloCheque,
                     .moduloBitacora = modulo_bitacora::kCheque,
                     .bitacora = QStringLiteral("Cheque No.: "),
                     .bitacoraPoliza = QStringLiteral("Cheque No.: "),
                     .generada = kGenerada,
                     .otro = QStringLiteral("otro cheque"),
                     .numeroBanco = NumeroBancoPago::DeCheque,
                     .notaNumeroTrasOtra = true,
                     .pregunta1 = kPregunta1,
                     .pregunta2 = kPregunta2,
                     .noCancelable = {{QStringLiteral("E"), kEntregado}, {QStringLiteral("C"), kEnCaja}},
                     .cancelado = QStringLiteral("Cheque cancelado con éxito.")},
                    CampoCheque::Rejilla)
    {
    }

    std::optional<RechazoCheque> Valida(const DatosCheque& d, bool cancelado) const override
    {
        return ValidaCheque(d, cancelado);
    }
    QString Revisa(const DatosCheque& d) const override
    {
        // What Generar refuses in the cheque itself is refused for every caller of the save; what
        // the window looked up (the names of its keys) is the window's.
        if (!d.fecha.isValid()) return kFaltaFecha;
        if (const auto fuera = RevisaFechaDocumento(d.fecha, QStringLiteral("fecha del cheque"))) return *fuera;
        if (std::any_of(d.documentos.begin(), d.documentos.end(),
                        [](const RenglonDocumento& r) { return r.importe <= Moneda(); }))
            return textos_documentos::kImporteNoPositivo;
        // No finding becomes the empty text, which stands for an accepted cheque.
        return PrimeraClaveSinForma(DocumentosAPagarCheque(d.documentos)).value_or(QString());
    }
    std::optional<QString> Guarda(const ConexionRef& con, int empresa, DatosCheque& d, int32_t folio,
                                  int32_t numero) const override
    {
        return GuardaPropioCheque(con, empresa, d, folio, numero);
    }
    bool Cancela(const ConexionRef& con, int empresa, DatosCheque& d) const override
    {
        return CancelaPropioCheque(con, empresa, d);
    }
    // Its marks follow the entry's number.
    bool Renumera(sql::Conexion& c, int empresa, const DatosCheque& d, int32_t numero) const override
    {
        // The number written is the argument and not `d.numeroPoliza`; type, date and folio are
        // repeated as in the save.
        return MarcaPagado(c, empresa, DocumentosAPagarCheque(d.documentos), {numero, d.tipoPoliza, d.fecha, d.folio});
    }
};

// Built on the first call, once, even if several threads arrive together.
const PagoCheque& ClaseCheque()
{
    static const PagoCheque k;
    return k;
}

}  // namespace

ResultadoGuardaCheque GuardaCheque(const ContextoSesion& ctx, DatosCheque& d,
                                   const std::function<int32_t()>& numeroPolizaNuevo, const TomaNumeroBanco& tomaNumero)
{
    return GuardaPago(ctx, ClaseCheque(), d, numeroPolizaNuevo, tomaNumero);
}

ResultadoGenera GeneraCheque(const ContextoSesion& ctx, DatosCheque& d,
                             bool nuevo, bool cancelado, int64_t version)
{
    return GeneraPago(ctx, ClaseCheque(), d, nuevo, cancelado, version);
}

bool CancelaCheque(const ContextoSesion& ctx, int32_t folio, int64_t version,
                   const QString& textoTotal)
{
    // The folio is enough: CancelaPropioCheque replaces the rest with the stored cheque.
    DatosCheque d;
    d.folio = folio;
    return CancelaPago(ctx, ClaseCheque(), d, version, textoTotal);
}

}  // namespace provexa::pagos
