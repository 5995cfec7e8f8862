/*
 * Turns what a receipt window holds into a checked, stored receipt. ValidaRecibo judges the screen
 * and returns the first refusal, ReciboDePantalla converts the grids into records, and
 * GuardaRecibo describes the steps that GuardaReciboCon runs in one transaction: header, lines,
 * budget, ledger rows, attachments and audit row. The header goes through a registered procedure
 * that settles the folio, and the later steps must use the folio it answers rather than the one
 * typed. Nothing is kept unless the final confirmation succeeds, so a caller has to look at `ok`
 * before using any other field of the result.
 */
#include "treasury/recibos/guarda_recibo.h"

#include <algorithm>

#include <QHash>
#include <limits>

#include "budget/comprometido.h"
#include "budget/libro_compromisos.h"
#include "accountinglink/clave_documento_poliza.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/poliza_de_documento.h"
#include "core/bitacora.h"
#include "core/folios.h"
#include "core/limites_columna.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/textos_moneda.h"
#include "core/version_documento.h"
#include "inventory/kardex/plegado_kardex.h"
#include "platform/sql/lote_filas.h"
#include "platform/sql/procedimientos.h"
#include "platform/sql/transaccion.h"
#include "treasury/recibos/carga_recibo.h"
#include "treasury/recibos/recibo_anterior.h"
#include "treasury/recibos/rejilla_lineas_recibo.h"

namespace provexa::recibos {

namespace {

// A row may be shorter than the column layout, and a column may be absent (a negative index). Both
// read as an empty cell, so callers need no bounds checks of their own.
QString CeldaGuardado(const QStringList& renglon, int c) { return c >= 0 && c < renglon.size() ? renglon[c] : QString(); }

// A key whose digits read as a number above 0.
bool ClaveConValorGuardado(const QString& clave)
{
    // Separators are dropped before reading: "1120-001" becomes 1120001 and counts, while
    // "0000-000" becomes 0 and does not. A text without digits fails the conversion and does not
    // count either.
    QString digitos;
    for (QChar c : clave)
        if (c.isDigit()) digitos += c;
    bool ok = false;
    const qulonglong v = digitos.toULongLong(&ok);
    return ok && v > 0;
}

// Builds a refusal. `ok` is not set here, since ValidaRecibo sets it in one place only, at its
// end. `fila` stays at -1 when the refusal concerns a field and not a grid row.
ChequeoRecibo RefusaGuardado(const QString& mensaje, const QString& titulo, FocoRecibo foco, int fila = -1)
{
    ChequeoRecibo c;
    c.mensaje = mensaje;
    c.titulo = titulo;
    c.foco = foco;
    c.fila = fila;
    return c;
}

// Joins the first `niveles` cells of the row into an account key. Cells the row lacks count as
// empty levels.
QString CuentaDeNivelesGuardado(const BusquedasLineas& b, const QStringList& renglon, int niveles)
{
    QStringList n;
    for (int i = 0; i < niveles; ++i) n << CeldaGuardado(renglon, i).trimmed();
    return b.clave(n, kTipoCuenta).trimmed();
}

// Whether a line's figures fit the columns they are stored in. A balance cell is blank when the
// exact balance lies past the money type: it would be stored as 0, so it is worked again here.
bool CifrasLineaCabenGuardado(const ColumnasLineas& col, const QStringList& renglon)
{
    // Each figure is tested as text, before any conversion, because an amount too large to convert
    // would no longer show its real size.
    for (const int c : {col.Asignado(), col.Ejercido(), col.Comprometido(), col.Importe(), col.Saldo()})
        if (ImporteReciboExcede(CeldaGuardado(renglon, c).trimmed())) return false;
    if (!CeldaGuardado(renglon, col.Saldo()).trimmed().isEmpty()) return true;
    // Two cases end in false here: the balance cannot be worked out at all, or it can but is wider
    // than its column.
    const std::optional<Moneda> saldo =
        CalculaSaldoLinea(TextoAMoneda(CeldaGuardado(renglon, col.Asignado())),
                          TextoAMoneda(CeldaGuardado(renglon, col.Ejercido())),
                          TextoAMoneda(CeldaGuardado(renglon, col.Comprometido())),
                          TextoAMoneda(CeldaGuardado(renglon, col.Importe())))
            .saldo;
    return saldo && Moneda::CabeColumna(*saldo);
}

}  // namespace

QString PartidaDeCuenta(const QString& cuenta)
{
    // A configured level that resolves to 0 or less means accounts carry no item, and the line is
    // then stored with an empty one.
    const int nivel = NivelPartidaEnCuenta(Parametros().EMP_PttosNivelPartidaenCuenta);
    return nivel > 0 ? ExtraeNivel(cuenta, nivel, kTipoCuenta).trimmed() : QString();
}

// Converts the budget grid into lines, in grid order, which LineasGuardado later turns into line
// numbers. The amounts are converted without any check, so ValidaRecibo has to have accepted the
// same rows before.
std::vector<LineaRecibo> LineasDeRejilla(const ConfiguracionLineas& cfg, const BusquedasLineas& b,
                                         const RenglonesLineas& renglones, int tipo)
{
    const ColumnasLineas& col = cfg.columnas;
    std::vector<LineaRecibo> r;
    for (const QStringList& renglon : renglones) {
        // The first row whose first cell is blank ends the list; rows below it are not read, even
        // if they hold something.
        if (CeldaGuardado(renglon, 0).trimmed().isEmpty()) break;
        const ClaveLinea k = LeeClaveLinea(cfg, b, renglon);
        LineaRecibo l;
        l.cuenta = k.cuenta;
        // The cost centre is kept when the configuration validates account and centre together, or
        // when this account needs one for this receipt type. In the other cases it is dropped,
        // even if the row has one.
        l.ccosto = cfg.validacion.cuentaYCCosto || RequiereCCosto(cfg, b, k.cuenta, tipo) ? k.ccosto : QString();
        l.partida = PartidaDeCuenta(k.cuenta);
        l.asignado = TextoAMoneda(CeldaGuardado(renglon, col.Asignado()));
        l.ejercido = TextoAMoneda(CeldaGuardado(renglon, col.Ejercido()));
        l.comprometido = TextoAMoneda(CeldaGuardado(renglon, col.Comprometido()));
        l.importe = TextoAMoneda(CeldaGuardado(renglon, col.Importe()));
        l.saldo = TextoAMoneda(CeldaGuardado(renglon, col.Saldo()));
        l.meta = k.meta;
        l.actividad = k.actividad;
        r.push_back(std::move(l));
    }
    return r;
}

std::vector<RetencionRecibo> RetencionesDeRejilla(const BusquedasLineas& b, const std::vector<QStringList>& renglones)
{
    std::vector<RetencionRecibo> r;
    for (const QStringList& renglon : renglones) {
        // The last cell of a retention row is its amount and the ones before it are account
        // levels: {"2110", "001", "350.00"} gives the account built from "2110" and "001", with
        // 350.00. An empty row has no last cell, so it must be skipped before `last()` is called.
        if (renglon.isEmpty()) continue;
        QStringList niveles = renglon.mid(0, renglon.size() - 1);
        for (QString& n : niveles) n = n.trimmed();
        const QString cuenta = b.clave(niveles, kTipoCuenta).trimmed();
        const Moneda importe = TextoAMoneda(renglon.last());
        // Rows lacking an account or an amount are left out silently, because ValidaRecibo is
        // where an incomplete row gets its message.
        if (!cuenta.isEmpty() && importe != Moneda()) r.push_back({cuenta, importe});
    }
    return r;
}

// The header fields come from p.recibo as they are; the three lists it may carry are replaced by
// what the grids hold now. The receipt's type has to be set already, since it decides which lines
// keep their cost centre.
Recibo ReciboDePantalla(const PantallaRecibo& p, const BusquedasLineas& b)
{
    Recibo r = p.recibo;
    r.lineas = LineasDeRejilla(p.cfg, b, p.lineas, r.tipo);
    r.retenciones = RetencionesDeRejilla(b, p.retenciones);
    r.facturas = FacturasDeRejilla(p.facturas);
    return r;
}

// A blank folio is accepted. Otherwise the text must be digits only and fit a 32-bit folio:
// "2147483647" passes, while "2147483648", "-5" and "12a" are refused.
std::optional<QString> RevisaFolioRecibo(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // The digits are checked one by one so that a sign is refused too, whatever the number
    // conversion would make of it.
    for (const QChar c : t)
        if (!c.isDigit()) return textos::kFolioNoValido;
    bool ok = false;
    const qulonglong folio = t.toULongLong(&ok);
    if (!ok || folio > qulonglong(std::numeric_limits<int32_t>::max())) return textos::kFolioNoValido;
    return std::nullopt;
}

std::optional<QString> RevisaImporteIva(const QString& texto)
{
    // An amount that reads correctly can only fail for being negative. When it does not read, the
    // text is looked at again to tell a figure that is too large from one that is no amount, as
    // each has its own message.
    if (const std::optional<Moneda> iva = ImporteCapturado(texto)) {
        if (*iva < Moneda()) return textos::kIvaNegativo;
        return std::nullopt;
    }
    return ImporteReciboExcede(texto) ? textos::kIvaExcede : textos::kIvaNoEsImporte;
}

// Checks run in a fixed order and stop at the first failure, so the order decides which message
// the user sees and where the focus goes. A negative line is not a refusal with a message but a
// request: the result has pideAutorizacion set and `ok` unset, and the caller is expected to
// validate again with `negativaAutorizada` true once the key is given. That second pass goes
// through every check from the start.
ChequeoRecibo ValidaRecibo(const PantallaRecibo& p, const BusquedasLineas& b, bool negativaAutorizada)
{
    const Recibo& r = p.recibo;
    const TipoRecibo* tipo = BuscaTipoRecibo(r.tipo);
    if (const auto m = RevisaFolioRecibo(p.textoFolio)) return RefusaGuardado(*m, {}, FocoRecibo::Folio);
    if (p.fechaVacia || !r.fecha.isValid() || r.fecha.year() <= 1900)
        return RefusaGuardado(textos::kCapturarFecha, {}, FocoRecibo::Fecha);
    if (r.cuentaProv.trimmed().isEmpty())
        return RefusaGuardado(textos::kCapturarCuentaProveedor, {}, FocoRecibo::CuentaProveedor);
    if (tipo && tipo->llevaCuentaPorComprobar && r.cuentaXComprobar.trimmed().isEmpty())
        return RefusaGuardado(textos::kCapturarCuentaXComprobar, {}, FocoRecibo::CuentaXComprobar);
    if (p.separarIva && r.cuentaIva.trimmed().isEmpty())
        return RefusaGuardado(textos::kCapturarCuentaIva, {}, FocoRecibo::CuentaIva);
    if (const auto m = RevisaImporteIva(p.textoIva)) return RefusaGuardado(*m, {}, FocoRecibo::ImporteIva);

    // Retention rows: an empty one is skipped, every other one is looked at.
    if (tipo && tipo->llevaRetenciones) {
        // `i` counts from 0 and is what goes into `fila`; the messages show i + 1, the row number
        // a user would count.
        for (int i = 0; i < int(p.retenciones.size()); ++i) {
            const QStringList& renglon = p.retenciones[size_t(i)];
            if (renglon.isEmpty()) continue;
            // As in RetencionesDeRejilla, the last cell is the amount, so the account takes one
            // cell fewer than the row has.
            const QString cuenta = CuentaDeNivelesGuardado(b, renglon, int(renglon.size()) - 1);
            const Moneda importe = TextoAMoneda(renglon.last());
            if (importe == Moneda() && cuenta.isEmpty()) continue;
            // Only a budget line may be negative, with its authorisation; a negative retention
            // would add to the receipt's total what it withholds.
            if (importe < Moneda())
                return RefusaGuardado(textos::RetencionNegativa(i + 1), textos::kTituloValidacionRecibos,
                                      FocoRecibo::Retenciones, i);
            // An account without a name in the catalogue counts as not found. From here on the
            // account is known to exist, and what remains is whether its key and its amount are
            // usable.
            if (cuenta.isEmpty() || b.nombreCuenta(cuenta).trimmed().isEmpty())
                return RefusaGuardado(textos::RenglonIncorrecto(i + 1), textos::kTituloCuentas, FocoRecibo::Retenciones,
                                      i);
            // An account made only of zeros, such as "0000-000", can carry a name and still be no
            // account to book on. Its amount goes into the message so that the user can tell which
            // row is meant.
            if (importe != Moneda() && !ClaveConValorGuardado(cuenta))
                return RefusaGuardado(textos::CuentaIncompleta(TextoCeldaNumero(importe)),
                                      textos::kTituloValidacionRecibos, FocoRecibo::Retenciones, i);
            if (importe == Moneda())
                return RefusaGuardado(textos::SinImporte(cuenta), textos::kTituloValidacionRecibos,
                                      FocoRecibo::Retenciones, i);
        }
    }

    // Budget lines: each part of the key found, no two lines alike, an amount on each.
    const ColumnasLineas& col = p.cfg.columnas;
    std::vector<ClaveLinea> vistas;
    for (int i = 0; i < int(p.lineas.size()); ++i) {
        const QStringList& renglon = p.lineas[size_t(i)];
        // The key is read by the same function LineasDeRejilla uses, so what is looked up here is
        // built the same way as what is stored.
        const ClaveLinea k = LeeClaveLinea(p.cfg, b, renglon);
        // The first row without a usable key closes the list, and nothing below it is checked.
        if (!ClaveConValorGuardado(k.cuenta + k.ccosto)) break;
        bool encontrada = !k.cuenta.isEmpty() && !b.nombreCuenta(k.cuenta).trimmed().isEmpty();
        // The cost centre is looked up when the account needs one for this type of receipt, or
        // when the row has one although it is not needed. With account-only validation the whole
        // step is skipped, and with it the goal and activity checks nested inside.
        const bool pasoCCosto = !p.cfg.validacion.soloCuenta &&
                                (RequiereCCosto(p.cfg, b, k.cuenta, r.tipo) || !k.ccosto.isEmpty());
        if (encontrada && pasoCCosto) {
            encontrada = !k.ccosto.isEmpty() && !b.nombreCCosto(k.ccosto).trimmed().isEmpty();
            if (encontrada && col.usaMetas) {
                // Goals hang from the first level of the cost centre and activities from a goal,
                // so the lookups go in that order and use that first cell, not the whole cost
                // centre key.
                const QString cc1 = CeldaGuardado(renglon, col.PrimeraCCosto()).trimmed();
                encontrada = b.meta(cc1, k.meta).has_value() && b.actividad(cc1, k.meta, k.actividad).has_value();
            }
        }
        if (!encontrada)
            return RefusaGuardado(textos::RenglonIncorrecto(i + 1), textos::kTituloCuentas, FocoRecibo::Lineas, i);
        // Two lines are duplicates only when account, cost centre, goal and activity all match.
        // The same account and centre under goals 1 and 2 are two valid lines.
        for (const ClaveLinea& v : vistas)
            if (v.cuenta == k.cuenta && v.ccosto == k.ccosto && v.meta == k.meta && v.actividad == k.actividad)
                return RefusaGuardado(textos::kDuplicado, textos::kTituloDuplicado, FocoRecibo::Lineas, i);
        vistas.push_back(k);
        if (!CifrasLineaCabenGuardado(col, renglon))
            return RefusaGuardado(textos::CifrasExcedidas(i + 1), textos::kTituloValidacionRecibos, FocoRecibo::Lineas,
                                  i);
        const Moneda importe = TextoAMoneda(CeldaGuardado(renglon, col.Importe()));
        // An authorised negative line skips the zero test below, which it could not fail anyway.
        // Without authorisation the loop stops at this row, so lines after it have not been
        // checked yet when the request goes back.
        if (importe < Moneda()) {
            if (negativaAutorizada) continue;
            ChequeoRecibo c;
            c.pideAutorizacion = true;
            c.foco = FocoRecibo::Lineas;
            c.fila = i;
            return c;
        }
        if (importe == Moneda())
            return RefusaGuardado(textos::SinImporte((k.cuenta + QLatin1Char(' ') + k.ccosto).trimmed()),
                                  textos::kTituloValidacionRecibos, FocoRecibo::Lineas, i);
    }

    if (p.capturaFacturas) {
        const FacturasRecibo& f = p.facturas;
        // Invoice rows are numbered from 1, unlike the other two grids, so `fila` goes into both
        // the message and the result unchanged. A row without an invoice number is skipped,
        // whatever its other cells hold.
        for (int fila = 1; fila <= f.Ultima(); ++fila) {
            if (f.Celda(fila, colfac::kFactura).trimmed().isEmpty()) continue;
            if (!FacturaCompleta(f, fila))
                return RefusaGuardado(textos::FacturaIncorrecta(fila), {}, FocoRecibo::Facturas, fila);
        }
        // Compared as amounts: "0.50" and ".50" are one total. A sum past the money type equals
        // no receipt's total.
        if (tipo && tipo->compruebaTotalFacturas) {
            // The total is tested only for receipt types that ask for it, and after every row has
            // proved complete, so a difference reported here is not caused by a half-filled row.
            const std::optional<Moneda> totalFacturas = TotalFacturas(f);
            if (!totalFacturas || *totalFacturas != p.totalRecibo)
                return RefusaGuardado(textos::kTotalFacturasDistinto, {}, FocoRecibo::Facturas, 1);
        }
    }

    // A prior-period receipt is stored with the entry that exercised it.
    if (p.modos.modoAnterior) {
        // All four data are required because MovimientosRecibo writes an exercised row for such a
        // receipt: the policy number and date go into that row, and the date also gives the ledger
        // month.
        if (!p.saldoEjercido) return RefusaGuardado(textos::kIndicarDatosPoliza, {}, FocoRecibo::Ejercer);
        if (r.poliza <= 0) return RefusaGuardado(textos::kIndicarPoliza, {}, FocoRecibo::Poliza);
        if (r.tipoPoliza.trimmed().isEmpty()) return RefusaGuardado(textos::kIndicarTipoPoliza, {}, FocoRecibo::TipoPoliza);
        if (!r.fechaEjercido.isValid())
            return RefusaGuardado(textos::kIndicarFechaEjercido, {}, FocoRecibo::FechaEjercido);
    }
    ChequeoRecibo ok;
    ok.ok = true;
    return ok;
}

QString DatosBITdeRO(const std::vector<LineaRecibo>& lineas)
{
    // A total past the money type is logged blank, never as what was left of it.
    const std::optional<Moneda> total = SumaExacta(lineas, [](const LineaRecibo& l) { return l.importe; });
    // An amount is summed exactly or not at all. Two lines of 100.00 and 50.00 are logged with 2
    // rows and a total of 150.
    return QStringLiteral(" con Renglones = %1  Importe Total RO = $ %2").arg(lineas.size()).arg(TextoTotalLineas(total));
}

QString TextoBitacoraRecibo(int32_t folio, const QString& referencia, bool saldoEjercido, bool baja,
                            const std::vector<LineaRecibo>& lineas, int tipo)
{
    // A cancellation takes precedence over the other two states, so an exercised receipt that is
    // being cancelled is logged as " Baja".
    QString estatus = saldoEjercido ? QStringLiteral(" Ejercido") : QStringLiteral(" Comprometido");
    if (baja) estatus = QStringLiteral(" Baja");
    // The five texts go in through a single `arg` call, which replaces all markers in one pass.
    // With chained calls, a reference typed as "%3" would be taken for a marker and swallow the
    // status.
    return QStringLiteral("Recibo Oficial Folio/Ref.  %1/%2 Status %3%4 Tipo %5")
        .arg(QString::number(folio), referencia.trimmed(), estatus, DatosBITdeRO(lineas), QString::number(tipo));
}

namespace {

// Ledger keys are never Null: an empty text is stored as such.
QString TextoNoNuloGuardado(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

// An invalid date, or one of 1900 or earlier, becomes a null value, which CapturaReciboAlt stores
// as a null exercise date.
QVariant FechaOVaciaGuardado(const QDate& d) { return d.isValid() && d.year() > 1900 ? QVariant(d) : QVariant(); }

}  // namespace

std::optional<NombresProgramas> LeeProgramasRecibo(sql::Conexion& con, const std::vector<LineaRecibo>& lineas)
{
    NombresProgramas nombres;
    for (const LineaRecibo& l : lineas) {
        const QString clave = l.prog.trimmed();
        // Each distinct programme code is asked for once, however many lines share it. Lines
        // without a code add nothing to the map, and MovimientoLineaRecibo gives them empty names.
        if (clave.isEmpty() || nombres.contains(clave)) continue;
        const RecordsetRef rs =
            sql::EjecutaProcedimiento(con, QStringLiteral("COM_VD_NombreProgSProg"), {clave});
        // A failed call gives no map at all, so that the callers abandon their transaction instead
        // of writing ledger rows with names missing.
        if (!rs) return std::nullopt;
        // A code the procedure does not know is still entered, with two empty names, so that the
        // next line with that code does not ask again.
        std::pair<QString, QString> n{QStringLiteral(""), QStringLiteral("")};
        if (!rs->EOF_())
            n = {NuloATexto(rs->Campo(QStringLiteral("Programa"))), NuloATexto(rs->Campo(QStringLiteral("SubPrograma")))};
        nombres.insert(clave, n);
    }
    return nombres;
}

// Fills in what every ledger row of a line has in common, whether it is saved or its exercise is
// taken back. It sets no movement amount (opening, committed or exercised): the caller has to
// choose one, as MovimientosRecibo and QuitaEjercidoRecibo do.
MovimientoLibro MovimientoLineaRecibo(const Recibo& r, const LineaRecibo& l, int32_t folio, const QDate& fechaMes,
                                      const NombresProgramas* programas)
{
    MovimientoLibro m;
    m.cuenta = l.cuenta;
    // When the budget is validated by account alone, the ledger row carries no cost centre, even
    // if the line has one.
    m.ccosto = Parametros().EMP_PttosValidarSoloCuenta ? QStringLiteral("") : TextoNoNuloGuardado(l.ccosto);
    m.partida = TextoNoNuloGuardado(l.partida);
    m.folio = folio;
    m.tipo = 1;
    m.fechaComprometido = r.fecha;
    // The month comes from `fechaMes` while the committed date stays the receipt's own. A receipt
    // of 28 February exercised on 3 March has month "03" and the February date.
    m.mes = QStringLiteral("%1").arg(fechaMes.month(), 2, 10, QLatin1Char('0'));
    m.beneficiario = TextoNoNuloGuardado(r.beneficiario.trimmed());
    m.asignado = l.asignado;
    if (programas) {
        // Both names fall back to empty text, not null, when the map has no entry for the line's
        // programme.
        const auto n = programas->constFind(l.prog.trimmed());
        m.programa = n != programas->constEnd() ? n->first : QStringLiteral("");
        m.subprograma = n != programas->constEnd() ? n->second : QStringLiteral("");
    }
    return m;
}

// Gives the ledger rows for every line. For a line of 500.00: opening balances give one opening
// row of 500.00; a prior-period receipt gives two rows, committed 500.00 and exercised 500.00; an
// exercised receipt gives one exercised row; any other gives one committed row. If both the
// opening and prior-period options are set, the prior-period one wins.
std::vector<MovimientoLibro> MovimientosRecibo(const Recibo& r, const OpcionesGuardado& o, int32_t folio,
                                               const NombresProgramas* programas)
{
    const bool ejercido = r.poliza != 0;
    // An exercised receipt falls in the month it was exercised; without a valid exercise date the
    // receipt's own date is used.
    const QDate fechaMes = ejercido && r.fechaEjercido.isValid() ? r.fechaEjercido : r.fecha;
    const QString poliza = r.poliza != 0 ? QString::number(r.poliza) : QStringLiteral("");
    std::vector<MovimientoLibro> movimientos;
    for (const LineaRecibo& l : r.lineas) {
        MovimientoLibro m = MovimientoLineaRecibo(r, l, folio, fechaMes, programas);
        if (o.saldosIniciales && !o.anterior) {
            m.apertura = l.importe;
            m.esApertura = true;
            movimientos.push_back(m);
            continue;
        }
        if (o.anterior) {
            // The copy is made before the policy and exercise date are set on `m`, so the
            // commitment row carries neither. Moving it further down would mark the commitment as
            // exercised too.
            MovimientoLibro compromiso = m;
            compromiso.comprometido = l.importe;
            movimientos.push_back(compromiso);
        }
        if (o.anterior || ejercido) {
            m.fechaEjercido = r.fechaEjercido;
            m.poliza = poliza;
            m.liquidado = l.importe;
        } else {
            m.comprometido = l.importe;
        }
        movimientos.push_back(m);
    }
    return movimientos;
}

namespace {

// Lines are numbered from 1 in the order of the vector. The column list, the type list and the
// values of each row are matched by position, so adding a column means changing all three in the
// same place.
bool LineasGuardado(sql::Conexion& con, int32_t folio, const std::vector<LineaRecibo>& lineas)
{
    LoteFilas lote(con,
                   QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, "
                                  "SPD_Partida, SPD_AsignadoAnual, SPD_Ejercido, SPD_Comprometido, SPD_ImporteActual, "
                                  "SPD_Saldo, SPD_Meta, SPD_Actividad) VALUES "),
                   {TipoValor::Entero, TipoValor::Entero, TipoValor::Texto, TipoValor::Texto, TipoValor::Texto,
                    TipoValor::Decimal, TipoValor::Decimal, TipoValor::Decimal, TipoValor::Decimal, TipoValor::Decimal,
                    TipoValor::Entero, TipoValor::Entero});
    int renglon = 0;
    for (const LineaRecibo& l : lineas)
        if (!lote.Agrega({folio, ++renglon, l.cuenta, l.ccosto, l.partida, ValorMoneda(l.asignado, con.motor()),
                          ValorMoneda(l.ejercido, con.motor()), ValorMoneda(l.comprometido, con.motor()),
                          ValorMoneda(l.importe, con.motor()), ValorMoneda(l.saldo, con.motor()), l.meta, l.actividad}))
            return false;
    // Termina has its own result and it must be returned as well: accepting every row in Agrega
    // does not yet mean the batch was written.
    return lote.Termina();
}

bool RetencionesGuardado(sql::Conexion& con, int32_t folio, const std::vector<RetencionRecibo>& retenciones)
{
    LoteFilas lote(con, QStringLiteral("INSERT INTO COM_VDReciboSolicPagoRet (SPA_Folio, SPA_CuentaRet, SPA_Importe) VALUES "),
                   {TipoValor::Entero, TipoValor::Texto, TipoValor::Decimal});
    for (const RetencionRecibo& r : retenciones)
        if (!lote.Agrega({folio, r.cuenta, ValorMoneda(r.importe, con.motor())})) return false;
    return lote.Termina();
}

bool FacturasGuardado(sql::Conexion& con, int32_t folio, const std::vector<FacturaRecibo>& facturas)
{
    LoteFilas lote(con,
                   QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_FechaFac, "
                                  "CXP_FechaVen, CXP_PorcIVA, CXP_Importe, CXP_ClaveDirectorio, CXP_Pagado, CXP_NoPoliza, "
                                  "CXP_TipoPoliza, CXP_FechaPoliza, CXP_UUID, CXP_RetISR) VALUES "),
                   {TipoValor::Entero, TipoValor::Entero, TipoValor::Texto, TipoValor::Fecha, TipoValor::Fecha,
                    TipoValor::Texto, TipoValor::Decimal, TipoValor::Entero, TipoValor::Entero, TipoValor::Entero,
                    TipoValor::Texto, TipoValor::Fecha, TipoValor::Texto, TipoValor::Entero});
    // A new invoice is stored with 0 as paid mark and policy number, an empty policy type and
    // 1900-01-01 as policy date. An invoice without a directory entry gets 0 there.
    for (const FacturaRecibo& f : facturas)
        if (!lote.Agrega({2, folio, f.factura, TextoFecha(f.fecha), TextoFecha(f.vencimiento), f.porIva,
                          ValorMoneda(f.importe, con.motor()), qlonglong(f.directorio.value_or(0)), 0, 0,
                          QStringLiteral(""), TextoFecha(QDate(1900, 1, 1)), f.uuid, f.retIsr ? 1 : 0}))
            return false;
    return lote.Termina();
}

// The typed reference as the day lists and journal marking find it: a whole number, else 0.
qlonglong ReferenciaNumericaGuardado(const QString& referencia)
{
    // "00123" gives 123, while "A-7", "-4" and "3000000000" give 0; the last one does not fit a
    // 32-bit column. Nothing is lost, because CapturaReciboAlt stores the full text beside this
    // number.
    bool ok = false;
    const qlonglong v = referencia.trimmed().toLongLong(&ok);
    return ok && v >= 0 && v <= 2147483647 ? v : 0;
}

}  // namespace

// Inserts or updates a header from a list of columns and a list of values that must have the same
// length and order. Neither list may include the folio or the row version, which are added here.
// The folio really used goes back to the caller as the procedure's answer.
bool GuardaEncabezadoRecibo(sql::LlamadaProcedimiento& p, qlonglong folio, bool nuevo, const QStringList& columnas,
                            const QVariantList& valores)
{
    if (nuevo) {
        // The lock has to come before the folio is looked up. Taken later, two workstations could
        // both find the same folio free, or read the same maximum, and try to insert it.
        if (!BloqueaEleccionFolio(p.con, QStringLiteral("COM_VDReciboSolicPago"))) return false;
        const auto ocupado = p.Ejecuta(QStringLiteral("SELECT 1 FROM COM_VDReciboSolicPago WHERE SPA_Folio = ?"), {folio});
        if (!ocupado) return false;
        // With 52 as the highest stored folio, asking for 40 when it is taken gives 53, and so
        // does asking for 0. Asking for 60 when it is free gives 60. In an empty table the maximum
        // reads as 0 and the first folio chosen is 1.
        if (!ocupado->EOF_() || folio <= 0) {
            const auto ultimo = p.Ejecuta(QStringLiteral("SELECT COALESCE(MAX(SPA_Folio), 0) FROM COM_VDReciboSolicPago"));
            if (!ultimo) return false;
            folio = NuloALargo(ultimo->Campo(0)) + 1;
        }
        // The markers are one for the folio, one for each column and one for the version: the 17
        // columns of CapturaReciboAlt make 19. The values are put together in that same order.
        QVariantList v{folio};
        v << valores << qlonglong(VersionInicial());
        if (!p.Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, %1, VersionFila) VALUES (?%2, ?)")
                           .arg(columnas.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columnas.size())),
                       v))
            return false;
    } else {
        // The folio goes last because its marker is in the WHERE clause. The row version is not
        // touched here; GuardaReciboCon claims it before it runs the procedure.
        QVariantList v = valores;
        v << folio;
        if (!p.Ejecuta(QStringLiteral("UPDATE COM_VDReciboSolicPago SET %1 = ? WHERE SPA_Folio = ?")
                           .arg(columnas.join(QStringLiteral(" = ?, "))),
                       v))
            return false;
    }
    // GuardaReciboCon reads this answer by the column name FoliO. It is given for an update too,
    // so both paths answer alike.
    auto rs = p.Ejecuta(QStringLiteral("SELECT CAST(? AS INT) AS FoliO"), {folio});
    if (!rs) return false;
    p.Devuelve(std::move(rs));
    return true;
}

namespace {

// COM_VD_CapturaReciboSolicPagoAlt (folio, reference, unit, concept, date, name, beneficiary, '',
// policy, policy type, exercise date, status, new, supplier account, expenses-to-verify account,
// type, VAT account, VAT amount): stores a new receipt's header under the folio given or, when
// another receipt holds it, under the next free one (the choice serialised among workstations),
// or updates a stored receipt's header in place, keeping its lines, retentions and invoices.
// Answers FoliO, the folio used.
bool CapturaReciboAlt(sql::LlamadaProcedimiento& p)
{
    const QString referencia = NuloATexto(p.Arg(1)).trimmed();
    // A null or blank exercise date is stored as null, so that a receipt not yet exercised has no
    // date at all.
    const QVariant fechaEjercido = p.Arg(10).isNull() || NuloATexto(p.Arg(10)).trimmed().isEmpty()
                                       ? QVariant()
                                       : QVariant(NuloAFecha(p.Arg(10)));
    static const QStringList columnas{
        QStringLiteral("SPA_Referencia"),     QStringLiteral("SPA_ReferenciaAlt"),     QStringLiteral("SPA_UnidadResp"),
        QStringLiteral("SPA_Concepto"),       QStringLiteral("SPA_FechaComprometido"), QStringLiteral("SPA_Nombre"),
        QStringLiteral("SPA_Beneficiario"),   QStringLiteral("SPA_Cuenta"),            QStringLiteral("SPA_Poliza"),
        QStringLiteral("SPA_TipoPol"),        QStringLiteral("SPA_FechaEjercido"),     QStringLiteral("SPA_Estatus"),
        QStringLiteral("SPA_CuentaProv"),     QStringLiteral("SPA_CuentaXComprobar"),  QStringLiteral("SPA_Tipo"),
        QStringLiteral("SPA_CuentaIVA"),      QStringLiteral("SPA_ImporteIVA")};
    // Each value belongs to the column at the same position in `columnas`. Argument 12 is missing
    // from the list on purpose: it is the new-receipt mark, passed on its own below, so the
    // arguments go from 11 to 13. The reference fills the first two columns, once as a number and
    // once as typed.
    const QVariantList valores{ReferenciaNumericaGuardado(referencia),
                               referencia,
                               NuloATexto(p.Arg(2)),
                               NuloATexto(p.Arg(3)),
                               p.Arg(4).isNull() ? QVariant() : QVariant(NuloAFecha(p.Arg(4))),
                               NuloATexto(p.Arg(5)),
                               NuloATexto(p.Arg(6)),
                               NuloATexto(p.Arg(7)),
                               NuloALargo(p.Arg(8)),
                               NuloATexto(p.Arg(9)).trimmed(),
                               fechaEjercido,
                               NuloATexto(p.Arg(11)).trimmed(),
                               NuloATexto(p.Arg(13)).trimmed(),
                               NuloATexto(p.Arg(14)).trimmed(),
                               NuloALargo(p.Arg(15)),
                               NuloATexto(p.Arg(16)).trimmed(),
                               LeeMoneda(p.Arg(17)).Texto()};
    return GuardaEncabezadoRecibo(p, NuloALargo(p.Arg(0)), NuloALargo(p.Arg(12)) != 0, columnas, valores);
}

// COM_VD_CapturaReciboSolicPagoDet (folio, '', '', '', account, cost centre, item, assigned,
// exercised, committed, amount, balance, goal, activity): one line after the receipt's last.
bool CapturaReciboDet(sql::LlamadaProcedimiento& p)
{
    // The earlier window sends its raw cells in 11 values.
    if (p.args.size() <= 11) return CapturaReciboDetAnterior(p);
    const qlonglong folio = NuloALargo(p.Arg(0));
    // MAX without grouping answers one row even when the receipt has no lines, so the first line
    // gets number 1 and a receipt with three lines gets 4. The folio is passed twice, as the first
    // value and for the WHERE clause.
    return p.Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, "
                                    "SPD_Partida, SPD_AsignadoAnual, SPD_Ejercido, SPD_Comprometido, SPD_ImporteActual, "
                                    "SPD_Saldo, SPD_Meta, SPD_Actividad) SELECT ?, COALESCE(MAX(SPD_Renglon), 0) + 1, ?, "
                                    "?, ?, ?, ?, ?, ?, ?, ?, ? FROM COM_VDReciboSolicPagoD WHERE SPA_Folio = ?"),
                     {folio, NuloATexto(p.Arg(4)).trimmed(), NuloATexto(p.Arg(5)).trimmed(),
                      NuloATexto(p.Arg(6)).trimmed(), LeeMoneda(p.Arg(7)).Texto(), LeeMoneda(p.Arg(8)).Texto(),
                      LeeMoneda(p.Arg(9)).Texto(), LeeMoneda(p.Arg(10)).Texto(), LeeMoneda(p.Arg(11)).Texto(),
                      NuloALargo(p.Arg(12)), NuloALargo(p.Arg(13)), folio}) != nullptr;
}

// COM_VD_ComprometePresupuestoAlt (folio[, check]): commits the stored receipt's lines (checked
// first when the second value is 1); a line that does not fit fails the call.
bool ComprometePresupuestoAlt(sql::LlamadaProcedimiento& p)
{
    // Called inside its caller's work, on the session's accounting connection as that work holds it.
    const ContextoSesion ctx;
    const ResultadoCompromiso r =
        CompruebaYComprometeRecibo(ctx, p.con, long(NuloALargo(p.Arg(0))), NuloALargo(p.Arg(1)) != 0);
    // A lack of budget is raised as an error with its own message, while any other failure just
    // returns false.
    if (!r.rechazadas.empty()) return p.Falla(50000, textos::kNoEsSuficiente);
    return r.ok;
}

}  // namespace

namespace {

// The names the receipt windows give their fields.
QString EtiquetaCampoRecibo(const QString& columna)
{
    // The keys are in lower case because the lookup converts the column name first; a key with
    // capitals would not be found. A column not listed, such as SPD_Saldo, gives an empty label.
    static const QHash<QString, QString> nombres{
        {QStringLiteral("spa_referenciaalt"), QStringLiteral("Referencia")},
        {QStringLiteral("spa_unidadresp"), QStringLiteral("Unidad responsable")},
        {QStringLiteral("spa_concepto"), QStringLiteral("Concepto")},
        {QStringLiteral("spa_nombre"), QStringLiteral("Nombre")},
        {QStringLiteral("spa_beneficiario"), QStringLiteral("Beneficiario")},
        {QStringLiteral("spa_cuenta"), QStringLiteral("Cuenta")},
        {QStringLiteral("spa_tipopol"), QStringLiteral("Tipo de póliza")},
        {QStringLiteral("spa_cuentaprov"), QStringLiteral("Cuenta del proveedor")},
        {QStringLiteral("spa_cuentaxcomprobar"), QStringLiteral("Cuenta de gastos por comprobar")},
        {QStringLiteral("spa_cuentaiva"), QStringLiteral("Cuenta de I.V.A.")},
        {QStringLiteral("spa_importeiva"), QStringLiteral("Importe del I.V.A.")},
        {QStringLiteral("spd_cuenta"), QStringLiteral("Cuenta")},
        {QStringLiteral("spd_ccosto"), QStringLiteral("Centro de costos")},
        {QStringLiteral("spd_partida"), QStringLiteral("Partida")},
        {QStringLiteral("spd_importeactual"), QStringLiteral("Importe")},
        {QStringLiteral("spa_cuentaret"), QStringLiteral("Cuenta de la retención")},
        {QStringLiteral("spa_importe"), QStringLiteral("Importe de la retención")},
        {QStringLiteral("cxp_factura"), QStringLiteral("Factura")},
        {QStringLiteral("cxp_porciva"), QStringLiteral("% I.V.A. de la factura")},
        {QStringLiteral("cxp_importe"), QStringLiteral("Importe de la factura")},
        {QStringLiteral("cxp_uuid"), QStringLiteral("UUID de la factura")},
    };
    return nombres.value(columna.toLower());
}

// Every value of the receipt checked against its column, and its dates against the range a
// receipt may carry, before anything is written: false with the refusal on the connection.
bool RevisaValoresRecibo(sql::Conexion& con, const Recibo& r, const OpcionesGuardado& o)
{
    // Problems are gathered from the header, lines, retentions and invoices and reported in one
    // message, so that the user can correct them together. A failure to read the column limits
    // ends the check at once, since without them nothing can be judged.
    QStringList noCaben;
    if (const auto fuera = RevisaFechaDocumento(r.fecha, QStringLiteral("fecha del recibo"))) noCaben << *fuera;
    if (r.fechaEjercido.isValid())
        if (const auto fuera = RevisaFechaDocumento(r.fechaEjercido, QStringLiteral("fecha de ejercido"))) noCaben << *fuera;
    LimitesTabla cabeza, lineas, retenciones, facturas;
    if (!cabeza.Lee(con, QStringLiteral("COM_VDReciboSolicPago")) ||
        !lineas.Lee(con, QStringLiteral("COM_VDReciboSolicPagoD")) ||
        !retenciones.Lee(con, QStringLiteral("COM_VDReciboSolicPagoRet")) ||
        !facturas.Lee(con, QStringLiteral("CXP_DetalleFacturas")))
        return false;
    // Names and values are paired by position. The texts are trimmed here just where the save
    // trims them, so that blanks at the ends do not refuse a value that would fit once stored.
    cabeza.Revisa({QStringLiteral("SPA_ReferenciaAlt"), QStringLiteral("SPA_UnidadResp"), QStringLiteral("SPA_Concepto"),
                   QStringLiteral("SPA_Nombre"), QStringLiteral("SPA_Beneficiario"), QStringLiteral("SPA_Cuenta"),
                   QStringLiteral("SPA_TipoPol"), QStringLiteral("SPA_CuentaProv"), QStringLiteral("SPA_CuentaXComprobar"),
                   QStringLiteral("SPA_CuentaIVA"), QStringLiteral("SPA_ImporteIVA")},
                  {o.referencia.trimmed(), r.unidadResp, r.concepto, r.nombre, r.beneficiario, r.cuenta,
                   r.tipoPoliza.trimmed(), r.cuentaProv.trimmed(), r.cuentaXComprobar.trimmed(), r.cuentaIva.trimmed(),
                   r.importeIva.Texto()},
                  noCaben, EtiquetaCampoRecibo);
    // The count restarts for the retentions, so each message gives the row's position in its own
    // list. Invoices use the `renglon` they carry instead.
    int n = 0;
    for (const LineaRecibo& l : r.lineas)
        lineas.Revisa({QStringLiteral("SPD_Cuenta"), QStringLiteral("SPD_CCosto"), QStringLiteral("SPD_Partida"),
                       QStringLiteral("SPD_AsignadoAnual"), QStringLiteral("SPD_Ejercido"),
                       QStringLiteral("SPD_Comprometido"), QStringLiteral("SPD_ImporteActual"), QStringLiteral("SPD_Saldo")},
                      {l.cuenta, l.ccosto, l.partida, l.asignado.Texto(), l.ejercido.Texto(), l.comprometido.Texto(),
                       l.importe.Texto(), l.saldo.Texto()},
                      noCaben, EtiquetaCampoRecibo, QStringLiteral(" del renglón %1").arg(++n));
    n = 0;
    for (const RetencionRecibo& x : r.retenciones)
        retenciones.Revisa({QStringLiteral("SPA_CuentaRet"), QStringLiteral("SPA_Importe")}, {x.cuenta, x.importe.Texto()},
                           noCaben, EtiquetaCampoRecibo, QStringLiteral(" (renglón %1)").arg(++n));
    for (const FacturaRecibo& f : r.facturas)
        facturas.Revisa({QStringLiteral("CXP_Factura"), QStringLiteral("CXP_PorcIVA"), QStringLiteral("CXP_UUID")},
                        {f.factura, f.porIva, f.uuid}, noCaben, EtiquetaCampoRecibo,
                        QStringLiteral(" (renglón %1)").arg(f.renglon));
    if (noCaben.isEmpty()) return true;
    return RegistraValorNoCabe(con, MensajeValoresNoCaben(noCaben));
}

}  // namespace

ResultadoGuardado GuardaReciboCon(const ContextoSesion& ctx, sql::Conexion& con, const Recibo& r,
                                  const OpcionesGuardado& o, const PasosGuardadoRecibo& pasos)
{
    ResultadoGuardado g;
    con.LimpiaErrores();
    // Values and negative lines are checked before the transaction opens, so a refusal at this
    // point has nothing to undo. Each leaves its message on the connection, where the caller finds
    // it, as the result itself has no text.
    if (!RevisaValoresRecibo(con, r, o)) return g;
    // A negative line is stored only with its key given: a caller without the window's question
    // (a loader, an exchange file) cannot store one. A stored receipt keeps the lines it has.
    if (o.nuevo && !r.negativaAutorizada &&
        std::any_of(r.lineas.begin(), r.lineas.end(), [](const LineaRecibo& l) { return l.importe < Moneda(); })) {
        con.RegistraError(sql::nativo::kErrorGeneral, textos::kNegativoSinAutorizacion, sql::hresult::kErroresEnComando);
        return g;
    }
    // Every `return g` from here to Confirma leaves the transaction unconfirmed, which undoes the
    // steps already done. `g.folio` may be filled in by then, so it means nothing unless `ok` is
    // true.
    sql::Transaccion t(con);
    if (!t) return g;
    if (!o.nuevo) {
        // The version is claimed first, so that the values read below belong to a receipt this
        // transaction holds. A receipt that no longer exists is reported like one changed
        // elsewhere; a failed statement leaves `modificado` unset.
        const ReclamoVersion v = ReclamaVersion(con, QStringLiteral("COM_VDReciboSolicPago"),
                                                CondicionSQL(QStringLiteral("SPA_Folio = ?"), {r.folio}), r.version);
        if (v == ReclamoVersion::Modificado || v == ReclamoVersion::NoExiste) g.modificado = true;
        if (v != ReclamoVersion::Hecho) return g;
        // A receipt the official-receipts entry has claimed (a negative entry number: its entry
        // is not confirmed yet) is closed: its save could exercise it a second time.
        const RecordsetRef marca = con.Ejecuta(
            QStringLiteral("SELECT COALESCE(SPA_Poliza, 0), SPA_FechaComprometido, SPA_FechaEjercido FROM "
                           "COM_VDReciboSolicPago WHERE SPA_Folio = ?"),
            {r.folio});
        if (!marca) return g;
        // The mark is read from the table and not taken from `r`, which holds what the window
        // wants to store.
        if (!marca->EOF_() && NuloALargo(marca->Campo(0)) < 0) {
            con.RegistraError(sql::nativo::kErrorGeneral, textos::ReciboEnContabilizacion(r.folio, NuloAFecha(marca->Campo(1))),
                              sql::hresult::kErroresEnComando);
            return g;
        }
        // A receipt that the day's entry booked keeps its day while that entry stands: saved with
        // another committed date, the company would date it on a day whose entry does not hold it.
        if (!marca->EOF_() && NuloAFecha(marca->Campo(1)).isValid() && r.fecha != NuloAFecha(marca->Campo(1))) {
            // The entry may be recorded under the committed day or under the exercise day, so both
            // are looked up when they differ. A receipt committed on 5 May and exercised on 7 May,
            // now saved with 6 May, is searched on the 5th and the 7th. When the committed date
            // does not change, the accounting database is not consulted at all.
            QList<QDate> dias{NuloAFecha(marca->Campo(1))};
            if (const QDate ejercido = NuloAFecha(marca->Campo(2)); ejercido.isValid() && ejercido != dias.first())
                dias << ejercido;
            for (const QDate& dia : dias) {
                const PolizaBuscada b = PolizaDelDocumento(ctx.contable, kOrigenPolizaRecibos, dia, ClaveDeFolio(r.folio));
                const QString rechazo =
                    !b.leida ? textos::ReciboSinConsultarContabilidad(r.folio)
                    : b.poliza ? textos::ReciboAsentadoEnSuDia(r.folio, textos_poliza_documento::NombrePoliza(*b.poliza),
                                                               dias.first())
                               : QString();
                if (rechazo.isEmpty()) continue;
                con.RegistraError(sql::nativo::kErrorGeneral, rechazo, sql::hresult::kErroresEnComando);
                return g;
            }
        }
    }
    const RecordsetRef rs = sql::EjecutaProcedimiento(con, pasos.procedimiento, pasos.encabezado);
    if (!rs || rs->EOF_()) return g;
    // The folio answered may differ from the one asked for, when that one was taken or was 0. All
    // later steps use `g.folio`; `r.folio` could point to another receipt.
    g.folio = int32_t(NuloALargo(rs->Campo(QStringLiteral("FoliO"))));
    g.folioCambiado = g.folio != r.folio;

    // The header has to exist first, as the lines need its final folio. A changed receipt skips
    // this step and keeps its stored lines.
    if (o.nuevo && pasos.lineas && !pasos.lineas(con, g.folio)) return g;
    // Only a new receipt in normal capture takes budget: one exercised or of a prior period
    // never was committed.
    if (o.nuevo && !o.anterior && !o.saldosIniciales && r.poliza == 0) {
        // The check is given only the folio and so works from the stored receipt, which is why the
        // lines must be written before it. `sinPresupuesto` lets the caller tell a lack of budget
        // from a failed statement.
        const ResultadoCompromiso c = CompruebaYComprometeRecibo(ctx, con, g.folio, o.validaPresupuesto);
        if (!c.rechazadas.empty()) g.sinPresupuesto = true;
        if (!c.ok) return g;
    }
    std::optional<NombresProgramas> programas;
    if (pasos.programas && !(programas = LeeProgramasRecibo(con, r.lineas))) return g;
    // Ledger rows are written for a changed receipt too. One loaded as committed and saved with a
    // policy gets its exercised rows here, from the lines in `r`, so `r` must carry them even
    // though they are not stored again.
    if (!EscribeMovimientosLibro(con, MovimientosRecibo(r, o, g.folio, programas ? &*programas : nullptr)))
        return g;
    // This step runs for new and changed receipts alike; the function supplied decides whether
    // there is anything to write.
    if (pasos.anexos && !pasos.anexos(con, g.folio)) return g;
    // The audit row only for what is stored; its failure does not undo the save.
    if (pasos.bitacora)
        RecordTrace(con, ctx.usuario, 2, o.nuevo ? accion_bitacora::kNuevo : accion_bitacora::kCambio, o.textoBitacora);
    // The audit row is written on the same connection before this point. Setting `ok` after the
    // confirmation is what makes it proof that the receipt is stored.
    if (!t.Confirma()) return g;
    g.ok = true;
    return g;
}

// Saves a receipt of the current window by filling in the steps for GuardaReciboCon. It does not
// call ValidaRecibo, so a caller with a screen has to do that first.
ResultadoGuardado GuardaRecibo(const ContextoSesion& ctx, sql::Conexion& con, const Recibo& r, const OpcionesGuardado& o)
{
    PasosGuardadoRecibo pasos;
    pasos.procedimiento = QStringLiteral("COM_VD_CapturaReciboSolicPagoAlt");
    // These 18 values are read by position in CapturaReciboAlt, so their order cannot change on
    // one side alone. The status follows from the policy: a number other than 0 stores 'A', the
    // status QuitaEjercidoRecibo requires before taking an exercise off, and 0 stores an empty
    // one. The account for expenses to verify is kept only for type 2, and the VAT account only
    // when VAT is separated.
    pasos.encabezado = {r.folio,
                        o.referencia.trimmed(),
                        r.unidadResp,
                        r.concepto,
                        r.fecha,
                        r.nombre,
                        r.beneficiario,
                        QStringLiteral(""),
                        r.poliza,
                        r.tipoPoliza.trimmed(),
                        FechaOVaciaGuardado(r.fechaEjercido),
                        r.poliza != 0 ? QStringLiteral("A") : QStringLiteral(""),
                        o.nuevo ? 1 : 0,
                        r.cuentaProv.trimmed(),
                        r.tipo == 2 ? r.cuentaXComprobar.trimmed() : QStringLiteral(""),
                        r.tipo,
                        Parametros().PAR_SepararIVA ? r.cuentaIva.trimmed() : QStringLiteral(""),
                        r.importeIva.Texto()};
    // Both functions hold references to the arguments of this call. That works because
    // GuardaReciboCon runs them before it returns; they must not be kept for later.
    pasos.lineas = [&r](sql::Conexion& c, int32_t folio) { return LineasGuardado(c, folio, r.lineas); };
    pasos.anexos = [&r, &o](sql::Conexion& c, int32_t folio) {
        const TipoRecibo* tipo = BuscaTipoRecibo(r.tipo);
        // Retentions are stored only for a new receipt whose type carries them, and invoices only
        // for a new one while invoice capture is switched on. A changed receipt writes neither, so
        // its stored rows are not duplicated.
        if (o.nuevo && tipo && tipo->llevaRetenciones && !RetencionesGuardado(c, folio, r.retenciones)) return false;
        return !(o.nuevo && Parametros().PAR_CapturaFacturas && !FacturasGuardado(c, folio, r.facturas));
    };
    return GuardaReciboCon(ctx, con, r, o, pasos);
}

void RegistraProcedimientosRecibo()
{
    // This name has to match the one GuardaRecibo puts in `pasos.procedimiento`, and the
    // registration has to come before the first save.
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_CapturaReciboSolicPagoAlt"), CapturaReciboAlt);
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_CapturaReciboSolicPagoDet"), CapturaReciboDet);
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_ComprometePresupuestoAlt"), ComprometePresupuestoAlt);
}

}  // namespace provexa::recibos
