/*
 * Carries the earlier receipt window from typed grid cells to stored rows. While the user moves
 * through the grid, the decisions compose the account and cost-centre keys, look up names and
 * figures and answer what to write or refuse. For a save, the screen goes through
 * ValidaReciboAnterior, then ReciboDePantallaAnterior, then GuardaReciboAnterior, which hands its
 * steps to GuardaReciboCon. The header must be stored before the lines, since each line rebuilds
 * its keys from the stored header account. ComponeLinea serves both the screen and the line
 * insert, so the two compose keys alike.
 */
#include "treasury/recibos/recibo_anterior.h"

#include "accountinglink/contexto_sesion.h"
#include "budget/comprometido.h"
#include "accountinglink/mascaras_contables.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "inventory/receipts/totales_entrada.h"
#include "platform/sql/procedimientos.h"
#include "treasury/recibos/rejilla_lineas_recibo.h"

namespace provexa::recibos {

namespace {

// A row may hold fewer cells than the grid has columns; a cell it lacks reads as empty.
QString CeldaAnterior(const QStringList& renglon, int c) { return c >= 0 && c < renglon.size() ? renglon[c] : QString(); }

QString NivelAnterior(const QStringList& niveles, int i) { return i < niveles.size() ? niveles[i].trimmed() : QString(); }

// Cut by the cost-centre mask through every level the text reaches.
QString CortaCCostoAnterior(const QString& crudo)
{
    QString c = crudo;
    return crudo.trimmed().isEmpty() ? QString() : FormateaCCostoConSubLinea(QString(), c, 0).trimmed();
}

bool VacioAnterior(const QString& t) { return t.trimmed().isEmpty(); }

}  // namespace

// Gathers the session's parameters and mask widths into one value that the decisions below take as
// an argument, so they do not read the globals themselves.
ConfiguracionAnterior ConfiguracionAnterior::DeEmpresa()
{
    const CParametros& p = Parametros();
    ConfiguracionAnterior c;
    c.soloCuenta = p.EMP_PttosValidarSoloCuenta;
    c.anchosCCosto = gLongitudesCCosto;
    c.anchosCuenta = gLongitudesCuenta;
    c.nivelLinea = p.EMP_PttosNivelLineaenCuenta;
    c.comparaAcumulado = p.EMP_ComparaPresupuestoAcumulado;
    return c;
}

// By account only, Partida alone makes the key; otherwise the four cells from U. R. to Partida
// must all be filled.
bool ConfiguracionAnterior::ClaveCompleta(const QStringList& renglon) const
{
    if (soloCuenta) return !VacioAnterior(CeldaAnterior(renglon, colant::kPartida));
    for (int c = colant::kUR; c <= colant::kPartida; ++c)
        if (VacioAnterior(CeldaAnterior(renglon, c))) return false;
    return true;
}

// Counting stops at the first row with a blank key column. Rows filled, filled, blank, filled give
// 2, and the fourth is neither validated nor saved. ValidaReciboAnterior and
// ReciboDePantallaAnterior both count this way and must keep doing so, or unchecked rows could be
// stored.
int ConfiguracionAnterior::CuentaLineas(const RenglonesLineas& renglones) const
{
    int n = 0;
    while (n < int(renglones.size()) && !VacioAnterior(CeldaAnterior(renglones[size_t(n)], ColumnaClave()))) ++n;
    return n;
}

QString CuentaEncabezadoAnterior(bool soloCuenta, bool acoplada, const QStringList& niveles, const BusquedasLineas& b)
{
    // In this layout the rest of the account comes from each line's Partida, so the header keeps
    // its first level as typed, without a look-up.
    if (!soloCuenta && !acoplada) return NivelAnterior(niveles, 0);
    return b.clave({NivelAnterior(niveles, 0) + NivelAnterior(niveles, 1) + NivelAnterior(niveles, 2)}, kTipoCuenta)
        .trimmed();
}

// Undoes the mask: each level starts one character after the previous one ends, to step over the
// separator. With widths 4, 3 and 2, "5110-001-02" is cut at 0, 5 and 9 into "5110", "001" and
// "02". A level without a width comes back empty, and the list has three entries in every case.
QStringList NivelesDeCuentaAnterior(const QString& cuenta, const std::vector<int>& anchosCuenta)
{
    QStringList n;
    int posicion = 0;
    for (int i = 0; i < 3; ++i) {
        const int ancho = i < int(anchosCuenta.size()) ? anchosCuenta[size_t(i)] : 0;
        n << cuenta.mid(posicion, ancho).trimmed();
        posicion += ancho + 1;
    }
    return n;
}

// Builds a line's keys from the header levels and the row's cells. Take levels 5110, 001, 02 and
// cells 01, 02, 03 with Partida 2111. By account only, the look-up gets 5110001022111. Coupled, it
// gets 511000102 and the cost centre is cut from 0102032111. Otherwise it gets 51102111 and the
// cost centre is cut from 010203.
ComposicionLinea ComponeLinea(bool soloCuenta, bool acoplada, const QStringList& niveles, const QStringList& renglon,
                              const BusquedasLineas& b, bool conNombre)
{
    ComposicionLinea r;
    const QString partida = CeldaAnterior(renglon, colant::kPartida).trimmed();
    const QString ccosto = CeldaAnterior(renglon, colant::kUR).trimmed() + CeldaAnterior(renglon, colant::kProg).trimmed() +
                           CeldaAnterior(renglon, colant::kDpto).trimmed();
    const QString nivel1 = NivelAnterior(niveles, 0);
    const QString encabezado = nivel1 + NivelAnterior(niveles, 1) + NivelAnterior(niveles, 2);
    if (soloCuenta) {
        r.cuenta = b.clave({encabezado + partida}, kTipoCuenta).trimmed();
        // A blank Partida leaves the name unset, which DecideMovimientoAnterior treats differently
        // from a name that was looked up and came back empty.
        if (conNombre && !partida.isEmpty()) r.nombre = b.nombreCuenta(r.cuenta);
        return r;
    }
    if (acoplada) {
        r.cuenta = b.clave({encabezado}, kTipoCuenta).trimmed();
        // When coupled, Partida is the tail of the cost centre; in the other branch it completes
        // the account instead.
        r.ccosto = CortaCCostoAnterior(ccosto + partida);
    } else {
        r.cuenta = b.clave({nivel1 + partida}, kTipoCuenta).trimmed();
        r.ccosto = CortaCCostoAnterior(ccosto);
    }
    // Here a blank cost centre gives an empty name, not an unset one, so the caller handles it as
    // a key that was not found.
    if (conNombre) r.nombre = r.ccosto.isEmpty() ? QString() : b.nombreCCosto(r.ccosto);
    return r;
}

// Decides what happens when the cursor leaves a cell, without changing the grid: the writes are
// collected in the decision. The steps run in order: gaps, padding, duplicates, then name and
// figures. A refusal for a gap does not end the function, so the later steps may still add writes
// to it.
DecisionMovimiento DecideMovimientoAnterior(const ConfiguracionAnterior& cfg, const BusquedasLineas& b,
                                            const RenglonesLineas& renglones, const Movimiento& m,
                                            const EncabezadoLineasAnterior& e)
{
    DecisionMovimiento d;
    if (m.fila < 0 || m.fila >= int(renglones.size())) return d;
    // A copy, filled up to kColumnas so that the indexing below stays in range for a short row.
    QStringList renglon = renglones[size_t(m.fila)];
    while (renglon.size() < colant::kColumnas) renglon << QString();
    // Writes to the copy too, so later steps see the padded key. A cell can appear twice in
    // celdas: a duplicate Partida may be padded and then blanked. The entries must therefore be
    // applied in order, the last one winning.
    const auto escribe = [&](int c, const QString& t) {
        renglon[c] = t;
        d.celdas.emplace_back(c, t);
    };
    const auto vaciaCifras = [&] {
        for (int c = colant::kAsignado; c <= colant::kSaldo; ++c) escribe(c, QString());
    };
    const int c = m.col;
    const bool derecha = m.colDestino > c, abajo = m.filaDestino > m.fila;

    // Gaps.
    if (cfg.soloCuenta) {
        // By account only, a gap is not refused; the decision points the cursor at Partida
        // instead.
        if (VacioAnterior(renglon[colant::kPartida]) && (c == colant::kPartida || abajo)) d.columna = colant::kPartida;
    } else if (VacioAnterior(renglon[c]) && c != colant::kUR && (derecha || abajo)) {
        // Moves to the left or upward may leave a blank cell, and U. R. may be left blank in any
        // direction.
        d.rechaza = true;
        d.mensaje = textos::kLlenarDatos;
        d.titulo = textos::kTituloControlPresupuestal;
    }
    // The remaining steps depend on the key, so leaving a figure column ends here.
    if (!cfg.EsClave(c)) return d;

    // The cell left, zero-padded to its width (none for a level the mask does not have).
    if (!VacioAnterior(renglon[c])) {
        // By account only, the width at index 1 is used for the key cell; otherwise the column
        // number is also the index of the mask level.
        const int i = cfg.soloCuenta ? 1 : c;
        const int ancho = i < int(cfg.anchosCCosto.size()) ? cfg.anchosCCosto[size_t(i)] : 0;
        if (ancho >= 1) {
            const QString relleno = RellenaCeros(renglon[c].trimmed(), ancho);
            // An unchanged cell is not reported, which keeps celdas to real changes.
            if (relleno != renglon[c]) escribe(c, relleno);
        }
    }

    // Two lines with the same four key cells.
    for (int i = 0; i < int(renglones.size()); ++i) {
        const QStringList& otra = renglones[size_t(i)];
        // Tested before the line skips itself, so the search also ends at the current row when its
        // key is incomplete. Rows after the first incomplete one are not compared.
        if (!cfg.ClaveCompleta(otra)) break;
        if (i == m.fila) continue;
        bool igual = true;
        for (int k = colant::kUR; k <= colant::kPartida && igual; ++k)
            igual = CeldaAnterior(otra, k).trimmed() == renglon[k].trimmed();
        if (igual) {
            d.rechaza = d.duplicado = true;
            d.mensaje = textos::kDuplicadoAnterior;
            d.titulo = textos::kTituloDuplicado;
            // Partida is blanked whichever key cell was left, which breaks the tie with the other
            // line; the figures go with it because they belonged to the refused key.
            escribe(colant::kPartida, QString());
            vaciaCifras();
            return d;
        }
    }

    // The line's name and, with a complete key, its figures.
    const ComposicionLinea k = ComponeLinea(cfg.soloCuenta, e.acoplada, e.niveles, renglon, b);
    if (k.nombre) d.lblCCosto = *k.nombre;
    // Unset happens by account only with a blank Partida: there is nothing to look up, and the
    // cells stay as they are.
    if (!k.nombre) return d;
    if (!k.nombre->isEmpty()) {
        if (cfg.ClaveCompleta(renglon)) {
            // Month 0 replaces the window's month when budgets are compared cumulatively: with
            // comparaAcumulado at 1 and month 7, the look-up receives 0.
            const int mes = cfg.comparaAcumulado != 0 ? 0 : e.mes;
            // The amount already typed takes part, so changing the key of a filled line
            // recalculates its balance against the new budget.
            const CifrasLinea cifras = CalculaCifrasLinea(b.cifras(k.cuenta, k.ccosto, mes), renglon[colant::kImporte]);
            escribe(colant::kAsignado, cifras.asignado);
            escribe(colant::kEjercido, cifras.ejercido);
            escribe(colant::kComprometido, cifras.comprometido);
            escribe(colant::kImporte, cifras.importe);
            escribe(colant::kSaldo, cifras.saldo);
        }
        return d;
    }
    // No name: by account only nothing more; otherwise the figures and the key cells right of
    // the one left go, and a move to the right is refused.
    if (cfg.soloCuenta) return d;
    // This refusal sets no message, so the caller must cope with rechaza and an empty text. Moves
    // to the left or straight down are let through, though the cells are cleared all the same.
    if (derecha) d.rechaza = true;
    vaciaCifras();
    // Leaving Prog without a match clears Dpto and Partida, since they were typed under a key that
    // was not found.
    for (int k2 = c + 1; k2 <= colant::kPartida; ++k2) escribe(k2, QString());
    return d;
}

// Corrects where the cursor lands after a move; no value means that it goes where it was heading.
std::optional<DestinoCursor> NavegaLineaAnterior(const ConfiguracionAnterior& cfg, const RenglonesLineas& renglones,
                                                 const Movimiento& m)
{
    if (m.filaDestino > m.fila) {
        // A row past the end of the grid is read as blank, so the cursor lands on its first key
        // cell.
        const QStringList renglon =
            m.filaDestino < int(renglones.size()) ? renglones[size_t(m.filaDestino)] : QStringList();
        if (cfg.soloCuenta)
            return VacioAnterior(CeldaAnterior(renglon, colant::kPartida))
                       ? std::optional<DestinoCursor>(DestinoCursor{m.filaDestino, colant::kPartida})
                       : std::nullopt;
        // Going down, the cursor stops at the first blank key cell; a complete key leaves the
        // target alone.
        for (int c = colant::kUR; c <= colant::kPartida; ++c)
            if (VacioAnterior(CeldaAnterior(renglon, c))) return DestinoCursor{m.filaDestino, c};
        return std::nullopt;
    }
    // A move to the right past Partida jumps over the calculated columns to the amount. One that
    // heads beyond the amount is brought back to it.
    if (m.colDestino > m.col && m.colDestino > colant::kPartida && m.colDestino != colant::kImporte)
        return DestinoCursor{m.filaDestino, colant::kImporte};
    // The mirror case: going left from the amount towards the committed figure lands on Partida.
    if (m.colDestino <= m.col && m.colDestino >= colant::kAsignado && m.colDestino <= colant::kComprometido)
        return DestinoCursor{m.filaDestino, colant::kPartida};
    return std::nullopt;
}

ChequeoImporteLinea ChequeoImporteAnterior(const CifrasLinea& cifras, const EstadoModos& modos)
{
    ChequeoImporteLinea r;
    // A blank amount is not a check at all: revisado stays false, so the caller can tell it from a
    // refusal.
    if (cifras.importe.trimmed().isEmpty()) return r;
    r.revisado = true;
    // These two modes accept the amount without working out a balance, so no budget message can
    // arise and the total is still recalculated.
    if (modos.modoAnterior || modos.modoSaldosIniciales) {
        r.aceptado = r.recalculaTotal = true;
        return r;
    }
    const SaldoLinea s = CalculaSaldoLinea(TextoAMoneda(cifras.asignado), TextoAMoneda(cifras.ejercido),
                                           TextoAMoneda(cifras.comprometido), TextoAMoneda(cifras.importe));
    if (s.negativo) {
        r.mensaje = textos::kNoExistePresupuesto;
        r.vaciaImporte = true;
        return r;
    }
    r.aceptado = r.recalculaTotal = true;
    r.saldo = s.saldo ? TextoSaldo(*s.saldo) : QString();
    // A balance too large for the money type does not refuse the amount, but leaves the balance
    // text empty. ValidaReciboAnterior refuses blank cells, so such a line cannot reach the save
    // until it is corrected.
    if (!s.saldo) r.mensaje = textos_importes::kTotalExcedido;
    return r;
}

// hastaVacio chooses what a blank does. For "100", blank, "50" the total is 100 when it ends the
// list and 150 when it is skipped. The answer is empty when the sum does not fit the money type.
std::optional<Moneda> TotalLineasAnterior(const QStringList& importes, bool hastaVacio)
{
    TotalExacto total;
    for (const QString& i : importes) {
        if (i.trimmed().isEmpty()) {
            if (hastaVacio) break;
            continue;
        }
        total.Agrega(TextoAMoneda(i));
    }
    return total.Valor();
}

ChequeoAnterior ValidaFechaAnterior(const PantallaAnterior& p)
{
    ChequeoAnterior c;
    // A date in 1900 or earlier counts as not captured: 31/12/1900 is refused and 01/01/1901
    // passes.
    if (!p.fecha.isValid() || p.fecha.year() <= 1900) {
        c.mensajes << textos::kCapturarFecha;
        c.foco = FocoAnterior::Fecha;
        return c;
    }
    c.ok = true;
    return c;
}

// Checks run from the header to the policy data, the lines, the size of the figures and last the
// mode, stopping at the first failure. A caller should save only when ok is true, since
// ReciboDePantallaAnterior converts the text without checking it again.
ChequeoAnterior ValidaReciboAnterior(const ConfiguracionAnterior& cfg, const PantallaAnterior& p)
{
    ChequeoAnterior c;
    // Adds the general message after any specific one and keeps a focus already set. A missing
    // policy therefore gives two messages, with the focus on the policy field.
    const auto incompleto = [&](FocoAnterior foco = FocoAnterior::Ninguno) {
        c.mensajes << textos::kDatosIncompletos;
        if (c.foco == FocoAnterior::Ninguno) c.foco = foco;
        return c;
    };
    bool completo = !VacioAnterior(p.folio) && Val(p.folio) > 0 && !VacioAnterior(p.referencia) &&
                    !VacioAnterior(p.unidadResp) && !VacioAnterior(p.concepto) && p.fecha.isValid() &&
                    !VacioAnterior(p.beneficiario) && !VacioAnterior(NivelAnterior(p.niveles, 0));
    // The header levels the budget lines need above their own.
    int niveles = 1;
    // The levels before the one where the line starts belong to the header: a nivelLinea of 4
    // needs three, 3 needs two and 2 needs one. A value outside 2 to 4 needs two.
    if (cfg.soloCuenta)
        niveles = cfg.nivelLinea >= 2 && cfg.nivelLinea <= 4 ? std::min(cfg.nivelLinea - 1, 3) : 2;
    else if (p.acoplada)
        niveles = 3;
    for (int i = 1; i < niveles; ++i) completo = completo && !VacioAnterior(NivelAnterior(p.niveles, i));
    if (!completo) return incompleto();

    if (p.saldoEjercido) {
        // Zero is refused like a blank, because GuardaReciboAnterior reads a policy of 0 as a
        // receipt not exercised.
        if (VacioAnterior(p.poliza) || Val(p.poliza) == 0) {
            c.mensajes << textos::kIndicarPoliza;
            c.foco = FocoAnterior::Poliza;
            return incompleto();
        }
        if (VacioAnterior(p.tipoPoliza)) {
            c.mensajes << textos::kIndicarTipoPoliza;
            c.foco = FocoAnterior::TipoPoliza;
            return incompleto();
        }
        if (!p.fechaEjercido.isValid()) {
            c.mensajes << textos::kIndicarFechaEjercidoAnterior;
            c.foco = FocoAnterior::FechaEjercido;
            return incompleto();
        }
    }
    const int lineas = cfg.CuentaLineas(p.renglones);
    if (lineas == 0) return incompleto(FocoAnterior::Lineas);
    for (int i = 0; i < lineas; ++i) {
        const QStringList& r = p.renglones[size_t(i)];
        // The figure columns must be filled as well, so a line whose figures were not worked out
        // is refused here. By account only, the cells before Partida may stay blank.
        for (int col = cfg.soloCuenta ? colant::kPartida : colant::kUR; col < colant::kColumnas; ++col)
            if (VacioAnterior(CeldaAnterior(r, col))) return incompleto(FocoAnterior::Lineas);
    }
    // The figures go to columns of 18 digits: one past them (a balance worked from negative figures)
    // is refused, never stored past its column.
    for (int i = 0; i < lineas; ++i)
        for (int col = colant::kAsignado; col <= colant::kSaldo; ++col)
            if (ImporteReciboExcede(CeldaAnterior(p.renglones[size_t(i)], col).trimmed())) {
                c.mensajes << textos::CifrasExcedidas(i + 1);
                c.foco = FocoAnterior::Lineas;
                return c;
            }
    // A prior-period receipt needs its exercised data. The policy fields were checked above only
    // if the box was ticked, so an unticked box has to be caught here.
    if (p.modos.modoAnterior && !p.saldoEjercido) {
        c.mensajes << textos::kIndicarDatosPoliza;
        c.foco = FocoAnterior::Ejercer;
        return c;
    }
    c.ok = true;
    return c;
}

Recibo ReciboDePantallaAnterior(const ConfiguracionAnterior& cfg, const BusquedasLineas& b, const PantallaAnterior& p)
{
    Recibo r;
    r.folio = int32_t(Val(p.folio));
    r.referencia = int32_t(Val(p.referencia));
    r.unidadResp = p.unidadResp;
    r.concepto = p.concepto;
    r.nombre = p.nombre;
    r.beneficiario = p.beneficiario;
    r.fecha = p.fecha;
    r.cuenta = CuentaEncabezadoAnterior(cfg.soloCuenta, p.acoplada, p.niveles, b);
    // Unticked, the policy stays 0 even if the fields hold text, and the receipt is then saved
    // without the exercised status.
    if (p.saldoEjercido) {
        r.poliza = int32_t(Val(p.poliza));
        r.tipoPoliza = p.tipoPoliza.trimmed();
        r.fechaEjercido = p.fechaEjercido;
    }
    const int lineas = cfg.CuentaLineas(p.renglones);
    for (int i = 0; i < lineas; ++i) {
        const QStringList& renglon = p.renglones[size_t(i)];
        // Names are not needed for storing, so their look-ups are skipped.
        const ComposicionLinea k = ComponeLinea(cfg.soloCuenta, p.acoplada, p.niveles, renglon, b, false);
        LineaRecibo l;
        l.cuenta = k.cuenta;
        l.ccosto = k.ccosto;
        l.partida = CeldaAnterior(renglon, colant::kPartida).trimmed();
        // The separate cells are kept beside the composed keys because the line procedure takes
        // them and composes the keys again.
        l.ur = CeldaAnterior(renglon, colant::kUR).trimmed();
        l.prog = CeldaAnterior(renglon, colant::kProg).trimmed();
        l.dpto = CeldaAnterior(renglon, colant::kDpto).trimmed();
        l.asignado = TextoAMoneda(CeldaAnterior(renglon, colant::kAsignado));
        l.ejercido = TextoAMoneda(CeldaAnterior(renglon, colant::kEjercido));
        l.comprometido = TextoAMoneda(CeldaAnterior(renglon, colant::kComprometido));
        l.importe = TextoAMoneda(CeldaAnterior(renglon, colant::kImporte));
        l.saldo = TextoAMoneda(CeldaAnterior(renglon, colant::kSaldo));
        r.lineas.push_back(std::move(l));
    }
    return r;
}

namespace {

// One line of the earlier window as COM_VD_CapturaReciboSolicPagoDet takes it (see
// CapturaReciboDetAnterior), its keys composed on the context's look-ups.
bool EscribeLineaReciboAnterior(const ContextoSesion& ctx, sql::LlamadaProcedimiento& p)
{
    const qlonglong folio = NuloALargo(p.Arg(0));
    // The line's keys depend on the header account, so the header row must already be stored in
    // the same work.
    const auto rs = p.Ejecuta(QStringLiteral("SELECT SPA_Cuenta FROM COM_VDReciboSolicPago WHERE SPA_Folio = ?"), {folio});
    if (!rs) return false;
    if (rs->EOF_()) return p.Falla(50000, QStringLiteral("El recibo oficial %1 no existe").arg(folio));
    QStringList renglon;
    // Arguments 1 to 4 become indexes 0 to 3, the same positions as the grid's U. R., Prog, Dpto
    // and Partida, which lets ComponeLinea read this list like a grid row.
    for (int i = 1; i <= 4; ++i) renglon << NuloATexto(p.Arg(i)).trimmed();
    const bool acoplada = NuloALargo(p.Arg(10)) != 0;
    const bool soloCuenta = Parametros().EMP_PttosValidarSoloCuenta;
    const QStringList niveles = NivelesDeCuentaAnterior(NuloATexto(rs->Campo(0)), gLongitudesCuenta);
    const ComposicionLinea k =
        ComponeLinea(soloCuenta, acoplada, niveles, renglon, BusquedasLineas::DeSesion(ctx), false);
    return p.Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, "
                                    "SPD_Partida, SPD_AsignadoAnual, SPD_Ejercido, SPD_Comprometido, SPD_ImporteActual, "
                                    "SPD_Saldo) SELECT ?, COALESCE(MAX(SPD_Renglon), 0) + 1, ?, ?, ?, ?, ?, ?, ?, ? "
                                    "FROM COM_VDReciboSolicPagoD WHERE SPA_Folio = ?"),
                     {folio, k.cuenta, k.ccosto, renglon[colant::kPartida], LeeMoneda(p.Arg(5)).Texto(),
                      LeeMoneda(p.Arg(6)).Texto(), LeeMoneda(p.Arg(7)).Texto(), LeeMoneda(p.Arg(8)).Texto(),
                      LeeMoneda(p.Arg(9)).Texto(), folio}) != nullptr;
}

}  // namespace

// Describes the earlier window's save as a set of steps and leaves running them to
// GuardaReciboCon.
ResultadoGuardado GuardaReciboAnterior(const ContextoSesion& ctx, sql::Conexion& con, const Recibo& r, bool acoplada,
                                       const OpcionesGuardado& o)
{
    // The policy number alone decides both the stored status and whether a policy is sent.
    const bool ejercido = r.poliza != 0;
    PasosGuardadoRecibo pasos;
    pasos.procedimiento = QStringLiteral("COM_VD_CapturaReciboSolicPago");
    // Matched by position: CapturaReciboAnteriorSP reads these thirteen values as arguments 0 to
    // 12, so a change of order here must be made there too.
    pasos.encabezado = {r.folio,
                        r.referencia,
                        r.unidadResp,
                        r.concepto,
                        r.fecha,
                        r.nombre,
                        r.beneficiario,
                        r.cuenta,
                        ejercido ? QString::number(r.poliza) : QStringLiteral(""),
                        r.tipoPoliza.trimmed(),
                        r.fechaEjercido.isValid() && r.fechaEjercido.year() > 1900 ? QVariant(r.fechaEjercido)
                                                                                    : QVariant(),
                        ejercido ? QStringLiteral("A") : QStringLiteral(""),
                        o.nuevo ? 1 : 0};
    // ctx and r are captured by reference, so this step must run before the function returns. The
    // lines use the folio passed in, not r.folio, because the header procedure answers the folio
    // actually used.
    pasos.lineas = [&ctx, &r, acoplada](sql::Conexion& c, int32_t folio) {
        for (const LineaRecibo& l : r.lineas) {
            const QVariantList v{folio,
                                 l.ur,
                                 l.prog,
                                 l.dpto,
                                 l.partida,
                                 l.asignado.Texto(),
                                 l.ejercido.Texto(),
                                 l.comprometido.Texto(),
                                 l.importe.Texto(),
                                 l.saldo.Texto(),
                                 acoplada ? 1 : 0};
            // The procedure's own step, on the save's context, in a savepoint as the procedure runs.
            const bool escrita = c.Atomico([&] {
                sql::LlamadaProcedimiento llamada(c, v);
                return EscribeLineaReciboAnterior(ctx, llamada);
            });
            // The first line that fails ends the loop and fails the step.
            if (!escrita) return false;
        }
        return true;
    };
    pasos.programas = true;
    pasos.bitacora = false;
    return GuardaReciboCon(ctx, con, r, o, pasos);
}

bool CapturaReciboDetAnterior(sql::LlamadaProcedimiento& p)
{
    // Reached by its name, which hands no context: the session's, on its accounting connection as
    // the caller holds it.
    const ContextoSesion ctx;
    return EscribeLineaReciboAnterior(ctx, p);
}

namespace {

// COM_VD_CapturaReciboSolicPago (folio, reference, unit, concept, date, name, beneficiary, account,
// policy, policy type, exercise date, status, new): the earlier window's header; a stored
// receipt keeps the columns that window does not show. Answers FoliO, the folio used.
bool CapturaReciboAnteriorSP(sql::LlamadaProcedimiento& p)
{
    // Columns and values pair up by position, eleven of each, from arguments 1 to 11. The folio
    // and the new-receipt flag are passed separately.
    static const QStringList columnas{
        QStringLiteral("SPA_Referencia"), QStringLiteral("SPA_UnidadResp"),    QStringLiteral("SPA_Concepto"),
        QStringLiteral("SPA_FechaComprometido"), QStringLiteral("SPA_Nombre"), QStringLiteral("SPA_Beneficiario"),
        QStringLiteral("SPA_Cuenta"),     QStringLiteral("SPA_Poliza"),        QStringLiteral("SPA_TipoPol"),
        QStringLiteral("SPA_FechaEjercido"), QStringLiteral("SPA_Estatus")};
    // Blank text is stored as Null too, so a receipt without an exercise date does not get a
    // converted one.
    const QVariant fechaEjercido = p.Arg(10).isNull() || NuloATexto(p.Arg(10)).trimmed().isEmpty()
                                       ? QVariant()
                                       : QVariant(NuloAFecha(p.Arg(10)));
    const QVariantList valores{NuloALargo(p.Arg(1)),
                               NuloATexto(p.Arg(2)),
                               NuloATexto(p.Arg(3)),
                               p.Arg(4).isNull() ? QVariant() : QVariant(NuloAFecha(p.Arg(4))),
                               NuloATexto(p.Arg(5)),
                               NuloATexto(p.Arg(6)),
                               NuloATexto(p.Arg(7)).trimmed(),
                               NuloALargo(p.Arg(8)),
                               NuloATexto(p.Arg(9)).trimmed(),
                               fechaEjercido,
                               NuloATexto(p.Arg(11)).trimmed()};
    return GuardaEncabezadoRecibo(p, NuloALargo(p.Arg(0)), NuloALargo(p.Arg(12)) != 0, columnas, valores);
}

// COM_VD_ComprometePresupuesto (folio, coupled): the stored receipt's lines checked against the
// budget under the lock and committed; a line that does not fit fails the call. Whether a line's
// account is coupled is read from its stored account.
bool ComprometePresupuestoAnterior(sql::LlamadaProcedimiento& p)
{
    // Called inside its caller's work, on the session's accounting connection as that work holds it.
    const ContextoSesion ctx;
    const ResultadoCompromiso r = CompruebaYComprometeRecibo(ctx, p.con, long(NuloALargo(p.Arg(0))), true);
    // Tested before ok, so a line over budget fails with its own message; another failure just
    // answers false.
    if (!r.rechazadas.empty()) return p.Falla(50000, textos::kNoExistePresupuesto);
    return r.ok;
}

}  // namespace

// Must run before the first save from the earlier window: GuardaReciboAnterior calls the header
// procedure by this name, and the two spellings must agree.
void RegistraProcedimientosReciboAnterior()
{
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_CapturaReciboSolicPago"), CapturaReciboAnteriorSP);
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_ComprometePresupuesto"), ComprometePresupuestoAnterior);
}

}  // namespace provexa::recibos
