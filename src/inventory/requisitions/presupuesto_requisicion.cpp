/*
 * Decides whether a requisition's lines are complete, carry usable accounts and fit the budget,
 * and composes its audit text. Row helpers turn the grid's level cells into account and
 * cost-centre keys for the checks. The standard budget check sums a document's lines per pair and
 * hands the pairs to ValidaPresupuestoOrden; the extended one sums stored requisitions in SQL and
 * weighs each group against the accounts in the grid. A failed read or an oversized sum travels as
 * an empty optional and ends in a refusal. The extended check sees stored amounts only, so screen
 * changes must be saved before it runs.
 */
#include "inventory/requisitions/presupuesto_requisicion.h"

#include <QStringList>

#include "accountinglink/enlace_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/redondeo.h"
#include "core/textos_moneda.h"
#include "platform/dialogs/dialogos.h"
#include "requests/cuentas_renglones.h"
#include "requests/validaciones_solicitud.h"

namespace provexa::requisiciones {

namespace {

// A negative first column means the layout has no such levels. The empty list then lets the two
// key functions return "" without asking ClaveDeNiveles to format anything.
QStringList CeldasNivelRq(const ControladorRequisicion& ctl, int fila, int primera, int niveles)
{
    QStringList celdas;
    if (primera < 0) return celdas;
    for (int k = 0; k < niveles; ++k) celdas << ctl.Rejilla().Celda(fila, primera + k);
    return celdas;
}

bool TieneProductoRq(const ControladorRequisicion& ctl, int fila)
{
    return !ctl.Rejilla().Celda(fila, col_rq::kProducto).trimmed().isEmpty();
}

// The two variants differ on zeros: the extended one converts the figures and refuses 0, while the
// standard one only asks for text, so a standard line with quantity "0" counts as complete. The
// extended branch does not look at the product because its caller has already skipped rows without
// one.
bool LineaCompletaRq(const ControladorRequisicion& ctl, int fila)
{
    const catalogos::RejillaDatos& r = ctl.Rejilla();
    const DisenoRejilla& d = ctl.diseno;
    const int montos[] = {d.colCantidad, d.colCosto, d.colImporte};
    if (ctl.config.Extendida()) {
        if (r.Celda(fila, col_rq::kDescripcion).trimmed().isEmpty()) return false;
        for (int c : montos)
            if (TextoAMoneda(r.Celda(fila, c)) <= Moneda()) return false;
        return true;
    }
    for (int c : {col_rq::kProducto, col_rq::kDescripcion, d.colCantidad, d.colCosto, d.colImporte})
        if (r.Celda(fila, c).trimmed().isEmpty()) return false;
    return true;
}

// The shortfall as the report writes it: grouped, two decimals, right-aligned in 14.
QString FaltanteRq(Moneda disponible)
{
    // The available amount comes in negative and is negated to print as a positive shortfall:
    // -1500.50 becomes "1,500.50", 8 characters, padded with 6 spaces on the left to reach 14. A
    // longer figure is not cut.
    const Moneda falta = Moneda::DeDiezmilesimos(-disponible.Diezmilesimos());
    return ImagenMoneda(falta, QStringLiteral("###,###,##0.00")).trimmed().rightJustified(14, QLatin1Char(' '));
}

}  // namespace

QString CuentaDeFilaRq(const ConexionRef& contable, const ControladorRequisicion& ctl, int fila)
{
    const QStringList c = CeldasNivelRq(ctl, fila, ctl.diseno.colPrimeraCuenta, ctl.diseno.nivelesCuenta);
    return c.isEmpty() ? QString() : ClaveDeNiveles(contable, c, kTipoCuenta).trimmed();
}

QString CCostoDeFilaRq(const ConexionRef& contable, const ControladorRequisicion& ctl, int fila)
{
    const QStringList c = CeldasNivelRq(ctl, fila, ctl.diseno.colPrimeraCCosto, ctl.diseno.nivelesCCosto);
    return c.isEmpty() ? QString() : ClaveDeNiveles(contable, c, kTipoCCosto).trimmed();
}

// Stops at the first incomplete line, so the user gets one message however many lines fail. A grid
// with no product rows passes.
bool ValidaRenglonesCompletos(const ControladorRequisicion& ctl)
{
    const bool extendida = ctl.config.Extendida();
    for (int f = ctl.PrimeraFila(); f < ctl.Rejilla().Renglones(); ++f) {
        if (!TieneProductoRq(ctl, f)) {
            if (extendida) continue;
            return true;
        }
        if (LineaCompletaRq(ctl, f)) continue;
        Mensaje(textos::kDatosIncompletosRq, Icono::Informacion, ControladorRequisicion::Titulo());
        return false;
    }
    return true;
}

CuentaLineaRq RevisaCuentaLineaRq(const ConexionRef& contable, const QString& cuenta, const QString& ccosto, bool mixto)
{
    const std::optional<bool> unica = solicitudes::CuentaUnica(contable, cuenta);
    // An empty optional is a failed lookup and refuses just like an account that is not unique; it
    // must be tested before it is dereferenced.
    if (!unica || !*unica) return CuentaLineaRq::Rechazada;
    // Outside mixed mode the cost centre is never looked at, so the answer depends on the account
    // alone.
    if (!mixto) return CuentaLineaRq::Valida;
    const std::optional<solicitudes::CCostoLinea> cc = solicitudes::RevisaCCostoLinea(contable, cuenta, ccosto);
    if (!cc || *cc == solicitudes::CCostoLinea::Rechaza) return CuentaLineaRq::Rechazada;
    return *cc == solicitudes::CCostoLinea::NoUsa ? CuentaLineaRq::SinCCosto : CuentaLineaRq::Valida;
}

bool ValidarSiExisteCuenta(const ConexionRef& contable, ControladorRequisicion& ctl, int fila)
{
    const CuentaLineaRq r = RevisaCuentaLineaRq(contable, CuentaDeFilaRq(contable, ctl, fila), CCostoDeFilaRq(contable, ctl, fila),
                                                ctl.config.mixto);
    // SinCCosto still passes, but the cells are blanked in the grid itself, so whatever reads the
    // row afterwards, such as the budget check during processing, finds no cost centre there. This
    // is why the controller is not const here.
    if (r == CuentaLineaRq::SinCCosto && ctl.diseno.colPrimeraCCosto >= 0)
        for (int k = 0; k < ctl.diseno.nivelesCCosto; ++k) ctl.Rejilla().PonCelda(fila, ctl.diseno.colPrimeraCCosto + k, QString());
    return r != CuentaLineaRq::Rechazada;
}

std::optional<std::vector<LineaPresupuestoOrden>> ParesPresupuestoRq(const ConexionRef& contable, const ControladorRequisicion& ctl)
{
    return ParesPresupuestoRq(ctl.DocumentoEnPantalla(contable).lineas);
}

std::optional<std::vector<LineaPresupuestoOrden>> ParesPresupuestoRq(const std::vector<RenglonRq>& renglones)
{
    struct Par {
        QString cuenta, ccosto;
        TotalExacto importe;
    };
    std::vector<Par> pares;
    for (const RenglonRq& l : renglones) {
        // A linear search keeps the pairs in order of first appearance, which a sorted map would
        // lose. Lines A/1 for 100, B/1 for 50 and A/1 for 25 give A/1 with 125, then B/1 with 50.
        // Keys are compared exactly as the lines hold them, with no trimming.
        auto it = std::find_if(pares.begin(), pares.end(),
                               [&](const Par& p) { return p.cuenta == l.cuenta && p.ccosto == l.ccosto; });
        // The iterator is taken again from insert because growing the vector may invalidate the
        // old one.
        if (it == pares.end()) it = pares.insert(pares.end(), Par{l.cuenta, l.ccosto, {}});
        it->importe.Agrega(l.importe);
    }
    std::vector<LineaPresupuestoOrden> lineas;
    for (const Par& p : pares) {
        // A sum past the money type is weighed against no budget: a stand-in figure would be
        // checked, and its shortfall printed, short of the lines' real sum.
        const std::optional<Moneda> importe = p.importe.Valor();
        if (!importe) {
            Mensaje(textos::SumaCuentaExcedidaRq(p.cuenta), Icono::Critico, ControladorRequisicion::Titulo());
            return std::nullopt;
        }
        lineas.push_back({p.cuenta, p.ccosto, importe->Texto()});
    }
    return lineas;
}

bool ValidaPresupuestoRequisicion(const ContextoSesion& ctx, const DocumentoRequisicion& d)
{
    // Tested before the sums are made, so with the check off an oversized sum neither shows a
    // message nor stops the requisition.
    if (!Parametros().EMP_PttosValidarRequisiciones) return true;
    const std::optional<std::vector<LineaPresupuestoOrden>> pares = ParesPresupuestoRq(d.lineas);
    return pares && ValidaPresupuestoOrden(ctx, int(pares->size()), QVariant(d.fecha), 0, 0, 0, 0, *pares);
}

std::optional<std::vector<GrupoPartidaRq>> GruposPartidasRq(const ConexionRef& con, int empresa, int32_t cuentaMayor,
                                                             const QDate& fechaProceso)
{
    const CondicionSQL rango = FechaIniFin(fechaProceso);
    // The values bind by position: company, then the date range's own values, then the major
    // account. They must keep the order of the placeholders, with rango.texto completing the
    // condition begun by C.CRQ_Fecha. In the query, COALESCE keeps headers with a null status,
    // which a bare <> 'B' would drop.
    QVariantList valores{empresa};
    valores << rango.valores << cuentaMayor;
    // Each line with its own header: the five key columns of the requisition, in the company.
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT D.DRQ_Cuenta, D.DRQ_CCosto, SUM(D.DRQ_Importe) AS Total FROM INV_CuerpoRequisicion C "
                       "INNER JOIN INV_DetalleRequisicion D ON D.EMP_Clave = C.EMP_Clave AND D.CRQ_Fecha = C.CRQ_Fecha "
                       "AND D.FOR_Clave = C.FOR_Clave AND D.CRQ_Folio = C.CRQ_Folio AND D.ALM_Clave = C.ALM_Clave "
                       "INNER JOIN GEN_Producto P ON D.PRD_Codigo = P.PRD_Codigo "
                       "WHERE C.EMP_Clave = ? AND C.CRQ_Fecha") +
            rango.texto +
            QStringLiteral(" AND C.CRQ_CuentaMayor = ? AND COALESCE(C.CRQ_Estatus, '') <> 'B' "
                           "GROUP BY D.DRQ_Cuenta, D.DRQ_CCosto ORDER BY D.DRQ_Cuenta, D.DRQ_CCosto"),
        valores);
    if (!rs) return std::nullopt;
    std::vector<GrupoPartidaRq> grupos;
    // Both keys are trimmed because the report compares them with grid keys that are trimmed too;
    // trailing blanks from the database would prevent a match.
    for (; !rs->EOF_(); rs->MoveNext())
        grupos.push_back({NuloATexto(rs->Campo(QStringLiteral("DRQ_Cuenta"))).trimmed(),
                          NuloATexto(rs->Campo(QStringLiteral("DRQ_CCosto"))).trimmed(),
                          LeeMoneda(rs->Campo(QStringLiteral("Total")))});
    return grupos;
}

std::optional<QString> ReportePartidasRq(const ConexionRef& contable, const ControladorRequisicion& ctl,
                                         const std::vector<GrupoPartidaRq>& grupos)
{
    const CParametros& p = Parametros();
    // The available amount is taken for the month of the requisition's own date, while the groups
    // were gathered from the session date.
    const int mes = ctl.enc.fecha.month();
    QString reporte;
    for (const GrupoPartidaRq& g : grupos) {
        for (int f = ctl.PrimeraFila(); f < ctl.Rejilla().Renglones(); ++f) {
            if (!TieneProductoRq(ctl, f)) continue;
            const QString cuenta = CuentaDeFilaRq(contable, ctl, f);
            if (cuenta != g.cuenta) continue;
            QString ccosto;
            // Checking by account alone wins over the other setting. Otherwise the cost centre is
            // used when the parameters demand it or, failing that, when the account itself uses
            // one, and CuentaUsaCCosto is asked only in that last case.
            if (!p.EMP_PttosValidarSoloCuenta && (p.EMP_PttosValidarCuentayCCosto || CuentaUsaCCosto(contable, cuenta)))
                ccosto = CCostoDeFilaRq(contable, ctl, f);
            const SaldoCuenta s = CalculaDisponibleCuenta(contable, cuenta, ccosto, g.total, mes);
            // A figure that could not be read (told) is no budget to rely on.
            if (!s.Encontrado) return std::nullopt;
            // Exactly zero left still passes. The walk goes on after a passing line because a
            // later line of the same account may carry another cost centre and come out short.
            if (s.Disponible >= Moneda()) continue;
            reporte += QLatin1Char(' ') + g.cuenta + QStringLiteral("   -->    se excede con : ") + FaltanteRq(s.Disponible) +
                       QLatin1Char('\n');
            // One shortfall is enough: each group adds at most one line to the report, however
            // many grid lines share its account.
            break;
        }
    }
    return reporte;
}

bool VerificaPresupuestoPorPartida(const ContextoSesion& ctx, const ControladorRequisicion& ctl)
{
    if (!Parametros().EMP_PttosValidarRequisiciones) return true;
    // The emptiness test protects front(), which is undefined on an empty vector.
    const QString padded = RellenaCeros(ctl.enc.cuentaMayor.trimmed(), gLongitudesCuenta.empty() ? 0 : gLongitudesCuenta.front());
    const auto grupos = GruposPartidasRq(ctl.Conexion(), ctx.claveEmpresa, ValorNumerico(padded), ctx.fecha);
    // Failures were already reported where they happened, so this refuses without a second
    // message.
    if (!grupos) return false;
    const std::optional<QString> reporte = ReportePartidasRq(ctx.contable, ctl, *grupos);
    if (!reporte) return false;
    if (reporte->trimmed().isEmpty()) return true;
    Mensaje(textos::kPartidasExcedidas + QStringLiteral("\n\n") + *reporte, Icono::Informacion, textos::kTituloPartidas);
    return false;
}

QString DatosBITdeRQA(const DocumentoRequisicion& d)
{
    // Sums past the money type are left out of the text, never written short of a line.
    TotalExacto t;
    // Once the sum overflows, the optional stays empty for the remaining lines and the quantity
    // prints as blank text, while the amount is still added up independently.
    std::optional<Moneda> q = Moneda();
    for (const RenglonRq& l : d.lineas) {
        t.Agrega(l.importe);
        if (q) q = Moneda::Suma(*q, l.cantidad);
        // Applied to the running total after every line, not once at the end; moving it out of the
        // loop could change the logged quantity.
        if (q) q = EnteroPar(*q);
    }
    return QStringLiteral(" con Renglones = %1 Cantidad de Prods: %2  Importe Total REQ = $ %3 Dirección : %4 "
                          "Departamento : %5 Cuenta Mayor : %6")
        .arg(d.lineas.size())
        .arg(q ? TextoNumero(q->ADoble()) : QString(), t.Valor() ? TextoCeldaNumero(*t.Valor()) : QString(),
             QString::number(d.direccion), QString::number(d.departamento), QString::number(d.cuentaMayor));
}

QString DatosBITdeRQA(const ConexionRef& contable, const ControladorRequisicion& ctl)
{
    return DatosBITdeRQA(ctl.DocumentoEnPantalla(contable));
}

}  // namespace provexa::requisiciones
