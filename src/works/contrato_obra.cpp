/*
 * Saves and cancels public-works contracts together with their effect on the committed budget and
 * on the commitment report. GrabaContrato and CancelaContrato follow the same path: LeePreviosObra
 * reads the budget data first, then a transaction opens, locks are taken, the checks run under
 * them, and the contract row, the commitment and the report entry are written before Confirma. A
 * result that is not ok carries a RechazoContrato when a rule refused it; with Ninguno, the
 * operation itself failed. The smaller functions supply the row reader, the next folio, the checks
 * and the texts for refusals.
 */
#include "works/contrato_obra.h"

#include <algorithm>

#include "budget/comprometido.h"
#include "budget/presupuesto_cuenta.h"
#include "core/folios.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/version_documento.h"
#include "platform/sql/procedimientos.h"
#include "platform/sql/transaccion.h"
#include "works/procedimientos_obras.h"

namespace provexa::obras {

namespace {

// Names the table both for the lock on choosing a folio and for the version claim on cancelling.
const QString kTablaContrato = QStringLiteral("COM_VD_ControldeObra");

// OBR_FolioInterno = 0 picks the contract's own row and leaves out its movements. The text ends in
// AND, so a condition must always be appended.
const QString kColumnasContrato = QStringLiteral(
    "SELECT OBR_Folio, OBR_Contrato, OBR_Fecha, OBR_OficioAutorizacion, OBR_NumerodeObra, OBR_NombredeObra, "
    "OBR_FechadeEjecucionIni, OBR_FechadeEjecucionFin, OBR_Contratista, OBR_Programa, OBR_Fondo, OBR_Origen, "
    "OBR_TipoInversion, OBR_RFCContratista, OBR_Cuenta, OBR_CCosto, OBR_CuentaSupervision, OBR_CCostoSupervision, "
    "OBR_Importe, OBR_Estatus, VersionFila FROM COM_VD_ControldeObra WHERE OBR_FolioInterno = 0 AND ");

// Three outcomes: ok false means the statement failed, ok true with nothing means no row matched,
// and otherwise the first row is returned. Callers must look at ok before taking an empty result
// as "does not exist".
std::optional<DatosContrato> LeeFilaContrato(sql::Conexion& con, const QString& condicion, const QVariantList& v, bool& ok)
{
    ok = false;
    const auto rs = con.Ejecuta(kColumnasContrato + condicion, v);
    if (!rs) return std::nullopt;
    ok = true;
    if (rs->EOF_()) return std::nullopt;
    const auto t = [&](const char* c) { return NuloATexto(rs->Campo(QString::fromLatin1(c))).trimmed(); };
    const auto f = [&](const char* c) { return NuloAFecha(rs->Campo(QString::fromLatin1(c))); };
    DatosContrato d;
    d.folio = NuloALargo(rs->Campo(QStringLiteral("OBR_Folio")));
    d.contrato = t("OBR_Contrato");
    d.fecha = f("OBR_Fecha");
    d.oficioAutorizacion = t("OBR_OficioAutorizacion");
    d.numeroObra = t("OBR_NumerodeObra");
    d.nombreObra = t("OBR_NombredeObra");
    d.inicioEjecucion = f("OBR_FechadeEjecucionIni");
    d.finEjecucion = f("OBR_FechadeEjecucionFin");
    d.contratista = t("OBR_Contratista");
    d.programa = t("OBR_Programa");
    d.fondo = t("OBR_Fondo");
    d.origen = t("OBR_Origen");
    d.tipoInversion = t("OBR_TipoInversion");
    d.rfc = t("OBR_RFCContratista");
    d.cuenta = t("OBR_Cuenta");
    d.ccosto = t("OBR_CCosto");
    d.cuentaSupervision = t("OBR_CuentaSupervision");
    d.ccostoSupervision = t("OBR_CCostoSupervision");
    d.importe = LeeMoneda(rs->Campo(QStringLiteral("OBR_Importe")));
    d.estatus = t("OBR_Estatus");
    // CancelaContrato hands this value to ReclamaVersion to notice that the row changed after it
    // was read.
    d.version = rs->Campo(QStringLiteral("VersionFila")).toLongLong();
    return d;
}

QString FechaTextoObra(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral(""); }

}  // namespace

// Cancelled rows count towards the maximum too, so the folio of a cancelled contract is not given
// out again. A highest folio of 41 gives 42 and an empty table gives 1. Nothing means the read
// failed; 0 means the numbers have run out. The result is only a proposal unless
// BloqueaEleccionFolio is held, as it is in GrabaContrato.
std::optional<int32_t> SiguienteFolioObra(sql::Conexion& con)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT COALESCE(MAX(OBR_Folio), 0) FROM COM_VD_ControldeObra"));
    if (!rs) return std::nullopt;
    const qlonglong alto = rs->EOF_() ? 0 : rs->Campo(0).toLongLong();
    if (alto >= kFolioTecleadoMaximo) return int32_t(0);
    return int32_t(alto + 1);
}

std::optional<DatosContrato> LeeContratoObra(sql::Conexion& con, int32_t folio, bool& ok)
{
    return LeeFilaContrato(con, QStringLiteral("OBR_Folio = ?"), {folio}, ok);
}

// Cancelled contracts are skipped, so their number can be used again. If several rows match, the
// one with the lowest folio is returned.
std::optional<DatosContrato> ContratoConNumero(sql::Conexion& con, const QString& numero, bool& ok)
{
    return LeeFilaContrato(con, QStringLiteral("OBR_Contrato = ? AND OBR_Estatus <> 'B' ORDER BY OBR_Folio"),
                           {ClaveObra(numero.trimmed())}, ok);
}

// Cuts a formatted key into one text per width, stepping over one separator after each level. With
// widths 4, 3 and 2, "2110 001 02" is cut at positions 0, 5 and 9 into "2110", "001" and "02".
// Levels past the end of the key come back empty, so the list has as many entries as there are
// widths; a negative width counts as 0.
QStringList NivelesDeClaveObra(const QString& clave, const std::vector<int>& anchos)
{
    QStringList r;
    int pos = 0;
    for (int ancho : anchos) {
        r << (pos < clave.size() ? clave.mid(pos, std::max(ancho, 0)).trimmed() : QString());
        pos += std::max(ancho, 0) + 1;
    }
    return r;
}

// Returns the position of the first blank text, or -1 when all are filled, so the order of the
// array decides which field is reported first.
int CampoFaltanteContrato(const std::array<QString, 15>& textos)
{
    for (int i = 0; i < int(textos.size()); ++i)
        if (textos[size_t(i)].trimmed().isEmpty()) return i;
    return -1;
}

// The end must be later than the start: a period that begins and ends on the same day is refused.
bool PeriodoEjecucionCorrecto(const QDate& inicio, const QDate& fin)
{
    return inicio.isValid() && fin.isValid() && fin > inicio;
}

// With 500.00 available, an amount of 500.00 passes and 600.00 gives NoSuficiente. With 0 or less
// available, an amount above it gives SinDisponible, so the user learns whether a smaller contract
// could still fit.
RechazoContrato ChecaImporteContrato(Moneda disponible, Moneda importe)
{
    if (disponible >= importe) return RechazoContrato::Ninguno;
    return disponible > Moneda() ? RechazoContrato::NoSuficiente : RechazoContrato::SinDisponible;
}

// Ninguno gives an empty text. After a failure without a refusal, the explanation has to come from
// the errors on the connection.
QString TextoRechazoContrato(RechazoContrato r)
{
    switch (r) {
    case RechazoContrato::NumeroUtilizado: return textos_contrato::kContratoUtilizado;
    case RechazoContrato::SinDisponible: return textos_contrato::kSinDisponible;
    case RechazoContrato::NoSuficiente: return textos_contrato::kNoSuficiente;
    case RechazoContrato::SinFolio: return textos_folios::kSinFolioLibre;
    case RechazoContrato::YaDeBaja: return textos_contrato::kYaDeBaja;
    case RechazoContrato::TieneMovimientos: return textos_contrato::kTieneMovimientos;
    case RechazoContrato::Modificado: return kDocumentoModificado;
    case RechazoContrato::FaltaCampo: return textos_contrato::kCapturarCampo;
    case RechazoContrato::FechasIncorrectas: return textos_contrato::kFechasIncorrectas;
    case RechazoContrato::Ninguno: break;
    }
    return {};
}

// Gathers what both operations need besides the contract itself. Any failed read gives nothing, so
// neither goes on with a partial set.
std::optional<PreviosObra> LeePreviosObra(sql::Conexion& con, const DatosContrato& c, const FuentePresupuestado& fuente)
{
    const QString cc = c.ccosto.trimmed();
    if (!fuente) return std::nullopt;
    const FuentePresupuestado& leer = fuente;
    // Two budgets are read: the one for the full cost centre feeds the availability check, and the
    // one for its first eight characters goes to the report, which is written under that shortened
    // key. The second read is skipped if the first failed.
    const std::optional<Moneda> presupuesto = leer(c.cuenta, cc);
    const std::optional<Moneda> asignado = presupuesto ? leer(c.cuenta, cc.left(8)) : std::nullopt;
    if (!asignado) return std::nullopt;
    // GEN_CuentaAcoplada of account level 1.
    const auto rs = sql::EjecutaProcedimiento(con, QStringLiteral("GEN_CuentaAcoplada"),
                                              {ClaveObra(c.cuenta.section(QLatin1Char(' '), 0, 0))});
    if (!rs) return std::nullopt;
    // An account for which the procedure returns no row counts as not coupled.
    return PreviosObra{*presupuesto, *asignado, !rs->EOF_() && NuloABooleano(rs->Campo(QStringLiteral("EsCuentaAcoplada")))};
}

// The supervision account joins the list only when it is filled in; the main account is always
// first.
QStringList CuentasBloqueoObra(const DatosContrato& c)
{
    QStringList cuentas{c.cuenta};
    if (!c.cuentaSupervision.trimmed().isEmpty()) cuentas << c.cuentaSupervision;
    return cuentas;
}

// Saving and cancelling both take this lock inside their transaction and before reading what they
// decide on, so contracts on the same accounts take turns.
bool BloqueaClavesObra(sql::Conexion& con, const DatosContrato& c)
{
    return BloqueaClavesPresupuesto(con, CuentasBloqueoObra(c));
}

// Writes the report entry for a save or a cancellation. A cancellation does not remove the earlier
// entry: it passes the amount with its sign changed, 1000.00 becoming -1000.00, and kCancelada
// where the contractor would go. It must run in the caller's transaction, so that the report and
// the contract row stay in step.
bool ContratoObra::EscribeLibro(const DatosContrato& c, int32_t folio, const QString& cuentaNombre,
                                const PreviosObra& previos, bool cancela)
{
    const bool acoplada = previos.acoplada;
    const QString cc = c.ccosto.trimmed();
    const QString partida = PartidaObra(c.cuenta, cc, acoplada);
    const QString fecha = FechaTextoObra(c.fecha);
    const Moneda importe = cancela ? Menos(Moneda(), c.importe) : c.importe;
    // The procedure takes its values by position, so the order matters, including the programme
    // and the date that are each passed twice.
    const QVariantList v{ClaveObra(c.programa),
                         ClaveObra(c.programa),
                         ClaveObra(cuentaNombre),
                         ClaveObra(c.cuenta),
                         ClaveObra(cc.left(8)),
                         fecha,
                         fecha,
                         folio,
                         QStringLiteral(" POLIZA "),
                         partida,
                         cancela ? textos_contrato::kCancelada : ClaveObra(c.contratista),
                         importe.Texto(),
                         0,
                         c.fecha.month(),
                         previos.asignado.Texto(),
                         0,
                         acoplada ? 1 : 0,
                         0};
    return sql::EjecutaProcedimiento(con_, QStringLiteral("COM_VD_ActualizaReporteCompromisoObra"), v) != nullptr;
}

// Checks the fields without touching the database, then takes the folio lock before the budget
// lock. The folio, the contract number and the available budget are all decided under those locks,
// because what the window showed may be out of date by now.
ResultadoContrato ContratoObra::GrabaContrato(const DatosContrato& c, const CifrasMostradas& cifras,
                                              const QString& cuentaNombre)
{
    ResultadoContrato r;
    // What the capture refuses before it saves, refused for every caller: a required field
    // empty (the texts and the account; the amount is the budget check's), then the period.
    const QString requeridos[] = {c.contrato, c.oficioAutorizacion, c.numeroObra, c.nombreObra, c.contratista,
                                  c.programa, c.fondo, c.origen, c.cuenta};
    if (!c.fecha.isValid() || !c.inicioEjecucion.isValid() || !c.finEjecucion.isValid() ||
        std::any_of(std::begin(requeridos), std::end(requeridos), [](const QString& t) { return t.trimmed().isEmpty(); })) {
        r.rechazo = RechazoContrato::FaltaCampo;
        return r;
    }
    if (!PeriodoEjecucionCorrecto(c.inicioEjecucion, c.finEjecucion)) {
        r.rechazo = RechazoContrato::FechasIncorrectas;
        return r;
    }
    // Clears old errors, so that whatever is on the connection afterwards belongs to this save.
    con_.LimpiaErrores();
    const QString cc = c.ccosto.trimmed();
    const std::optional<PreviosObra> previos = LeePreviosObra(con_, c, presupuestado);
    if (!previos) return r;

    sql::Transaccion t(con_);
    if (!t) return r;
    // Called without an argument, it reports a failure; with one, a refusal. Either way the method
    // returns before Confirma.
    const auto falla = [&](RechazoContrato rechazo = RechazoContrato::Ninguno) {
        r.rechazo = rechazo;
        return r;
    };
    // The folio, chosen while no other workstation chooses one.
    if (!BloqueaEleccionFolio(con_, kTablaContrato)) return falla();
    const std::optional<int32_t> folio = SiguienteFolioObra(con_);
    if (!folio) return falla();
    if (*folio == 0) return falla(RechazoContrato::SinFolio);
    r.folio = *folio;
    // If the window showed 42 and another workstation saved 42 meanwhile, this contract takes 43
    // and the flag lets the caller tell the user.
    r.folioCambiado = *folio != c.folio;

    // Under the same turn no other contract is saved: the number checked now stays free.
    bool ok = false;
    if (ContratoConNumero(con_, c.contrato, ok)) return falla(RechazoContrato::NumeroUtilizado);
    // An empty answer above means the number is free only if the read worked, which is what ok
    // tells.
    if (!ok) return falla();

    // The available budget, read again under the lock of the account's budget keys.
    if (!BloqueaClavesObra(con_, c)) return falla();
    CifrasObra cifrasObra(con_);
    // The authorised budget comes from the earlier read; the exercised and committed parts are
    // read now, under the lock, so a contract saved just before is taken into account.
    const std::optional<Moneda> disponible = cifrasObra.Disponible(c.cuenta, cc, previos->presupuesto);
    if (!disponible) return falla();
    const RechazoContrato rechazo = ChecaImporteContrato(*disponible, c.importe);
    if (rechazo != RechazoContrato::Ninguno) return falla(rechazo);

    const QString inicio = FechaTextoObra(c.inicioEjecucion), fin = FechaTextoObra(c.finEjecucion);
    // Values go by position to the capture procedure. Near the end, 'ALTA' is the type whose
    // OBR_Importe counts in the contract's total, and 'A' is the status that CancelaContrato looks
    // for in its update.
    const QVariantList captura{*folio,
                               FechaTextoObra(c.fecha),
                               ClaveObra(c.contrato),
                               ClaveObra(c.programa),
                               ClaveObra(c.programa),
                               ClaveObra(c.fondo),
                               ClaveObra(c.origen),
                               ClaveObra(c.tipoInversion),
                               ClaveObra(c.numeroObra),
                               ClaveObra(c.nombreObra),
                               inicio,
                               fin,
                               ClaveObra(c.rfc),
                               ClaveObra(c.contratista),
                               ClaveObra(c.cuenta),
                               ClaveObra(c.ccosto),
                               ClaveObra(c.cuentaSupervision),
                               ClaveObra(c.ccostoSupervision),
                               ClaveObra(cifras.presupuestado),
                               ClaveObra(cifras.ejercido),
                               ClaveObra(cifras.saldo),
                               0,
                               c.importe.Texto(),
                               0,
                               QStringLiteral(" "),
                               ClaveObra(c.oficioAutorizacion),
                               0,
                               QStringLiteral("NoREF"),
                               FechaTextoObra(hoy),
                               QStringLiteral("NoOrdPago"),
                               QStringLiteral(" "),
                               0,
                               QStringLiteral("ALTA"),
                               QStringLiteral(" "),
                               QStringLiteral("A")};
    if (!sql::EjecutaProcedimiento(con_, QStringLiteral("COM_VD_SPCapturaControldeObra"), captura)) return falla();
    // Adds the amount to the committed budget, which Disponible subtracts for the next contract.
    // It belongs to the same transaction as the row above: a row without its commitment would let
    // the same budget be offered twice.
    if (!sql::EjecutaProcedimiento(con_, QStringLiteral("COM_VD_ComprometePresupuestoObra"),
                                   {ClaveObra(c.cuenta), ClaveObra(cc), c.importe.Texto(), hoy, previos->acoplada ? 1 : 0}))
        return falla();
    if (!EscribeLibro(c, *folio, cuentaNombre, *previos, false)) return falla();
    if (!t.Confirma()) {
        // Nothing was saved, so there is no changed folio to announce.
        r.folioCambiado = false;
        return r;
    }
    r.ok = true;
    return r;
}

// Expects the contract as it was read, since its version, amount and accounts drive the checks and
// the reversal. The rows stay in the table: the contract's own row is only marked 'B', which takes
// it out of the sums.
ResultadoContrato ContratoObra::CancelaContrato(const DatosContrato& c, const QString& cuentaNombre)
{
    ResultadoContrato r;
    r.folio = c.folio;
    con_.LimpiaErrores();
    const QString cc = c.ccosto.trimmed();
    const std::optional<PreviosObra> previos = LeePreviosObra(con_, c, presupuestado);
    if (!previos) return r;

    // Movements of the contract are written under the same lock: none appears after the count.
    sql::Transaccion t(con_);
    if (!t || !BloqueaClavesObra(con_, c)) return r;
    const auto falla = [&](RechazoContrato rechazo = RechazoContrato::Ninguno) {
        r.rechazo = rechazo;
        return r;
    };
    // The count includes the contract's own row: 0 means it is already cancelled, 1 means it
    // stands alone, and 2 or more means live movements depend on it. Cancelled movements do not
    // count, so they do not block the cancellation.
    const auto rs = con_.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM COM_VD_ControldeObra WHERE OBR_Folio = ? "
                                                "AND OBR_Estatus <> 'B'"),
                                 {c.folio});
    if (!rs) return falla();
    const qlonglong activas = rs->EOF_() ? 0 : rs->Campo(0).toLongLong();
    if (activas == 0) return falla(RechazoContrato::YaDeBaja);
    if (activas > 1) return falla(RechazoContrato::TieneMovimientos);

    // The claim compares the stored version with the one read earlier. A row that no longer exists
    // is reported as modified too; any other outcome short of Hecho is a plain failure.
    const ReclamoVersion v = ReclamaVersion(
        con_, kTablaContrato, CondicionSQL(QStringLiteral("OBR_Folio = ? AND OBR_FolioInterno = 0"), {c.folio}), c.version);
    if (v == ReclamoVersion::Modificado || v == ReclamoVersion::NoExiste) return falla(RechazoContrato::Modificado);
    if (v != ReclamoVersion::Hecho) return falla();
    // The status in the condition makes the change count meaningful: a negative count is a failed
    // statement, and 0 means the row was no longer 'A'.
    const int cambiadas = con_.EjecutaCambio(QStringLiteral("UPDATE COM_VD_ControldeObra SET OBR_Estatus = 'B' "
                                                            "WHERE OBR_Folio = ? AND OBR_FolioInterno = 0 AND OBR_Estatus = 'A'"),
                                             {c.folio});
    if (cambiadas < 0) return falla();
    if (cambiadas == 0) return falla(RechazoContrato::YaDeBaja);
    // Releases what GrabaContrato committed by passing the amount negated: a contract of 1000.00
    // is committed again as -1000.00, leaving 0 for it.
    if (!sql::EjecutaProcedimiento(con_, QStringLiteral("COM_VD_ComprometePresupuestoObra"),
                                   {ClaveObra(c.cuenta), ClaveObra(cc), Menos(Moneda(), c.importe).Texto(), hoy,
                                    previos->acoplada ? 1 : 0}))
        return falla();
    if (!EscribeLibro(c, c.folio, cuentaNombre, *previos, true)) return falla();
    // Until the commit succeeds the result stays not ok, with no refusal, so the caller treats it
    // as a failure.
    if (!t.Confirma()) return r;
    r.ok = true;
    return r;
}

}  // namespace provexa::obras
