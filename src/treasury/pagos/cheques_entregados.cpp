/*
 * Takes cheques from issue to the cash desk and on to the supplier, and back. A cash desk list
 * turns its cheques from 'G' to 'C' and adds a row for each with an empty status; a delivery day
 * turns both cheque and row to 'E' and adds a row for the supplier; cancelling a list returns its
 * cheques to 'G' and marks its rows 'B'. A cheque must therefore be on a live list before it can
 * be delivered. Each save and cancellation runs inside TransaccionEntregados, and each of its
 * changes must touch exactly the rows expected. The searches and reads return rows of text in one
 * fixed column order, which the grid definition and the printing share.
 */
#include "treasury/pagos/cheques_entregados.h"

#include <algorithm>
#include <functional>
#include <set>

#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/folios.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/textos_fecha.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/sql/conexion.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/pagos/folio_pago.h"
#include "treasury/reportes/lineas_reportes.h"
#include "ui/busqueda.h"

namespace provexa::pagos {

namespace textos_cheques_entregados {

QString NoDisponible(int32_t cheque)
{
    return QStringLiteral("El cheque ") + QString::number(cheque) +
           QStringLiteral(" ya no está disponible, Verifique...");
}

// Starts with a line break, so it is made to follow another text in the same message.
QString FolioCambiado(int32_t tecleado, int32_t guardado)
{
    return QStringLiteral("\nEl folio ") + QString::number(tecleado) +
           QStringLiteral(" ya ha sido utilizado por otro listado. El folio actual se cambiará a: ") +
           QString::number(guardado);
}

}  // namespace textos_cheques_entregados

namespace {

namespace textos_entrega = textos_cheques_entregados;

// Cheques a statement names: any list a window builds stays far below every engine's limit of values.
constexpr size_t kChequesPorSentencia = 500;

// Calls `paso` once per block of the cheques with the text, its "%1" replaced by the block's
// placeholders, and the values: `antes`, then the block's cheques. False as soon as a step fails.
bool PorBloquesCheques(const QString& texto, const QVariantList& antes, const std::vector<int32_t>& cheques,
                       const std::function<bool(const QString&, const QVariantList&)>& paso)
{
    // With 1200 cheques the step runs three times, for 500, 500 and 200. An empty list never calls
    // it and counts as success.
    for (size_t i = 0; i < cheques.size(); i += kChequesPorSentencia) {
        QStringList marcas;
        // The fixed values are bound ahead of the cheques in every block, so their placeholders
        // must stand before "%1" in the statement.
        QVariantList v = antes;
        for (size_t j = i; j < std::min(cheques.size(), i + kChequesPorSentencia); ++j) {
            marcas << QStringLiteral("?");
            v << cheques[j];
        }
        // QString::arg fills the lowest-numbered marker, so the text must contain "%1" and no
        // other numbered marker.
        if (!paso(texto.arg(marcas.join(QStringLiteral(", "))), v)) return false;
    }
    return true;
}

// Runs the statement per block of cheques; the rows it changed in all, or -1 after a failure.
int EnBloquesCheques(sql::Conexion& c, const QString& sentencia, const QVariantList& antes,
                     const std::vector<int32_t>& cheques)
{
    // Blocks run before a failing one have already changed their rows; it is the rollback in
    // TransaccionEntregados that undoes them. The partial sum is dropped in favour of -1.
    int total = 0;
    const bool ok = PorBloquesCheques(sentencia, antes, cheques, [&](const QString& texto, const QVariantList& v) {
        const int n = c.EjecutaCambio(texto, v);
        total += n;
        return n >= 0;
    });
    return ok ? total : -1;
}

// The cheques the query lists among those given, per block; nothing after a failure.
std::optional<std::set<int32_t>> ListadosDeCheques(sql::Conexion& c, const QString& consulta,
                                                   const std::vector<int32_t>& cheques)
{
    // The set loses the order of the cheques, which does no harm: RechazaChequesNoListados walks
    // the given list and only asks the set.
    std::set<int32_t> r;
    const bool ok = PorBloquesCheques(consulta, {}, cheques, [&](const QString& texto, const QVariantList& v) {
        const RecordsetRef rs = c.Ejecuta(texto, v);
        for (; rs && !rs->EOF_(); rs->MoveNext()) r.insert(NuloALargo(rs->Campo(0)));
        return bool(rs);
    });
    if (!ok) return std::nullopt;
    return r;
}

// Every statement of `sentencia` (per block of cheques, or one run when `cheques` is empty)
// must change exactly `esperadas` rows: fewer means another workstation changed them since they
// were checked (recorded as such). False after a failure (errors on `c`).
bool CambiaChequesEntregados(sql::Conexion& c, const QString& sentencia, const QVariantList& antes,
                             const std::vector<int32_t>& cheques, int esperadas)
{
    // Without cheques the text runs as it stands, so it must not contain "%1"; with them it must.
    // The list must name each cheque once: 7 given twice expects 2 rows, but IN changes 1, and the
    // save ends as modified by another workstation.
    const int n = cheques.empty() ? c.EjecutaCambio(sentencia, antes) : EnBloquesCheques(c, sentencia, antes, cheques);
    if (n < 0) return false;
    // The record left on the connection is what TransaccionEntregados later looks for to answer
    // Modificado instead of Falla.
    if (n != esperadas) {
        RegistraDocumentoModificado(c);
        return false;
    }
    return true;
}

// The refusal of the first cheque, in the list's order, that the query (its "%1" the
// placeholders) does not list: no longer available. A failure gives the Falla result.
std::optional<ResultadoEntrega> RechazaChequesNoListados(sql::Conexion& c, const QString& consulta,
                                                         const std::vector<int32_t>& cheques)
{
    // For the list 12, 5, 9 with 5 and 9 no longer available, the message names 5. A failed query
    // gives an optional that holds a result, so callers that return whatever is held stop in both
    // cases; only an empty optional lets them go on.
    const auto listados = ListadosDeCheques(c, consulta, cheques);
    if (!listados) return ResultadoEntrega{};
    for (int32_t cheque : cheques)
        if (!listados->count(cheque))
            return ResultadoEntrega{ResultadoEntrega::Estado::Rechazado, 0, textos_entrega::NoDisponible(cheque)};
    return std::nullopt;
}

// One transaction under the payout turn (the one every payout save and cancellation takes):
// `cuerpo`'s writes are committed when it answers Guardado and rolled back otherwise; a row
// found changed by another workstation gives Modificado, any other failure is reported
// (ManejaErrorBD) and gives Falla.
ResultadoEntrega TransaccionEntregados(const ConexionRef& con,
                                       const std::function<ResultadoEntrega(sql::Conexion&)>& cuerpo)
{
    sql::Conexion& c = *con;
    TransaccionPago t(con);
    if (!t) return ResultadoEntrega{};
    const ResultadoEntrega r = cuerpo(c);
    // Tested before the general failure, because a row changed elsewhere also arrives as Falla and
    // would otherwise be reported as a database error. Every return from here to Confirma leaves
    // the writes uncommitted.
    if (r.estado == ResultadoEntrega::Estado::Falla && EsDocumentoModificado(c.Errors()))
        return {ResultadoEntrega::Estado::Modificado, 0, {}};
    if (r.estado == ResultadoEntrega::Estado::Falla) {
        t.Falla();
        return ResultadoEntrega{};
    }
    // Refusals and changes detected by `cuerpo` itself pass through untouched, with their message
    // for the caller to show.
    if (r.estado != ResultadoEntrega::Estado::Guardado) return r;
    if (!t.Confirma()) return ResultadoEntrega{};
    return r;
}

// The filters of both searches, in their order; the concept is always the cheque's.
void AgregaFiltrosCheques(CondicionSQL& where, const FiltroCheques& f, const QString& alias)
{
    // `alias` is the table alias plus the column prefix: "CC.CHC_" gives "CC.CHC_TipoPoliza = ?".
    // The cheque number and the concept are read from C whatever the alias, so the query must have
    // CXP_Cheques under that name. Blank texts and zeros add no condition.
    if (!f.tipo.trimmed().isEmpty())
        where.Y(CondicionSQL(alias + QStringLiteral("TipoPoliza = ?"), {f.tipo.trimmed()}));
    if (f.numero != 0) where.Y(CondicionSQL(alias + QStringLiteral("NoPoliza = ?"), {f.numero}));
    if (f.cheque != 0) where.Y(CondicionSQL(QStringLiteral("C.CHE_NoCheque = ?"), {f.cheque}));
    // The pattern comes from PatronContiene and the escape character is declared here, so the two
    // must agree on '!'.
    if (!f.concepto.trimmed().isEmpty())
        where.Y(CondicionSQL(QStringLiteral("C.CHE_Concepto LIKE ? ESCAPE '!'"),
                             {ui::PatronContiene(f.concepto.trimmed())}));
    if (!f.beneficiario.trimmed().isEmpty())
        where.Y(CondicionSQL(alias + QStringLiteral("Beneficiario LIKE ? ESCAPE '!'"),
                             {ui::PatronContiene(f.beneficiario.trimmed())}));
}

// The rows of a query whose six columns are the grids' columns, in their order.
std::optional<std::vector<QStringList>> RenglonesCheques(const ConexionRef& con, const CondicionSQL& consulta)
{
    // Columns are read by position, so each query must select folio, type, number, date,
    // beneficiary and amount in that order. No value means the read failed; an empty vector means
    // nothing matched.
    const RecordsetRef rs = LeeConReintento(con, consulta.texto, consulta.valores);
    if (!rs) return std::nullopt;
    std::vector<QStringList> v;
    for (; !rs->EOF_(); rs->MoveNext())
        v.push_back({QString::number(NuloALargo(rs->Campo(0))), NuloATexto(rs->Campo(1)).trimmed(),
                     QString::number(NuloALargo(rs->Campo(2))),
                     NuloAFecha(rs->Campo(3)).toString(QStringLiteral("dd/MM/yyyy")),
                     NuloATexto(rs->Campo(4)).trimmed(), TextoImporteLista(LeeMoneda(rs->Campo(5)))});
    return v;
}

QString TextoBitacoraListaCaja(const QString& prefijo, int32_t folio, const QString& total)
{
    return prefijo + QString::number(folio) + QStringLiteral(" Total: ") + total;
}

}  // namespace

// The columns stand in the order RenglonesCheques fills them, and the indices in columna_cheques
// must point at the same places. Moving a column means changing all three, and the printing
// template as well.
DefinicionLista DefinicionListaCheques(const QString& titulo)
{
    DefinicionLista d;
    d.columnas = {{QStringLiteral("Folio"), 960, false, false},         {QStringLiteral("Tipo"), 525, false, false},
                  {QStringLiteral("Número"), 765, true, false},         {QStringLiteral("Fecha"), 960, false, false},
                  {QStringLiteral("Beneficiario"), 6795, false, false}, {QStringLiteral("Importe"), 960, true, false}};
    d.columnaClave = columna_cheques::kFolio;
    d.columnaImporte = columna_cheques::kImporte;
    d.titulo = titulo;
    d.duplicado = textos_entrega::kDuplicado;
    d.pregunta = textos_entrega::kQuitar;
    return d;
}

// Reads the folios back from the grid's texts. The order of the rows is kept, which decides the
// cheque a refusal names first.
std::vector<int32_t> FoliosDeCheques(const std::vector<QStringList>& renglones)
{
    std::vector<int32_t> v;
    v.reserve(renglones.size());
    for (const QStringList& r : renglones) v.push_back(TextoALargo(r.value(columna_cheques::kFolio)));
    return v;
}

// Only cheques in 'G' are offered, so one already on a cash desk list, delivered or cancelled does
// not appear.
std::optional<std::vector<QStringList>> BuscaChequesGenerados(const ConexionRef& con, const FiltroCheques& f)
{
    CondicionSQL where(QStringLiteral("C.CHE_Estatus = 'G'"));
    AgregaFiltrosCheques(where, f, QStringLiteral("C.CHE_"));
    CondicionSQL c(
        QStringLiteral("SELECT C.CHE_Folio, C.CHE_TipoPoliza, C.CHE_NoPoliza, C.CHE_Fecha, C.CHE_Beneficiario, "
                       "C.CHE_Total FROM CXP_Cheques C WHERE ") +
            where.texto + QStringLiteral(" ORDER BY C.CHE_Folio"),
        where.valores);
    return RenglonesCheques(con, c);
}

// An empty row status means the cheque is still waiting at the desk. Type, number, beneficiary and
// amount come from the list's row, where they were copied when the list was saved, but the date
// comes from the cheque itself.
std::optional<std::vector<QStringList>> BuscaChequesEnCaja(const ConexionRef& con, const FiltroCheques& f)
{
    CondicionSQL where(QStringLiteral("CC.CHC_Estatus = ''"));
    AgregaFiltrosCheques(where, f, QStringLiteral("CC.CHC_"));
    CondicionSQL c(
        QStringLiteral("SELECT CC.CHC_FolioCheque, CC.CHC_TipoPoliza, CC.CHC_NoPoliza, C.CHE_Fecha, "
                       "CC.CHC_Beneficiario, CC.CHC_Importe FROM CXP_ChequesEntCaja CC INNER JOIN CXP_Cheques C "
                       "ON CC.CHC_FolioCheque = C.CHE_Folio WHERE ") +
            where.texto + QStringLiteral(" ORDER BY CC.CHC_FolioCheque"),
        where.valores);
    return RenglonesCheques(con, c);
}

// Many rows share a list folio, hence the maximum and not a count: three rows of list 8 give 9.
// Nothing is reserved, and GuardaListaCaja chooses again under the turn.
int32_t SiguienteFolioListaCaja(const ConexionRef& con)
{
    const RecordsetRef rs =
        LeeConReintento(con, QStringLiteral("SELECT COALESCE(MAX(CHC_Folio), 0) FROM CXP_ChequesEntCaja"));
    if (!rs) return 0;
    return NuloALargo(rs->Campo(0)) + 1;
}

// A list has no header of its own: it exists as the rows that share its folio, and no rows means
// no list. As in LeeCheque, `ok` tells that case from a failed read.
std::optional<ListaCaja> LeeListaCaja(const ConexionRef& con, int32_t folio, bool& ok)
{
    ok = false;
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT CHC_FolioCheque, CHC_TipoPoliza, CHC_NoPoliza, CHC_FechaPoliza, CHC_Beneficiario, "
                       "CHC_Importe, CHC_Fecha, CHC_Estatus FROM CXP_ChequesEntCaja WHERE CHC_Folio = ? "
                       "ORDER BY CHC_FolioCheque"),
        {folio});
    if (!rs) return std::nullopt;
    ok = true;
    if (rs->EOF_()) return std::nullopt;
    ListaCaja l;
    // Taken from the first row before the loop moves on; the save writes the same date in every
    // row of a list.
    l.fecha = NuloAFecha(rs->Campo(6));
    for (; !rs->EOF_(); rs->MoveNext()) {
        // One row in 'B' is enough to show the list as cancelled, since CancelaListaCaja marks all
        // its rows together.
        l.cancelado = l.cancelado || NuloATexto(rs->Campo(7)).trimmed() == QLatin1String("B");
        l.renglones.push_back({QString::number(NuloALargo(rs->Campo(0))), NuloATexto(rs->Campo(1)).trimmed(),
                               QString::number(NuloALargo(rs->Campo(2))),
                               NuloAFecha(rs->Campo(3)).toString(QStringLiteral("dd/MM/yyyy")),
                               NuloATexto(rs->Campo(4)).trimmed(), TextoImporteLista(LeeMoneda(rs->Campo(5)))});
    }
    return l;
}

// An empty `total` never equals Moneda(), so a total that could not be computed is not mistaken
// for a list without cheques. GuardaListaCaja relies on this: it passes a zero for an empty list
// and no value otherwise, which makes the rule test just for the presence of cheques.
std::optional<RechazoLista> ValidaListaCaja(int32_t folio, const QDate& fecha, const std::optional<Moneda>& total, bool cancelado)
{
    const std::pair<bool, RechazoLista> reglas[] = {
        {folio <= 0, {textos_entrega::kFaltaFolio, CampoLista::Folio}},
        {!fecha.isValid(), {textos_entrega::kFaltaFechaCaja, CampoLista::Fecha}},
        {total == Moneda(), {textos_entrega::kFaltaCheques, CampoLista::Busqueda}},
        {cancelado, {textos_entrega::kListaCancelada, CampoLista::Folio}},
    };
    for (const auto& [falla, rechazo] : reglas)
        if (falla) return rechazo;
    return std::nullopt;
}

ResultadoEntrega GuardaListaCaja(const ConexionRef& con, long usuario, int32_t folio, const QDate& fecha,
                                 const std::vector<int32_t>& cheques, const QString& textoTotal)
{
    // What Grabar refuses is refused for every caller: no folio, no date, no cheque.
    if (const auto r = ValidaListaCaja(folio, fecha, cheques.empty() ? std::optional(Moneda()) : std::nullopt, false)) {
        ResultadoEntrega rechazo;
        rechazo.estado = ResultadoEntrega::Estado::Rechazado;
        rechazo.mensaje = r->mensaje;
        return rechazo;
    }
    return TransaccionEntregados(con, [&](sql::Conexion& c) -> ResultadoEntrega {
        // Under the turn the folio chosen is the one stored, and the cheques checked free stay so.
        {
            // The lambda overwrites the function's own copy of the folio, so the rows, the audit
            // text and the result all use the stored one. The caller learns of a change only by
            // comparing the folio in the result with the one it sent.
            const auto libre = FolioLibrePago(c, {QStringLiteral("CXP_ChequesEntCaja"), QStringLiteral("CHC_Folio")}, folio);
            if (!libre) return {};
            folio = *libre;
        }
        // The update below repeats the 'G' condition, but it could only tell that some row was
        // missing; this check comes first to name the cheque.
        if (auto r = RechazaChequesNoListados(
                c, QStringLiteral("SELECT CHE_Folio FROM CXP_Cheques WHERE CHE_Estatus = 'G' AND CHE_Folio IN (%1)"),
                cheques))
            return *r;
        // Both the update and the insert must touch one row per cheque, 3 and 3 for three cheques.
        // The insert selects by folio alone because the update has just moved those same cheques
        // to 'C'. SumaVersion goes with the change of status, so a window that loaded the cheque
        // earlier holds an old version.
        const int n = int(cheques.size());
        if (!CambiaChequesEntregados(c,
                                     QStringLiteral("UPDATE CXP_Cheques SET CHE_Estatus = 'C', ") + SumaVersion() +
                                         QStringLiteral(" WHERE CHE_Estatus = 'G' AND CHE_Folio IN (%1)"),
                                     {}, cheques, n))
            return {};
        // The rows take the cheques' stored values, as the search showed them.
        if (!CambiaChequesEntregados(
                c,
                QStringLiteral("INSERT INTO CXP_ChequesEntCaja (CHC_Folio, CHC_Fecha, CHC_FolioCheque, "
                               "CHC_TipoPoliza, CHC_NoPoliza, CHC_FechaPoliza, CHC_Beneficiario, CHC_Importe, "
                               "CHC_Estatus) SELECT ?, ?, CHE_Folio, CHE_TipoPoliza, CHE_NoPoliza, CHE_Fecha, "
                               "CHE_Beneficiario, CHE_Total, '' FROM CXP_Cheques WHERE CHE_Folio IN (%1)"),
                {folio, fecha}, cheques, n))
            return {};
        // The audit entry runs in a savepoint: its failure is told and the save goes on.
        RecordTrace(c, usuario, modulo_bitacora::kChequesACaja, accion_bitacora::kNuevo,
                    TextoBitacoraListaCaja(QStringLiteral("Listado de Cheque No.: "), folio, textoTotal));
        return {ResultadoEntrega::Estado::Guardado, folio, {}};
    });
}

bool CancelaListaCaja(const ConexionRef& con, long usuario, int32_t folio, const QString& textoTotal)
{
    // Both questions are asked before the transaction starts, so the payout turn is not held while
    // the user thinks.
    if (Pregunta(textos_entrega::kPregunta1, textos_entrega::kTituloCaja, Botones::SiNo, Icono::Pregunta, 1) !=
        Respuesta::Si)
        return false;
    if (Pregunta(textos_entrega::kPregunta2, textos_entrega::kTituloCaja, Botones::SiNo, Icono::Pregunta, 1) !=
        Respuesta::Si)
        return false;
    const ResultadoEntrega r = TransaccionEntregados(con, [&](sql::Conexion& c) -> ResultadoEntrega {
        // Counts the rows by status. For a list with two empty statuses and one 'E' the counts are
        // 2 and 1, and the cancellation is refused because one cheque has been delivered.
        int enCaja = 0, entregados = 0, cancelados = 0;
        const RecordsetRef rs = c.Ejecuta(
            QStringLiteral(
                "SELECT CHC_Estatus, COUNT(*) FROM CXP_ChequesEntCaja WHERE CHC_Folio = ? GROUP BY CHC_Estatus"),
            {folio});
        if (!rs) return {};
        for (; !rs->EOF_(); rs->MoveNext()) {
            const QString estatus = NuloATexto(rs->Campo(0)).trimmed();
            const int cuantos = NuloALargo(rs->Campo(1));
            (estatus == QLatin1String("E")   ? entregados
             : estatus == QLatin1String("B") ? cancelados
                                             : enCaja) += cuantos;
        }
        // No rows under the folio: the refusal carries no message, so the switch at the end shows
        // nothing and answers false.
        if (enCaja + entregados + cancelados == 0) return {ResultadoEntrega::Estado::Rechazado, folio, {}};
        if (entregados > 0) return {ResultadoEntrega::Estado::Rechazado, folio, textos_entrega::kNoCancelable};
        // Another workstation cancelled it since this one showed it.
        if (cancelados > 0) return {ResultadoEntrega::Estado::Modificado, folio, {}};
        // Both changes pass an empty list of cheques, so each runs once with the folio and must
        // touch as many rows as were counted at the desk. The cheques are found through the list's
        // rows, which stay stored after being marked 'B'.
        if (!CambiaChequesEntregados(
                c,
                QStringLiteral("UPDATE CXP_ChequesEntCaja SET CHC_Estatus = 'B' WHERE CHC_Folio = ? AND "
                               "CHC_Estatus = ''"),
                {folio}, {}, enCaja) ||
            !CambiaChequesEntregados(
                c,
                QStringLiteral("UPDATE CXP_Cheques SET CHE_Estatus = 'G', ") + SumaVersion() +
                    QStringLiteral(" WHERE CHE_Estatus = 'C' AND CHE_Folio IN (SELECT CHC_FolioCheque FROM "
                                   "CXP_ChequesEntCaja WHERE CHC_Folio = ?)"),
                {folio}, {}, enCaja))
            return {};
        RecordTrace(c, usuario, modulo_bitacora::kChequesACaja, accion_bitacora::kCancelacion,
                    TextoBitacoraListaCaja(QStringLiteral("Listado Cheques No.: "), folio, textoTotal));
        return {ResultadoEntrega::Estado::Guardado, folio, {}};
    });
    // The outcome is shown after the transaction has ended, so no dialog keeps it open. Falla
    // stays silent here because it has already been reported.
    switch (r.estado) {
    case ResultadoEntrega::Estado::Guardado:
        Mensaje(textos_entrega::kCancelada, Icono::Informacion, textos_entrega::kTituloCaja);
        return true;
    case ResultadoEntrega::Estado::Rechazado:
        if (!r.mensaje.isEmpty()) Mensaje(r.mensaje, Icono::Informacion, textos_entrega::kTituloCaja);
        return false;
    case ResultadoEntrega::Estado::Modificado: AvisaDocumentoModificado(textos_entrega::kTituloCaja); return false;
    case ResultadoEntrega::Estado::Falla: return false;
    }
    return false;
}

// Reads the copies stored with the delivery and not the cheques as they are now. A day with no
// deliveries gives an empty vector, not a failure.
std::optional<std::vector<QStringList>> LeeDiaEntrega(const ConexionRef& con, const QDate& fecha)
{
    return RenglonesCheques(
        con, CondicionSQL(QStringLiteral("SELECT CHP_FolioCheque, CHP_TipoPoliza, CHP_NoPoliza, CHP_FechaPoliza, "
                                         "CHP_Beneficiario, CHP_Importe FROM CXP_ChequesEntProv WHERE CHP_Fecha = ? "
                                         "ORDER BY CHP_FolioCheque"),
                          {fecha}));
}

std::optional<RechazoLista> ValidaDiaEntrega(const QDate& fecha, const std::optional<Moneda>& total)
{
    if (!fecha.isValid()) return RechazoLista{textos_entrega::kFaltaFechaProveedor, CampoLista::Fecha};
    // As in ValidaListaCaja, a total without a value passes this rule.
    if (total == Moneda()) return RechazoLista{textos_entrega::kFaltaCheques, CampoLista::Busqueda};
    return std::nullopt;
}

// Saves a day as a whole: the stored rows are undone and the given list takes their place. With 10
// and 11 stored and 11 and 12 given, 10 and 11 return to the desk, 11 and 12 are then delivered,
// and 10 stays at the desk. Cheques that should remain on the day must therefore be in `cheques`
// again.
ResultadoEntrega GuardaDiaEntrega(const ConexionRef& con, long usuario, const QDate& fecha, const std::vector<int32_t>& cheques,
                                  const std::vector<int32_t>& cargados, const QString& textoTotal)
{
    // What Grabar refuses is refused for every caller: no date, no cheque.
    if (const auto r = ValidaDiaEntrega(fecha, cheques.empty() ? std::optional(Moneda()) : std::nullopt)) {
        ResultadoEntrega rechazo;
        rechazo.estado = ResultadoEntrega::Estado::Rechazado;
        rechazo.mensaje = r->mensaje;
        return rechazo;
    }
    return TransaccionEntregados(con, [&](sql::Conexion& c) -> ResultadoEntrega {
        std::vector<int32_t> guardados;
        {
            const RecordsetRef rs = c.Ejecuta(QStringLiteral("SELECT CHP_FolioCheque FROM CXP_ChequesEntProv WHERE "
                                                             "CHP_Fecha = ? ORDER BY CHP_FolioCheque"),
                                              {fecha});
            if (!rs) return {};
            for (; !rs->EOF_(); rs->MoveNext()) guardados.push_back(NuloALargo(rs->Campo(0)));
        }
        // The stored folios come sorted from the query, so a sorted copy of the loaded ones is
        // compared: 12, 10 loaded against 10, 12 stored counts as unchanged.
        std::vector<int32_t> esperados = cargados;
        std::sort(esperados.begin(), esperados.end());
        // Another workstation saved this day since this one loaded it.
        if (guardados != esperados) return {ResultadoEntrega::Estado::Modificado, 0, {}};
        // The test for old rows is needed, not just a shortcut: with an empty list
        // CambiaChequesEntregados would run the text with its "%1" unfilled.
        const int viejos = int(guardados.size());
        // The old rows' cheques go back to the cash desk, then the rows go.
        if (viejos > 0 &&
            (!CambiaChequesEntregados(
                 c,
                 QStringLiteral("UPDATE CXP_ChequesEntCaja SET CHC_Estatus = '' WHERE CHC_Estatus = 'E' AND "
                                "CHC_FolioCheque IN (%1)"),
                 {}, guardados, viejos) ||
             !CambiaChequesEntregados(c,
                                      QStringLiteral("UPDATE CXP_Cheques SET CHE_Estatus = 'C', ") + SumaVersion() +
                                          QStringLiteral(" WHERE CHE_Estatus = 'E' AND CHE_Folio IN (%1)"),
                                      {}, guardados, viejos) ||
             !CambiaChequesEntregados(c, QStringLiteral("DELETE FROM CXP_ChequesEntProv WHERE CHP_Fecha = ?"), {fecha},
                                      {}, viejos)))
            return {};
        // Runs after the old rows are undone, so that cheques kept on the day count as available
        // again. Row and cheque must both say the cheque is at the desk; rows in 'B', left by
        // cancelled lists the cheque was on before, do not count.
        if (auto r = RechazaChequesNoListados(
                c,
                QStringLiteral("SELECT CC.CHC_FolioCheque FROM CXP_ChequesEntCaja CC INNER JOIN "
                               "CXP_Cheques C ON CC.CHC_FolioCheque = C.CHE_Folio WHERE "
                               "CC.CHC_Estatus = '' AND C.CHE_Estatus = 'C' AND "
                               "CC.CHC_FolioCheque IN (%1)"),
                cheques))
            return *r;
        // The order matters: the insert picks the rows in 'E', so it must follow the update that
        // puts them there. That same condition leaves out a cheque's rows from cancelled lists,
        // which would otherwise insert it more than once.
        const int n = int(cheques.size());
        if (!CambiaChequesEntregados(
                c,
                QStringLiteral("UPDATE CXP_ChequesEntCaja SET CHC_Estatus = 'E' WHERE CHC_Estatus = '' AND "
                               "CHC_FolioCheque IN (%1)"),
                {}, cheques, n) ||
            !CambiaChequesEntregados(c,
                                     QStringLiteral("UPDATE CXP_Cheques SET CHE_Estatus = 'E', ") + SumaVersion() +
                                         QStringLiteral(" WHERE CHE_Estatus = 'C' AND CHE_Folio IN (%1)"),
                                     {}, cheques, n) ||
            !CambiaChequesEntregados(
                c,
                QStringLiteral("INSERT INTO CXP_ChequesEntProv (CHP_Fecha, CHP_FolioCheque, CHP_TipoPoliza, "
                               "CHP_NoPoliza, CHP_FechaPoliza, CHP_Beneficiario, CHP_Importe, CHP_Estatus) "
                               "SELECT ?, CC.CHC_FolioCheque, CC.CHC_TipoPoliza, CC.CHC_NoPoliza, C.CHE_Fecha, "
                               "CC.CHC_Beneficiario, CC.CHC_Importe, '' FROM CXP_ChequesEntCaja CC INNER JOIN "
                               "CXP_Cheques C ON CC.CHC_FolioCheque = C.CHE_Folio WHERE CC.CHC_Estatus = 'E' "
                               "AND CC.CHC_FolioCheque IN (%1)"),
                {fecha}, cheques, n))
            return {};
        // `viejos` was counted before the rows were deleted, so saving over a stored day is
        // audited as a change and a first save as new.
        RecordTrace(c, usuario, modulo_bitacora::kChequesAProveedor,
                    viejos > 0 ? accion_bitacora::kCambio : accion_bitacora::kNuevo,
                    QStringLiteral("Cheques entregados al proveedor: ") + fecha.toString(QStringLiteral("dd/MM/yyyy")) +
                        QStringLiteral(" Total: ") + textoTotal);
        // The folio is 0 because a delivery day is identified by its date alone.
        return {ResultadoEntrega::Estado::Guardado, 0, {}};
    });
}

bool ImprimeListaCheques(const ImpresionCheques& p)
{
    const QString separador = QStringLiteral("  ") + QString(121, QLatin1Char('-'));
    // Each title replaces as many blanks as it has letters, so the later ones do not shift. The
    // positions 2, 10, 27, 40 and 109 must follow the fields of the row template below.
    QString cabeza(118, QLatin1Char(' '));
    for (const auto& [columna, texto] :
         {std::pair{2, "Folio"}, std::pair{10, "Tipo No. Poliza"}, std::pair{27, "Fecha"},
          std::pair{40, "Beneficiario"}, std::pair{109, "Importe"}})
        cabeza.replace(columna, int(qstrlen(texto)), QString::fromLatin1(texto));
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(p.titulo + TextoRangoFechas(p.fecha, QDate()));
    // The cancelled mark is part of the folio's line, so a listing without a folio does not print
    // it.
    if (p.folio)
        gImpresora.AgregaEncabezado(QStringLiteral("  Folio: ") + QString::number(*p.folio) +
                                    (p.cancelado ? QStringLiteral("  * * CANCELADO * *") : QString()));
    gImpresora.AgregaEncabezado(separador);
    gImpresora.AgregaEncabezado(cabeza);
    gImpresora.AgregaEncabezado(separador);
    gImpresora.AvanzaLineas(1);
    // Six fields, one per grid column. The date takes positions 27 to 36, the ten characters of
    // dd/MM/yyyy; the beneficiary runs from 40 to 106, and the amount fills 109 to 122, where the
    // separator also ends.
    const QString plantilla = QStringLiteral("  #####    \\\\    #####     \\        \\   \\") +
                              QString(65, QLatin1Char(' ')) + QStringLiteral("\\  ###,###,###.00");
    TotalExacto total;
    for (const QStringList& r : p.renglones) {
        QVariantList valores;
        for (const QString& celda : r) valores << celda;
        gImpresora.ImprimeFormato(plantilla, valores);
        // The amount is read back from the cell just printed, so the total adds up what is on the
        // paper.
        total.Agrega(TextoAMoneda(r.value(columna_cheques::kImporte)));
    }
    // After 109 blanks the 14 dashes lie exactly under the amounts; the total line reaches the
    // same position with 95 blanks, a 12-wide field and 2 more blanks.
    gImpresora.ImprimeLinea(QString(109, QLatin1Char(' ')) + QString(14, QLatin1Char('-')));
    // A total past the money type prints blank (and is told), never short of a cheque.
    gImpresora.ImprimeFormato(QString(95, QLatin1Char(' ')) + QStringLiteral("\\          \\  ") +
                                  (total.Valor() ? QStringLiteral("###,###,###.00") : QString()),
                              QStringLiteral("Total"), total.Valor().value_or(Moneda()));
    gImpresora.ImprimeLinea(QStringLiteral(" "));
    gImpresora.ImprimeLinea(QStringLiteral("  Cheques entregados: ") + QString::number(p.renglones.size()));
    if (p.firma) {
        gImpresora.ImprimeLinea(QStringLiteral(" "));
        gImpresora.ImprimeLinea(QStringLiteral(" "));
        gImpresora.ImprimeLinea(QString(27, QLatin1Char(' ')) + QString(20, QLatin1Char('-')));
        gImpresora.ImprimeLinea(QString(34, QLatin1Char(' ')) + QStringLiteral("Recibió"));
    }
    const bool entregado = gImpresora.TerminaDocumento();
    // The notice about the total waits until the document is finished, and is given only if it
    // was.
    reportes_tesoreria::AvisaTotalesExcedidos(entregado && !total.Valor(), p.titulo.trimmed());
    return entregado;
}

}  // namespace provexa::pagos
