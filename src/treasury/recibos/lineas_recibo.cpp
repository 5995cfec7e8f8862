/*
 * Turns the text of the grid's rows into line keys, figures, refusals, cursor destinations and
 * totals. A row becomes a key through LeeClaveLinea, which both DecideMovimiento and NavegaLinea
 * use, while names and budget figures come from the look-ups passed in. DecideMovimiento works on
 * a copy of the row and hands back the cells to write, so NavegaLinea sees those figures only if
 * the caller has stored them in the rows first. ChequeoImporte then judges a typed amount from the
 * figures' text, and TotalRecibo adds up the receipt. Nothing computed here is kept between calls.
 */
#include "treasury/recibos/lineas_recibo.h"

#include <limits>

#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "accountinglink/nombres_contables.h"
#include "budget/presupuesto_cuenta.h"
#include "core/parametros.h"
#include "core/textos_moneda.h"
#include "treasury/recibos/recibo.h"

namespace provexa::recibos {

namespace {

// A key cell's value when it is a whole number above 0.
std::optional<qlonglong> NumeroClaveLinea(const QString& texto)
{
    // Empty text, letters, decimals and numbers past 64 bits leave ok false, so they count as no
    // key, just like 0 or a negative. "007" gives 7.
    bool ok = false;
    const qlonglong v = texto.trimmed().toLongLong(&ok);
    return ok && v > 0 ? std::optional<qlonglong>(v) : std::nullopt;
}

// A row shorter than the grid, or a column of -1, reads as empty text instead of going out of
// range.
QString CeldaLinea(const QStringList& renglon, int c) { return c >= 0 && c < renglon.size() ? renglon[c] : QString(); }

// The result has `cuantos` entries even for a short row, with missing levels as empty text, so the
// key look-up gets the same number of levels each time.
QStringList NivelesLinea(const QStringList& renglon, int desde, int cuantos)
{
    QStringList r;
    for (int i = 0; i < cuantos; ++i) r << CeldaLinea(renglon, desde + i).trimmed();
    return r;
}

// The description of a goal or an activity; nothing when it is missing or the read failed
// (reported once).
std::optional<QString> DescripcionMetaLinea(const sql::ConexionRef& con, const QString& sql,
                                            const QVariantList& valores)
{
    // A null connection takes the same path as a failed query. The values fill the question marks
    // in order, so both lists must change together.
    const RecordsetRef rs = con ? con->Ejecuta(sql, valores) : nullptr;
    if (!rs) {
        ManejaErrorBD(con);
        return std::nullopt;
    }
    if (rs->EOF_()) return std::nullopt;
    return NuloATexto(rs->Campo(0));
}

// Mixed validation is the kind a company has when it checks neither by account only nor by
// account and cost centre, whether or not its mixed flag is set.
bool ValidacionMixtaLinea(const solicitudes::ValidacionContable& v) { return !v.soloCuenta && !v.cuentaYCCosto; }

// A type that is not found answers false, so its cost centre is still required.
bool CCostoSinExigir(int tipo)
{
    const TipoRecibo* t = BuscaTipoRecibo(tipo);
    return t && t->presupuestoFlexible;
}

}  // namespace

// The number of widths is also the number of levels, so an account or cost-centre column has a
// width to index as long as the two vectors and `columnas` are set together.
ConfiguracionLineas ConfiguracionLineas::DeEmpresa(const std::vector<int>& anchosCuenta,
                                                   const std::vector<int>& anchosCCosto)
{
    const CParametros& p = Parametros();
    ConfiguracionLineas c;
    c.anchosCuenta = anchosCuenta;
    c.anchosCCosto = anchosCCosto;
    // With two account levels, one cost-centre level and goals, the account takes columns 0 and 1,
    // the cost centre 2, the goal 3, the activity 4 and the figures 5 to 9.
    c.columnas = {int(anchosCuenta.size()), int(anchosCCosto.size()), p.EMP_UsaMetas};
    c.validacion = solicitudes::ValidacionContable::DeEmpresa();
    c.capturaSinRegistro = p.PAR_CapturaCtasSinRegEnPptos;
    c.comparaAcumulado = p.EMP_ComparaPresupuestoAcumulado;
    return c;
}

// The lambdas capture the connection references by value, so they do not depend on `ctx` itself
// outliving this call.
BusquedasLineas BusquedasLineas::DeSesion(const ContextoSesion& ctx)
{
    const sql::ConexionRef contable = ctx.contable;
    const sql::ConexionRef con = ctx.empresa;
    BusquedasLineas b;
    b.clave = [contable](const QStringList& niveles, int tipo) { return ClaveDeNiveles(contable, niveles, tipo); };
    b.nombreCuenta = [contable](const QString& c) { return BuscaNombreCuenta(contable, c); };
    b.nombreCCosto = [contable](const QString& c) { return BuscaNombreCCosto(contable, c); };
    b.cuentaUsaCCosto = [contable](const QString& c) { return CuentaUsaCCosto(contable, c); };
    b.esUltimoNivel = [contable](const QString& c, int tipo) { return EsUltimoNivel(contable, c, tipo); };
    b.meta = [con](const QString& cc, int meta) {
        return DescripcionMetaLinea(con, QStringLiteral("SELECT MET_Descripcion FROM PPT_Metas WHERE MET_CCostos = ? AND "
                                                   "MET_Clave = ?"),
                                    {cc, meta});
    };
    b.actividad = [con](const QString& cc, int meta, int act) {
        return DescripcionMetaLinea(con, QStringLiteral("SELECT ACT_Descripcion FROM PPT_Actividades WHERE ACT_CCostos = ? "
                                                   "AND ACT_Meta = ? AND ACT_Clave = ?"),
                                    {cc, meta, act});
    };
    // Only the assigned figure depends on the month. The first two figures are read on the
    // accounting connection and the committed one on the company's, in the order of CifrasBase's
    // members.
    b.cifras = [contable, con](const QString& cuenta, const QString& cc, int mes) {
        return CifrasBase{PresupuestoAutorizado(contable, cuenta, cc, mes), PresupuestoEjercido(contable, cuenta, cc),
                          ObtenImporteCuenta(con, cuenta, cc)};
    };
    return b;
}

// The key is built from the cells as they stand, so a caller that wants padded levels must pass a
// row already padded.
ClaveLinea LeeClaveLinea(const ConfiguracionLineas& cfg, const BusquedasLineas& b, const QStringList& renglon)
{
    const ColumnasLineas& col = cfg.columnas;
    ClaveLinea k;
    k.cuenta = b.clave(NivelesLinea(renglon, 0, col.nivelesCuenta), kTipoCuenta).trimmed();
    // Without cost-centre levels the look-up is not called and the cost centre stays empty.
    if (col.nivelesCCosto > 0)
        k.ccosto = b.clave(NivelesLinea(renglon, col.PrimeraCCosto(), col.nivelesCCosto), kTipoCCosto).trimmed();
    if (col.usaMetas) {
        // 0 stands for no goal, since NumeroClaveLinea accepts only numbers above 0. The activity
        // follows the same rule.
        k.meta = int(NumeroClaveLinea(CeldaLinea(renglon, col.Meta())).value_or(0));
        k.actividad = int(NumeroClaveLinea(CeldaLinea(renglon, col.Actividad())).value_or(0));
    }
    return k;
}

// The company's kind of validation is tested in order: account only asks for no cost centre,
// account and cost centre leaves it to the receipt type, and otherwise the account itself decides.
// In that last case an empty account requires none.
bool RequiereCCosto(const ConfiguracionLineas& cfg, const BusquedasLineas& b, const QString& cuenta, int tipo)
{
    if (cfg.validacion.soloCuenta || cfg.columnas.nivelesCCosto == 0) return false;
    if (cfg.validacion.cuentaYCCosto) return !CCostoSinExigir(tipo);
    return !cuenta.isEmpty() && b.cuentaUsaCCosto(cuenta);
}

QString TextoCifra(Moneda m)
{
    return m == Moneda() ? QStringLiteral("0") : ImagenMoneda(m, QStringLiteral("#,###,###,###.#0"));
}

QString TextoSaldo(Moneda m)
{
    return m > Moneda() ? ImagenMoneda(m, QStringLiteral("#,###,###,###.#0")) : TextoCeldaNumero(m);
}

// The amounts are subtracted as whole ten-thousandths. With 1000 assigned, 300 exercised, 200
// committed and an amount of 600, the balance is -100 and `negativo` is true; an amount of 500
// leaves exactly 0, which is not negative.
SaldoLinea CalculaSaldoLinea(Moneda asignado, Moneda ejercido, Moneda comprometido, Moneda importe)
{
    // Four amounts of the type cannot leave 128 bits: the exact balance first, then whether it fits.
    const __int128 s = __int128(asignado.Diezmilesimos()) - ejercido.Diezmilesimos() - comprometido.Diezmilesimos() -
                       importe.Diezmilesimos();
    SaldoLinea r;
    // The sign comes from the wide value before the range test, so it holds even when `saldo`
    // stays empty.
    r.negativo = s < 0;
    if (s >= std::numeric_limits<int64_t>::min() && s <= std::numeric_limits<int64_t>::max())
        r.saldo = Moneda::DeDiezmilesimos(int64_t(s));
    return r;
}

// The typed amount is parsed and printed back, so its cell ends up in the same format as the
// others. A base of 1000, 300 and 200 with an amount of 100 gives a balance of 400.
CifrasLinea CalculaCifrasLinea(const CifrasBase& base, const QString& importe)
{
    const Moneda i = TextoAMoneda(importe);
    const SaldoLinea s = CalculaSaldoLinea(base.asignado, base.ejercido, base.comprometido, i);
    return {TextoCifra(base.asignado), TextoCifra(base.ejercido), TextoCifra(base.comprometido), TextoCifra(i),
            s.saldo ? TextoSaldo(*s.saldo) : QString()};
}

// Settings up to 1 keep the receipt's month; from 2 upwards the month passed is 0, which stands
// for the whole year.
int MesCifras(const ConfiguracionLineas& cfg, int mesRecibo) { return cfg.comparaAcumulado <= 1 ? mesRecibo : 0; }

// Works in stages, each of which can end the decision: pad the cell left, stop if the key is not
// yet complete, look for a duplicate, fetch the names, refuse missing parts, and finally work out
// the figures. The labels and cells gathered before a stop are still returned.
DecisionMovimiento DecideMovimiento(const ConfiguracionLineas& cfg, const BusquedasLineas& b,
                                    const RenglonesLineas& renglones, const Movimiento& m, int tipo, int mesRecibo)
{
    DecisionMovimiento d;
    const ColumnasLineas& col = cfg.columnas;
    if (m.fila < 0 || m.fila >= int(renglones.size())) return d;
    // A working copy, lengthened to the full column count so that the indexing below stays in
    // range. `escribe` updates it along with the list of cells, so later steps read the padded key
    // and not the text as typed.
    QStringList renglon = renglones[size_t(m.fila)];
    while (renglon.size() < col.Total()) renglon << QString();
    const auto escribe = [&](int c, const QString& t) {
        renglon[c] = t;
        d.celdas.emplace_back(c, t);
    };

    // The cell left is padded, or emptied when it holds no key.
    const int c = m.col;
    // A move straight up or down keeps the column, so it neither pads nor empties the cell.
    if (m.colDestino != c && col.EsClave(c)) {
        const std::optional<qlonglong> v = NumeroClaveLinea(renglon[c]);
        if (!v) {
            escribe(c, QString());
        } else if (col.EsCuenta(c)) {
            escribe(c, RellenaCeros(*v, cfg.anchosCuenta[size_t(c)]));
            // The padded level is already in the row here, so the name is looked up with it.
            d.lblCuentaCentroCosto = b.nombreCuenta(b.clave(NivelesLinea(renglon, 0, col.nivelesCuenta), kTipoCuenta));
        } else if (col.EsCCosto(c)) {
            // The width's index counts from the first cost-centre column: with two account levels,
            // column 3 uses width 1.
            escribe(c, RellenaCeros(*v, cfg.anchosCCosto[size_t(c - col.PrimeraCCosto())]));
            d.lblCuentaCentroCosto =
                b.nombreCCosto(b.clave(NivelesLinea(renglon, col.PrimeraCCosto(), col.nivelesCCosto), kTipoCCosto));
        } else {
            // Goals and activities are looked up by the first cost-centre level alone, not by the
            // joined cost-centre key.
            const QString cc1 = renglon[col.PrimeraCCosto()].trimmed();
            const int meta = int(NumeroClaveLinea(renglon[col.Meta()]).value_or(0));
            if (c == col.Meta()) {
                // A goal not found only changes the label here. Whether the move is refused is
                // decided further down, by its direction and destination.
                d.lblCuentaCentroCosto = b.meta(cc1, int(*v)).value_or(
                    QStringLiteral("No existe la Meta %1 para el Centro de costos %2").arg(*v).arg(cc1));
            } else {
                d.lblCuentaCentroCosto = b.actividad(cc1, meta, int(*v))
                                             .value_or(QStringLiteral("No existe la Actividad %1 para la Meta %2 del "
                                                                      "Centro de costos %3")
                                                           .arg(*v)
                                                           .arg(meta)
                                                           .arg(cc1));
            }
        }
    }

    const ClaveLinea k = LeeClaveLinea(cfg, b, renglon);
    const bool usaCC = !k.cuenta.isEmpty() && b.cuentaUsaCCosto(k.cuenta);
    const solicitudes::ValidacionContable& v = cfg.validacion;
    const int ultimaCuenta = col.nivelesCuenta - 1;
    // Under mixed validation an account that uses no cost centre is treated as in account-only
    // validation. An empty account falls here too, because `usaCC` is then false.
    const bool sinCC = v.soloCuenta || (ValidacionMixtaLinea(v) && !usaCC);
    // Without a cost centre only leaving the last account level completes the key; with three
    // levels that is column 2. Otherwise leaving any key column goes on to the checks, and leaving
    // a figure column stops here.
    const bool completa = sinCC ? c == ultimaCuenta : col.EsClave(c);
    if (!completa) return d;

    // The range from Asignado to Saldo includes Importe, so a refused line loses its typed amount
    // as well.
    const auto vaciaCifras = [&] {
        for (int f = col.Asignado(); f <= col.Saldo(); ++f) escribe(f, QString());
    };

    // Two lines of one account and cost centre.
    if (m.filaDestino != m.fila && !col.usaMetas && m.fila > 0) {
        // Runs only when the cursor changes row, the grid has no goals and the row left is not the
        // first. The other rows are read again through the look-ups.
        for (int i = 0; i < int(renglones.size()); ++i) {
            const ClaveLinea otra = LeeClaveLinea(cfg, b, renglones[size_t(i)]);
            // The first line with an incomplete key ends the search, so rows after it are not
            // compared. The test comes before the row's own index is skipped, so an incomplete
            // line being left ends it as well.
            if (otra.cuenta.isEmpty() || (RequiereCCosto(cfg, b, otra.cuenta, tipo) && otra.ccosto.isEmpty())) break;
            // Without this the line would match itself and be reported as its own duplicate.
            if (i == m.fila) continue;
            if (otra.cuenta == k.cuenta && otra.ccosto == k.ccosto) {
                d.rechaza = d.duplicado = true;
                d.mensaje = textos::kDuplicado;
                d.titulo = textos::kTituloDuplicado;
                vaciaCifras();
                return d;
            }
        }
    }

    // The names of the key.
    const QString nombreCuenta = k.cuenta.isEmpty() ? QString() : b.nombreCuenta(k.cuenta);
    // An empty name is still assigned, unlike the cost-centre, goal and activity labels, which
    // stay without a value when no cost centre applies.
    d.lblCuenta = nombreCuenta;
    QString nombreCCosto, nombreMeta, nombreActividad;
    if (!sinCC) {
        nombreCCosto = k.ccosto.isEmpty() ? QString() : b.nombreCCosto(k.ccosto);
        d.lblCCosto = nombreCCosto;
        if (col.usaMetas) {
            const QString cc1 = renglon[col.PrimeraCCosto()].trimmed();
            // A goal that is missing and one whose description is empty both end as an empty name,
            // and the refusals below treat them alike. The same goes for the activity.
            nombreMeta = b.meta(cc1, k.meta).value_or(QString());
            nombreActividad = b.actividad(cc1, k.meta, k.actividad).value_or(QString());
            d.lblMeta = nombreMeta;
            d.lblActividad = nombreActividad;
        }
    }

    // A part not found refuses a move to the right past it.
    if (c < m.colDestino) {
        const int ultimaCC = col.PrimeraCCosto() + col.nivelesCCosto - 1;
        // Ends the decision with a copy of `d`. The calls go in the order account, cost centre,
        // goal, activity, so the message belongs to the first part that fails.
        const auto rechaza = [&](const QString& texto, const QString& titulo) {
            d.rechaza = true;
            d.mensaje = texto + QLatin1Char('\n') + textos::kSegundoTexto;
            d.titulo = titulo;
            d.columna = 0;
            vaciaCifras();
            return d;
        };
        // Moving between account levels is allowed while the account is unfinished: with three
        // levels, going from column 0 to 1 passes, but 2 to 3 needs a name.
        if (nombreCuenta.isEmpty() && (v.soloCuenta || m.colDestino > ultimaCuenta))
            return rechaza(textos::kCuentasIncorrectas, textos::kTituloCuentas);
        // Under mixed validation the receipt type does not matter, since `sinCC` has already left
        // out accounts without a cost centre. Under account and cost centre, types with flexible
        // budget are exempt.
        const bool pideCC = !sinCC && col.nivelesCCosto > 0 && (ValidacionMixtaLinea(v) || !CCostoSinExigir(tipo));
        if (pideCC && nombreCCosto.isEmpty() && m.colDestino > ultimaCC)
            return rechaza(textos::kCuentasIncorrectas, textos::kTituloCuentas);
        if (col.usaMetas && !sinCC) {
            if (nombreMeta.isEmpty() && m.colDestino > col.Meta())
                return rechaza(textos::kMetaIncorrecta, textos::kTituloMetas);
            if (nombreActividad.isEmpty() && m.colDestino > col.Actividad())
                return rechaza(textos::kActividadIncorrecta, textos::kTituloActividades);
        }
    }

    // Figures only for posting-level keys.
    const bool requiere = RequiereCCosto(cfg, b, k.cuenta, tipo);
    // From here on a return leaves the figure cells as they were; they are not blanked as in a
    // refusal.
    if (k.cuenta.isEmpty() || !b.esUltimoNivel(k.cuenta, kTipoCuenta)) return d;
    if (requiere && !b.esUltimoNivel(k.ccosto, kTipoCCosto)) return d;
    // A cost centre typed where none applies is ignored, and the figures are those of the account
    // alone.
    const QString ccCifras = sinCC ? QString() : k.ccosto;
    d.base = b.cifras(k.cuenta, ccCifras, MesCifras(cfg, mesRecibo));
    const CifrasLinea cifras = CalculaCifrasLinea(*d.base, renglon[col.Importe()]);
    escribe(col.Asignado(), cifras.asignado);
    escribe(col.Ejercido(), cifras.ejercido);
    escribe(col.Comprometido(), cifras.comprometido);
    escribe(col.Importe(), cifras.importe);
    escribe(col.Saldo(), cifras.saldo);
    return d;
}

// The rules run in order and the first that applies decides the destination, so moving one changes
// the outcome for moves that fit several.
std::optional<DestinoCursor> NavegaLinea(const ConfiguracionLineas& cfg, const BusquedasLineas& b,
                                         const RenglonesLineas& renglones, const Movimiento& m, int tipo,
                                         bool modoNoValidar)
{
    const ColumnasLineas& col = cfg.columnas;
    const solicitudes::ValidacionContable& v = cfg.validacion;
    // A row outside the grid reads as an empty one, so its key and figures are blank.
    const auto renglon = [&](int f) { return f >= 0 && f < int(renglones.size()) ? renglones[size_t(f)] : QStringList(); };
    const ClaveLinea k = LeeClaveLinea(cfg, b, renglon(m.fila));
    const bool usaCC = !k.cuenta.isEmpty() && b.cuentaUsaCCosto(k.cuenta);
    const int c = m.col, cd = m.colDestino;

    // An account without cost centre skips the cost-centre, goal and activity columns.
    if (cd != c && col.EsClave(c) && col.EsClave(cd) && !col.EsCuenta(cd) && col.nivelesCCosto > 0 &&
        (v.mixto || v.cuentaYCCosto) && !usaCC)
        return DestinoCursor{m.filaDestino, col.Importe()};
    // An unfinished line is not left downwards.
    if (m.fila < m.filaDestino) {
        // The test for the account comes first, so a line lacking both parts sends the cursor to
        // column 0 and not to the cost centre. Upward moves skip both tests.
        if (k.cuenta.isEmpty()) return DestinoCursor{m.fila, 0};
        const bool exige = (v.cuentaYCCosto && !CCostoSinExigir(tipo)) || (ValidacionMixtaLinea(v) && usaCC);
        if (exige && col.nivelesCCosto > 0 && k.ccosto.isEmpty()) return DestinoCursor{m.fila, col.PrimeraCCosto()};
    }
    if (cd == col.Importe() && !cfg.capturaSinRegistro && !modoNoValidar &&
        TextoAMoneda(CeldaLinea(renglon(m.filaDestino), col.Asignado())) == Moneda())
        return DestinoCursor{m.filaDestino, 0};
    // The rules below depend on the line the cursor arrives at, which may use a cost centre when
    // the line left does not.
    const ClaveLinea kd = LeeClaveLinea(cfg, b, renglon(m.filaDestino));
    const bool sinCC =
        v.soloCuenta || (ValidacionMixtaLinea(v) && !(!kd.cuenta.isEmpty() && b.cuentaUsaCCosto(kd.cuenta)));
    // Columns that are not typed in.
    const int primeraFija = sinCC ? col.PrimeraCCosto() : col.Asignado();
    if (c < cd && ((cd >= primeraFija && cd <= col.Comprometido()) || cd == col.Saldo()))
        return DestinoCursor{m.filaDestino, col.Importe()};
    // A vertical move within one column counts here too, as both columns are equal. Landing on a
    // fixed column then sends the cursor to the start of the line; the balance column is not among
    // them.
    if (c >= cd) {
        if (cd >= col.Asignado() && cd <= col.Comprometido()) return DestinoCursor{m.filaDestino, 0};
        if (sinCC && cd >= col.nivelesCuenta && cd <= col.Comprometido()) return DestinoCursor{m.filaDestino, 0};
    }
    return std::nullopt;
}

ChequeoImporteLinea ChequeoImporte(const ConfiguracionLineas& cfg, const CifrasLinea& cifras, int tipo,
                                   const EstadoModos& modos)
{
    ChequeoImporteLinea r;
    // A blank amount returns with `revisado` false, so it is neither accepted nor refused.
    if (cifras.importe.trimmed().isEmpty()) return r;
    r.revisado = true;
    const Moneda asignado = TextoAMoneda(cifras.asignado), ejercido = TextoAMoneda(cifras.ejercido);
    // A sum past the money type is no zero: the account has budget.
    if (!cfg.capturaSinRegistro && Moneda::Suma(asignado, ejercido) == Moneda()) {
        // An account without budget: the amount goes and the line shows its figures again.
        r.mensaje = textos::kSinPresupuestoCuenta;
        r.titulo = textos::kTituloVerificacion;
        r.vaciaImporte = true;
        return r;
    }
    const SaldoLinea s =
        CalculaSaldoLinea(asignado, ejercido, TextoAMoneda(cifras.comprometido), TextoAMoneda(cifras.importe));
    // These modes accept the amount whatever its balance and return no balance text, but the test
    // for an account without budget has already run. Initial balances together with
    // `modoNoValidar` go on to the normal path.
    if (modos.modoAnterior || (modos.modoSaldosIniciales && !modos.modoNoValidar)) {
        r.aceptado = r.recalculaTotal = r.totalSinRetenciones = true;
        return r;
    }
    const TipoRecibo* t = BuscaTipoRecibo(tipo);
    // A balance of exactly 0 passes. A negative one passes only with `modoNoValidar` or a type
    // with flexible budget.
    if (!modos.modoNoValidar && s.negativo && !(t && t->presupuestoFlexible)) {
        r.mensaje = textos::kNoEsSuficiente;
        r.vaciaImporte = true;
        return r;
    }
    r.aceptado = r.recalculaTotal = true;
    // A balance outside the money type does not undo the acceptance: the cell gets empty text and
    // the message below goes with it.
    r.saldo = s.saldo ? TextoSaldo(*s.saldo) : QString();
    if (!s.saldo) {
        r.mensaje = textos_importes::kTotalExcedido;
        r.titulo = textos::kTituloVerificacion;
    }
    return r;
}

// Amounts of 100 and 50 with retentions of 15 and VAT of 24 give 159, or 174 when the retentions
// do not count.
std::optional<Moneda> TotalRecibo(const QStringList& importes, const QString& retenciones, const QString& iva,
                                  bool conRetenciones)
{
    TotalExacto total;
    for (const QString& i : importes)
        if (!i.trimmed().isEmpty()) total.Agrega(TextoAMoneda(i));
    // The retentions are added as their negative, 0 minus the amount, so the same accumulator
    // tracks the whole sum.
    if (conRetenciones) total.Agrega(Moneda::Resta(Moneda(), TextoAMoneda(retenciones)));
    total.Agrega(TextoAMoneda(iva));
    return total.Valor();
}

// A missing total gives empty text and not "0.00", which keeps it apart from a real total of zero.
QString TextoTotalLineas(const std::optional<Moneda>& total)
{
    return total ? ImagenMoneda(*total, QStringLiteral("#,##0.00")) : QString();
}

}  // namespace provexa::recibos
