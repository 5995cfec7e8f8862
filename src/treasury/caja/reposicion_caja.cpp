/*
 * Replenishes the paying cash office: a payment from a bank account covers a set of its stored
 * paid days, and those days are marked 'P' with the accounting entry's data. DiasPorReponer offers
 * the days with the version read, that version travels through the grid rows as text, and the save
 * claims a day only while it still holds it. PagoReposicion plugs the replenishment's checks,
 * save, cancellation and renumbering into the shared payment flow, which the public save, generate
 * and cancel functions call. Cancelling offers the covered days again. The entry's lines come from
 * a query registered by name, so RegistraProcedimientosReposicion has to run before that name is
 * called.
 */
#include "treasury/caja/reposicion_caja.h"

#include <QHash>

#include "accountinglink/polizas_bancos.h"
#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/moneda_bd.h"
#include "core/redondeo.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/conexion.h"
#include "treasury/pagos/clase_pago.h"
#include "platform/sql/procedimientos.h"
#include "treasury/pagos/cheque.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/pagos/folio_pago.h"
#include "treasury/pagos/poliza_pago.h"

namespace provexa::caja {

using namespace pagos;
using namespace textos_reposicion;

namespace {

// Gives both the folio numbering and the payment description below their table name, so the two
// cannot drift apart.
const TablaFolioPago kTablaReposicion{QStringLiteral("CXP_CajaPagadoraReposicion"), QStringLiteral("CPR_Folio")};

// CON_SP_PolizaReposicion (folio): the cash office's account charged and the bank's credited,
// both with the replenishment's total; no row for one without days (nothing to book).
bool PolizaReposicionCaja(sql::LlamadaProcedimiento& p)
{
    const qlonglong folio = NuloALargo(p.Arg(0));
    // UNION ALL promises no row order, so Lado (0 for the charge, 1 for the credit) fixes it. The
    // folio is bound three times, once for each side and once for the EXISTS test that requires a
    // stored day.
    RecordsetRef rs = p.Ejecuta(
        QStringLiteral("SELECT TOTAL, Cuenta, CentroCosto, Concepto, tipo, Senal FROM ("
                       "SELECT r.CPR_Total AS TOTAL, r.CPR_CtaCajaPagadora AS Cuenta, '' AS CentroCosto, '' AS Concepto, "
                       "'C' AS tipo, '' AS Senal, 0 AS Lado FROM CXP_CajaPagadoraReposicion r WHERE r.CPR_Folio = ? "
                       "UNION ALL "
                       "SELECT r.CPR_Total, r.CPR_CtaBanco, '', '', 'A', '', 1 FROM CXP_CajaPagadoraReposicion r "
                       "WHERE r.CPR_Folio = ?) x WHERE EXISTS (SELECT 1 FROM CXP_CajaPagadoraReposicionDet d WHERE "
                       "d.CPRD_Folio = ?) ORDER BY Lado"),
        {folio, folio, folio});
    // Only a failed read returns false. A replenishment without days still hands back its empty
    // recordset and counts as success.
    if (!rs) return false;
    p.Devuelve(std::move(rs));
    return true;
}

// A paid day's amount as its payments entry credited the cash office: the day's exact total
// rounded to cents once, as the entry writer rounds a line. Replenishing each day by that
// amount charges the cash office back exactly what left it, where the days' exact sum rounded
// once would leave up to half a cent a day behind.
Moneda ImporteDiaRepuesto(const QVariant& totalDia) { return Redondea2Moneda(LeeMoneda(totalDia)); }

// The chosen days' amounts and the total read again from the stored days, under the payout
// turn: what the replenishment stores and books never rests on what a window held. A day no
// longer stored keeps its amount (its claim then refuses the save). False after a failure.
bool ImportesDiasGuardados(sql::Conexion& c, DatosReposicion& d)
{
    // With no days the text would end in "IN ()", which is not valid SQL. The total is left as it
    // came.
    if (d.dias.empty()) return true;
    QStringList marcas;
    QVariantList fechas;
    // One marker per day with its date bound in the same order: three days give "IN (?, ?, ?)" and
    // three dates.
    for (const DiaReposicion& x : d.dias) {
        marcas << QStringLiteral("?");
        fechas << x.fecha;
    }
    const RecordsetRef rs = c.Ejecuta(QStringLiteral("SELECT CJP_Fecha, CJP_Total FROM CXP_CajaPagadoraPago WHERE "
                                                     "CJP_Fecha IN (") +
                                          marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                      fechas);
    if (!rs) return false;
    QHash<QDate, Moneda> importes;
    // Each day is rounded before the sum. Days of 100.004 and 200.004 become 100.00 and 200.00, a
    // total of 300.00, where their exact sum of 300.008 would round to 300.01.
    for (; !rs->EOF_(); rs->MoveNext()) importes.insert(NuloAFecha(rs->Campo(0)), ImporteDiaRepuesto(rs->Campo(1)));
    for (DiaReposicion& x : d.dias) x.importe = importes.value(x.fecha, x.importe);
    const std::optional<Moneda> total = SumaExacta(d.dias, [](const DiaReposicion& x) { return x.importe; });
    // The sum has no value when it cannot be held exactly. By then the days' amounts in `d` are
    // already replaced while its total is still the old one, so the caller must give up the save
    // on false.
    if (!total) return false;
    d.total = *total;
    return true;
}

}  // namespace

// Returns the first rule broken, in the order of the table, so the order decides which message the
// user sees and which field it points to. With both folio and date missing, only the folio is
// reported; a cancelled replenishment is told so only when nothing else fails.
std::optional<RechazoReposicion> ValidaReposicion(const DatosReposicion& d, bool cancelado)
{
    using namespace textos_cheque;
    // Each condition is worked out while the table is built, before the first one is looked at, so
    // a condition cannot count on an earlier one having passed. The check that the total fits
    // comes before the one for a positive total, so its message wins when both fail.
    const std::pair<bool, RechazoReposicion> reglas[] = {
        {d.folio <= 0, {kFaltaFolioCheque, CampoReposicion::Folio}},
        {!d.fecha.isValid(), {kFaltaFecha, CampoReposicion::Fecha}},
        {d.tipoPoliza.trimmed().isEmpty() || d.nombreTipo.trimmed().isEmpty(), {kFaltaTipoPoliza, CampoReposicion::Tipo}},
        {d.numeroPoliza == 0, {kFaltaNumero, CampoReposicion::Numero}},
        {d.usuario == 0, {kFaltaUsuario, CampoReposicion::Usuario}},
        {d.ctaBanco.trimmed().isEmpty() || d.nombreBanco.trimmed().isEmpty(), {kFaltaBanco, CampoReposicion::Banco}},
        {d.numeroCheque == 0, {kFaltaCheque, CampoReposicion::Cheque}},
        {d.ctaCaja.trimmed().isEmpty() || d.nombreCaja.trimmed().isEmpty(), {kFaltaCaja, CampoReposicion::Caja}},
        {d.beneficiario.trimmed().isEmpty(), {kFaltaBeneficiario, CampoReposicion::Beneficiario}},
        {!pagos::TotalPagoCabe(d.total, d.dias, [](const DiaReposicion& x) { return x.importe; }),
         {pagos::textos_documentos::kTotalExcede, CampoReposicion::Dias}},
        {d.total <= Moneda(), {kFaltaDias, CampoReposicion::Dias}},
        {cancelado, {kCancelado, CampoReposicion::Folio}},
    };
    for (const auto& [falla, rechazo] : reglas)
        if (falla) return rechazo;
    return std::nullopt;
}

// The columns must stay in the order of columna_reposicion and of the texts built by
// RenglonDiaReposicion. The date is the key as text, which works because that function writes it
// in one fixed format. The version has no width: it is carried for the save, not shown.
pagos::DefinicionLista DefinicionListaReposicion()
{
    pagos::DefinicionLista d;
    d.columnas = {{QStringLiteral("Fecha"), 1500, false, false},
                  {QStringLiteral("Importe"), 1500, true, false},
                  {QStringLiteral("Version"), 0, false, true}};
    d.columnaClave = columna_reposicion::kFecha;
    d.claveTexto = true;
    d.columnaImporte = columna_reposicion::kImporte;
    d.conImporte = true;
    d.titulo = kTituloReposicion;
    d.duplicado = kDiaAgregado;
    d.pregunta = kQuitarDia;
    return d;
}

// DiasDeRenglones reads this row back, so the date format and the column order must change in both
// together.
QStringList RenglonDiaReposicion(const DiaReposicion& dia)
{
    return {dia.fecha.toString(QStringLiteral("dd/MM/yyyy")), pagos::TextoImporteLista(dia.importe),
            QString::number(dia.version)};
}

std::vector<DiaReposicion> DiasDeRenglones(const std::vector<QStringList>& renglones)
{
    using namespace columna_reposicion;
    std::vector<DiaReposicion> v;
    for (const QStringList& r : renglones) {
        const Moneda importe = TextoAMoneda(r.value(kImporte));
        if (importe <= Moneda()) continue;
        v.push_back({QDate::fromString(r.value(kFecha).trimmed(), QStringLiteral("dd/MM/yyyy")), importe,
                     r.value(kVersion).toLongLong()});
    }
    return v;
}

int32_t SiguienteFolioReposicion(const ConexionRef& con) { return SiguienteFolioPago(con, kTablaReposicion); }

// No value means the read failed; an empty list means there is nothing to replenish. The amounts
// are rounded per day exactly as the save does it, so an unchanged day is shown with the amount
// that will be stored. The version read here is what the save later compares.
std::optional<std::vector<DiaReposicion>> DiasPorReponer(const ConexionRef& con)
{
    const RecordsetRef rs = LeeConReintento(
        con, QStringLiteral("SELECT CJP_Fecha, CJP_Total, VersionFila FROM CXP_CajaPagadoraPago WHERE CJP_Estatus NOT IN "
                            "('C', 'P') ORDER BY CJP_Fecha"));
    if (!rs) return std::nullopt;
    std::vector<DiaReposicion> v;
    for (; !rs->EOF_(); rs->MoveNext())
        v.push_back({NuloAFecha(rs->Campo(0)), ImporteDiaRepuesto(rs->Campo(1)), rs->Campo(2).toLongLong()});
    return v;
}

std::optional<ReposicionGuardada> LeeReposicion(const ConexionRef& con, int32_t folio, bool& ok)
{
    // `ok` tells the two empty results apart: false for a failed read, true for a folio that does
    // not exist.
    ok = false;
    const RecordsetRef rs = LeeConReintento(
        con, QStringLiteral("SELECT * FROM CXP_CajaPagadoraReposicion WHERE CPR_Folio = ?"), {folio});
    if (!rs) return std::nullopt;
    ok = true;
    if (rs->EOF_()) return std::nullopt;
    const auto campo = [&rs](const char* c) { return rs->Campo(QString::fromLatin1(c)); };
    ReposicionGuardada r;
    // The names of the entry type, bank and cash office and the user are not filled here, yet
    // ValidaReposicion requires them, so the caller has to set them before validating.
    DatosReposicion& d = r.datos;
    d.folio = folio;
    d.fecha = NuloAFecha(campo("CPR_Fecha"));
    d.tipoPoliza = NuloATexto(campo("CPR_TipoPoliza")).trimmed();
    d.numeroPoliza = NuloALargo(campo("CPR_NoPoliza"));
    d.ctaBanco = NuloATexto(campo("CPR_CtaBanco")).trimmed();
    d.numeroCheque = NuloALargo(campo("CPR_NoCheque"));
    d.ctaCaja = NuloATexto(campo("CPR_CtaCajaPagadora")).trimmed();
    d.concepto = NuloATexto(campo("CPR_Concepto"));
    d.beneficiario = NuloATexto(campo("CPR_Beneficiario"));
    d.total = LeeMoneda(campo("CPR_Total"));
    d.transferencia = NuloALargo(campo("CPR_Transferencia")) != 0;
    d.paraAbono = NuloALargo(campo("CPR_ParaAbono")) != 0;
    r.estatus = NuloATexto(campo("CPR_Estatus")).trimmed();
    r.version = campo("VersionFila").toLongLong();
    const RecordsetRef det = LeeConReintento(
        con,
        QStringLiteral("SELECT CPRD_Fecha, CPRD_Importe FROM CXP_CajaPagadoraReposicionDet WHERE CPRD_Folio = ? ORDER "
                       "BY CPRD_Fecha"),
        {folio});
    if (!det) {
        // The header was read, but without its days the replenishment would look empty, so the
        // whole read counts as failed.
        ok = false;
        return std::nullopt;
    }
    // The amounts are those stored with the replenishment, not the days' present totals. The
    // version is 0 because it is not read, so these days cannot serve to claim anything.
    for (; !det->EOF_(); det->MoveNext()) d.dias.push_back({NuloAFecha(det->Campo(0)), LeeMoneda(det->Campo(1)), 0});
    return r;
}

namespace {

// The replenishment's own part of the save, inside its transaction: each day's amount and the
// total read again from the stored days, header 'G', its days, and the days claimed by one
// statement ('P' with the entry's data and the cash-office account) where each still holds the
// version read.
std::optional<QString> GuardaPropiaReposicion(const ConexionRef& con, DatosReposicion& d, int32_t folio, int32_t numero)
{
    // Three outcomes: no value for a failure, a text for a refusal, an empty text for success.
    // Header and rows are written before the days are claimed, so the first two rely on the
    // surrounding transaction being undone.
    sql::Conexion& c = *con;
    // Must come first: the header, the rows and the caller's `d` all take the amounts this sets.
    if (!ImportesDiasGuardados(c, d)) return std::nullopt;
    if (c.EjecutaCambio(QStringLiteral("INSERT INTO CXP_CajaPagadoraReposicion (CPR_Folio, CPR_Fecha, CPR_TipoPoliza, "
                                       "CPR_NoPoliza, CPR_CtaBanco, CPR_NoCheque, CPR_CtaCajaPagadora, CPR_Concepto, "
                                       "CPR_Beneficiario, CPR_Total, CPR_Estatus, CPR_Transferencia, CPR_ParaAbono, "
                                       "VersionFila) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'G', ?, ?, ?)"),
                        {folio, d.fecha, d.tipoPoliza.trimmed(), numero, d.ctaBanco.trimmed(), d.numeroCheque,
                         d.ctaCaja.trimmed(), d.concepto, d.beneficiario, d.total.Texto(), d.transferencia ? 1 : 0,
                         d.paraAbono ? 1 : 0, qlonglong(VersionInicial())}) != 1)
        return std::nullopt;
    std::vector<QVariantList> filas;
    QStringList condiciones;
    // The values follow the order of the markers: four for the SET part, then a date and a version
    // per day, so two days make eight. `d.dias` must not be empty, or the condition would be "AND
    // ()"; Revisa refuses that case.
    QVariantList valores{d.tipoPoliza.trimmed(), numero, d.fecha, d.ctaCaja.trimmed()};
    for (const DiaReposicion& x : d.dias) {
        filas.push_back({folio, x.fecha, x.importe.Texto()});
        // Date and version are tested as a pair, so one day's version can never vouch for another
        // day.
        condiciones << QStringLiteral("(CJP_Fecha = ? AND VersionFila = ?)");
        valores << x.fecha << qlonglong(x.version);
    }
    if (!InsertaRenglonesPago(c, QStringLiteral("CXP_CajaPagadoraReposicionDet"),
                              {QStringLiteral("CPRD_Folio"), QStringLiteral("CPRD_Fecha"), QStringLiteral("CPRD_Importe")},
                              filas))
        return std::nullopt;
    // Every day claimed as it was read: a day replenished or saved again meanwhile refuses the save.
    const int reclamados = c.EjecutaCambio(
        QStringLiteral("UPDATE CXP_CajaPagadoraPago SET CJP_TipoPoliza = ?, CJP_NoPoliza = ?, CJP_FechaPoliza = ?, "
                       "CJP_Estatus = 'P', CJP_CtaCaja = ?, ") +
            SumaVersion() + QStringLiteral(" WHERE CJP_Estatus NOT IN ('C', 'P') AND (") +
            condiciones.join(QStringLiteral(" OR ")) + QLatin1Char(')'),
        valores);
    if (reclamados < 0) return std::nullopt;
    // With three days chosen and one changed meanwhile, two rows are updated and the save is
    // refused. The same day listed twice is refused as well, since it updates a single row.
    if (reclamados != int(d.dias.size())) return kDiaYaRepuesto;
    return QString();
}

// The replenishment's own part of its cancellation: its stored days offered again, without
// entry data. `d` is the replenishment as the window loaded it.
bool CancelaPropiaReposicion(const ConexionRef& con, DatosReposicion& d)
{
    // Works from the stored rows of the folio, not from `d.dias`. Raising the version makes stale
    // any copy of these days read earlier. Zero rows changed is accepted; only a negative count is
    // a failure.
    return con->EjecutaCambio(QStringLiteral("UPDATE CXP_CajaPagadoraPago SET CJP_TipoPoliza = '', CJP_NoPoliza = 0, "
                                             "CJP_FechaPoliza = ?, CJP_Estatus = '', CJP_CtaCaja = '', ") +
                                  SumaVersion() +
                                  QStringLiteral(" WHERE CJP_Estatus = 'P' AND CJP_Fecha IN (SELECT CPRD_Fecha FROM "
                                                 "CXP_CajaPagadoraReposicionDet WHERE CPRD_Folio = ?)"),
                              {QDate(1900, 1, 1), d.folio}) >= 0;
}

class PagoReposicion final : public pagos::ClasePago<DatosReposicion, CampoReposicion> {
public:
    // The procedure name must match the one given to RegistraProcedimientosReposicion, and the
    // prefix the column names of the table.
    PagoReposicion()
        : ClasePago({.tabla = kTablaReposicion.tabla,
                     .prefijo = QStringLiteral("CPR_"),
                     .clase = QStringLiteral("REPOSICION"),
                     .procedimiento = QStringLiteral("CON_SP_PolizaReposicion"),
                     .titulo = kTituloReposicion,
                     .moduloBitacora = modulo_bitacora::kReposicionCajaPagadora,
                     .bitacora = QStringLiteral("Reposición No.: "),
                     .bitacoraPoliza = QStringLiteral("Reposición No.: "),
                     .generada = textos_cheque::kGenerada,
                     .otro = kOtraReposicion,
                     .numeroBanco = pagos::NumeroBancoPago::DeReposicion,
                     .pregunta1 = textos_cheque::kPregunta1,
                     .pregunta2 = textos_cheque::kPregunta2,
                     .noCancelable = {{QStringLiteral("B"), kReposicionCancelada}},
                     .cancelado = QStringLiteral("Cheque cancelado con éxito.")},
                    CampoReposicion::Dias)
    {
    }

    std::optional<RechazoReposicion> Valida(const DatosReposicion& d, bool cancelado) const override
    {
        return ValidaReposicion(d, cancelado);
    }
    // What Generar refuses in the replenishment itself is refused for every caller of the save
    // (its total is read again from the stored days); what the window looked up is the window's.
    QString Revisa(const DatosReposicion& d) const override
    {
        // An empty text means accepted. The total is not tested here because
        // GuardaPropiaReposicion replaces it.
        if (!d.fecha.isValid()) return textos_cheque::kFaltaFecha;
        if (d.dias.empty()) return kFaltaDias;
        return {};
    }
    std::optional<QString> Guarda(const ConexionRef& con, int, DatosReposicion& d, int32_t folio,
                                  int32_t numero) const override
    {
        return GuardaPropiaReposicion(con, d, folio, numero);
    }
    bool Cancela(const ConexionRef& con, int, DatosReposicion& d) const override { return CancelaPropiaReposicion(con, d); }
    // The days it replenished follow the entry's number.
    bool Renumera(sql::Conexion& c, int, const DatosReposicion& d, int32_t numero) const override
    {
        // Limited to 'P' days of this folio. The version rises here too, so a copy of the day read
        // before the renumbering no longer matches.
        return c.EjecutaCambio(QStringLiteral("UPDATE CXP_CajaPagadoraPago SET CJP_NoPoliza = ?, ") + SumaVersion() +
                                   QStringLiteral(" WHERE CJP_Estatus = 'P' AND CJP_Fecha IN (SELECT CPRD_Fecha FROM "
                                                  "CXP_CajaPagadoraReposicionDet WHERE CPRD_Folio = ?)"),
                               {numero, d.folio}) >= 0;
    }
};

// Built on the first call and shared afterwards; it holds no data of a particular replenishment,
// which reaches each method as `d`.
const PagoReposicion& ClaseReposicion()
{
    static const PagoReposicion k;
    return k;
}

}  // namespace

// `d` is changed: its day amounts and total become those read from the stored days, so a caller
// should show them again afterwards.
ResultadoGuardaReposicion GuardaReposicion(const ContextoSesion& ctx, DatosReposicion& d,
                                           const std::function<int32_t()>& numeroPolizaNuevo,
                                           const pagos::TomaNumeroBanco& tomaNumero)
{
    return GuardaPago(ctx, ClaseReposicion(), d, numeroPolizaNuevo, tomaNumero);
}

ResultadoGeneraReposicion GeneraReposicion(const ContextoSesion& ctx, DatosReposicion& d, bool nuevo, bool cancelado,
                                           int64_t version)
{
    return GeneraPago(ctx, ClaseReposicion(), d, nuevo, cancelado, version);
}

bool CancelaReposicion(const ContextoSesion& ctx, const DatosReposicion& d, int64_t version)
{
    return CancelaPago(ctx, ClaseReposicion(), d, version, d.textoTotal);
}

// Ties the name held by PagoReposicion to the query above.
void RegistraProcedimientosReposicion()
{
    sql::RegistraProcedimiento(QStringLiteral("CON_SP_PolizaReposicion"), PolizaReposicionCaja);
}

}  // namespace provexa::caja
