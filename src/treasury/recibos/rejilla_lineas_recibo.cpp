/*
 * Turns the events of the receipt's budget grid into calls to decision functions, which get the
 * rows gathered by Renglones, and writes their answers back to the grid and the host. AntesMoverA
 * stores the decided cells and can hold the cursor on the line, while CursorMovido may send it on
 * after a move. A typed amount passes through ValidaCelda into DespuesEditarImporte, which checks
 * it against the line's other figures and recounts the total. The free functions hold the amount
 * limit and the key rules, which the other receipt grids call as well.
 */
#include "treasury/recibos/rejilla_lineas_recibo.h"

#include <cmath>

#include "accountinglink/mascaras_contables.h"
#include "accountinglink/contexto_sesion.h"
#include "core/textos_moneda.h"
#include "platform/dialogs/dialogos.h"
#include "treasury/reportes/lineas_reportes.h"

namespace provexa::recibos {

namespace {

constexpr int kF3LineasRecibo = 114;

}  // namespace

bool ImporteReciboExcede(const QString& texto)
{
    QString t = texto;
    t.remove(QLatin1Char('$')).remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    // Far past the column a double tells; near it only the exact amount does (a double takes
    // 100,000,000,000,000 for the column's largest amount).
    const double v = std::fabs(TextoADoble(t));
    // The coarse test comes first, so a huge or non-finite text never reaches the exact
    // conversion: 300,000,000,000,000 stops here, while 100,000,000,000,000 is below 2e14 and is
    // left to CabeColumna. The absolute value puts negative amounts under the same bound.
    if (!std::isfinite(v) || v >= 2e14) return true;
    const Moneda m = TextoAMoneda(t);
    return !Moneda::CabeColumna(m);
}

RejillaLineasRecibo::RejillaLineasRecibo(catalogos::RejillaDatos& datos, AnfitrionLineasRecibo& anfitrion,
                                         ConfiguracionLineas cfg, HazBusquedasLineas busquedas)
    : d_(datos), anfitrion_(anfitrion), cfg_(std::move(cfg)), b_(std::move(busquedas))
{
}

RenglonesLineas RejillaLineasRecibo::Renglones() const
{
    RenglonesLineas r;
    r.reserve(size_t(d_.Renglones()));
    for (int f = 0; f < d_.Renglones(); ++f) r.push_back(d_.Valores(f));
    return r;
}

void RejillaLineasRecibo::Aplica(const DecisionMovimiento& d, int fila)
{
    {
        // The inner block ends the batch before the host is asked to show the line's names.
        catalogos::RejillaDatos::Lote lote(d_);
        for (const auto& [c, texto] : d.celdas) d_.PonCelda(fila, c, texto);
    }
    anfitrion_.MuestraNombresLinea(d);
}

std::optional<CifrasBase> RejillaLineasRecibo::RecalculaLinea(int fila)
{
    // The move runs from the last account level to itself, so no change of cell is involved: with
    // 4 levels it is {fila, 3, fila, 3}. Without account levels there is no such column and
    // nothing is worked out.
    const int ultima = cfg_.columnas.nivelesCuenta - 1;
    if (fila < 0 || fila >= d_.Renglones() || ultima < 0) return std::nullopt;
    const std::unique_ptr<ContextoSesion> ctx = anfitrion_.ContextoEvento();
    const BusquedasLineas b = b_(*ctx);
    const DecisionMovimiento d = DecideMovimiento(cfg_, b, Renglones(), {fila, ultima, fila, ultima},
                                                  anfitrion_.TipoDelRecibo(), anfitrion_.MesRecibo());
    // Refusal, message and cursor column in the decision are ignored here; the decided cells and
    // names are still applied.
    Aplica(d, fila);
    return d.base;
}

void RejillaLineasRecibo::SumaTotal()
{
    QStringList importes;
    for (int f = 0; f < d_.Renglones(); ++f) importes << d_.Celda(f, cfg_.columnas.Importe());
    const EstadoModos& m = anfitrion_.ModosRecibo();
    // In either of the two modes the retentions and VAT texts are still passed, but the flag tells
    // TotalRecibo to do without the retentions.
    const bool conRetenciones = !(m.modoAnterior || m.modoSaldosIniciales);
    const std::optional<Moneda> total =
        TotalRecibo(importes, anfitrion_.TextoRetenciones(), anfitrion_.TextoImporteIva(), conRetenciones);
    anfitrion_.MuestraTotalRecibo(TextoTotalLineas(total));
    // Told once each time the total stops fitting, not on every recount while it does not.
    if (!total && !totalExcedido_)
        Mensaje(reportes_tesoreria::kTotalesExcedidos, Icono::Informacion, anfitrion_.TituloRecibo());
    totalExcedido_ = !total;
}

bool RejillaLineasRecibo::AntesMoverA(int fila, int columna, int filaDestino, int colDestino)
{
    // A nested call made while a decision is under way returns false, which lets that move go
    // through unchecked.
    if (decidiendo_ || !anfitrion_.ReciboEditable()) return false;
    decidiendo_ = true;
    // Declared before the lookups built on it, the context is destroyed after them; keep this
    // order.
    const std::unique_ptr<ContextoSesion> ctx = anfitrion_.ContextoEvento();
    const BusquedasLineas b = b_(*ctx);
    const DecisionMovimiento d = DecideMovimiento(cfg_, b, Renglones(), {fila, columna, filaDestino, colDestino},
                                                  anfitrion_.TipoDelRecibo(), anfitrion_.MesRecibo());
    // The cells are written before the refusal is looked at, so a refused line also keeps what the
    // decision changed in it.
    Aplica(d, fila);
    if (d.rechaza) {
        if (d.mensaje) {
            if (d.duplicado)
                Mensaje(*d.mensaje, Icono::Ninguno, d.titulo, Botones::AceptarCancelar);
            else
                Mensaje(*d.mensaje, Icono::Informacion, d.titulo);
        }
        // The cursor goes to the column the decision names, on the line being left and not on the
        // destination. The flag is still set here, so a check set off by placing the cursor or the
        // focus returns at once.
        if (d.columna) d_.PonCursor(fila, *d.columna);
        anfitrion_.FocoLineas();
    }
    decidiendo_ = false;
    return d.rechaza;
}

void RejillaLineasRecibo::CursorMovido(int filaAntes, int colAntes)
{
    const std::unique_ptr<ContextoSesion> ctx = anfitrion_.ContextoEvento();
    const BusquedasLineas b = b_(*ctx);
    const std::optional<DestinoCursor> destino =
        NavegaLinea(cfg_, b, Renglones(), {filaAntes, colAntes, d_.Fila(), d_.Col()}, anfitrion_.TipoDelRecibo(),
                    anfitrion_.ModosRecibo().modoNoValidar);
    // The cursor is placed only when the destination differs from where it already stands.
    if (destino && (destino->fila != d_.Fila() || destino->col != d_.Col())) d_.PonCursor(destino->fila, destino->col);
}

catalogos::Validacion RejillaLineasRecibo::ValidaCelda(int fila, int columna, const QString& texto)
{
    const ColumnasLineas& col = cfg_.columnas;
    // Account levels are accepted as typed, since their check belongs to AntesMoverA. While the
    // receipt is being cancelled nothing is checked, so no message box gets in the way.
    if (anfitrion_.CancelandoRecibo() || !col.EsCifra(columna)) return catalogos::Validacion::Acepta;
    const QString t = texto.trimmed();
    // The limit is tested before the conversion and the write, so a refused text leaves the stored
    // cell as it was.
    if (!t.isEmpty() && ImporteReciboExcede(t)) {
        Mensaje(textos::kImporteExcede, Icono::Informacion, anfitrion_.TituloRecibo());
        return catalogos::Validacion::Rechaza;
    }
    // The cell is written here in its display form, for instance 1234.5 as 1,234.50, and the
    // result Escrita tells the grid so. Blank text stays blank and does not become zero.
    d_.PonCelda(fila, columna,
                t.isEmpty() ? QString() : ImagenMoneda(TextoAMoneda(t), QStringLiteral("#,##0.00")));
    if (columna == col.Importe()) {
        DespuesEditarImporte(fila);
    } else {
        // The other figure columns end here, with no balance check and no recount of the total.
        d_.PonCursor(fila, 0);
    }
    return catalogos::Validacion::Escrita;
}

void RejillaLineasRecibo::DespuesEditarImporte(int fila)
{
    const ColumnasLineas& col = cfg_.columnas;
    // The cursor goes back to the line's first column; on the last row one row is added and it
    // stands on the second.
    int colCursor = 0;
    // The row is added before the amount is judged, so row fila + 1 exists when the last line
    // moves the cursor there. With 5 rows and an amount accepted on row 4, row 5 is created and
    // the cursor lands on (5, 0); a blank or refused amount leaves it on (4, 1).
    if (fila == d_.Renglones() - 1) {
        d_.AgregaRenglon();
        colCursor = 1;
    }
    // A blank amount has nothing to check against the balance, but the total must still lose what
    // the cell held before.
    if (d_.Celda(fila, col.Importe()).isEmpty()) {
        SumaTotal();
        d_.PonCursor(fila, colCursor);
        return;
    }
    // The amount is read back from the grid, so ValidaCelda must have written it before this
    // point.
    const CifrasLinea cifras{d_.Celda(fila, col.Asignado()), d_.Celda(fila, col.Ejercido()),
                             d_.Celda(fila, col.Comprometido()), d_.Celda(fila, col.Importe()),
                             d_.Celda(fila, col.Saldo())};
    const ChequeoImporteLinea r = ChequeoImporte(cfg_, cifras, anfitrion_.TipoDelRecibo(), anfitrion_.ModosRecibo());
    if (r.mensaje) Mensaje(*r.mensaje, Icono::Informacion, r.titulo);
    if (r.vaciaImporte) {
        // A refused amount never stays to be saved: the line shows its whole balance again.
        d_.PonCelda(fila, col.Importe(), QString());
        // The recalculation reads the rows from the grid again, so the amount has to be emptied
        // first; otherwise the refused figure would enter the new ones.
        RecalculaLinea(fila);
        SumaTotal();
        d_.PonCursor(fila, colCursor);
        anfitrion_.FocoLineas();
        return;
    }
    if (r.saldo) d_.PonCelda(fila, col.Saldo(), *r.saldo);
    SumaTotal();
    d_.PonCursor(fila + 1, 0);
}

bool RejillaLineasRecibo::AntesBorrarRenglon()
{
    const int fila = d_.Fila();
    // Each path returns true, because the removal is done here, or declined here, and not left to
    // the caller.
    if (!anfitrion_.ReciboEditable() || fila < 0 || fila >= d_.Renglones()) return true;
    if (Pregunta(textos::kEliminarRenglon, anfitrion_.TituloRecibo(), Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
        return true;
    d_.QuitaRenglon(fila);
    // A row is added for the one removed, so the row count stays the same. After removing row 3 of
    // 10 the cursor stays on row 3, now holding the line that followed.
    d_.AgregaRenglon();
    d_.PonCursor(std::min(fila, d_.Renglones() - 1), 0);
    SumaTotal();
    anfitrion_.FocoLineas();
    return true;
}

void FiltraTeclaRejillaRecibo(const catalogos::RejillaDatos& d, int& caracter)
{
    const int c = caracter;
    // Enter and Backspace leave before the editor is looked at, so they pass in both states. A
    // rejected key is turned into 0: a minus sign becomes 0 outside the editor and passes inside
    // it, while a comma is dropped in both.
    if (c == catalogos::tecla::kEnter || c == catalogos::tecla::kRetroceso) return;
    const bool digito = c >= '0' && c <= '9';
    if (!d.Editando()) {
        if (!digito) caracter = 0;
        return;
    }
    if (!digito && c != '.' && c != '-' && c != '$' && c != '#') caracter = 0;
}

bool EnterRejillaRecibo(catalogos::RejillaDatos& d, int nivelesCuenta, const std::function<void()>& focoGuardar)
{
    const int fila = d.Fila(), col = d.Col();
    // The row above must exist and the level must not be locked. The amount column is past
    // nivelesCuenta, so an amount is never copied down.
    if (col < nivelesCuenta && fila > 0 && d.TextoEditor().trimmed().isEmpty() && !d.Bloqueada(col)) {
        // An open edit is given up first, so the copied level is not written beneath an active
        // editor.
        if (d.Editando()) d.AbandonaEdicion();
        d.PonCelda(fila, col, d.Celda(fila - 1, col));
    }
    // The editor text is read again after the possible copy, so the choice rests on what the cell
    // shows by now. A copy by itself does not use up Enter.
    if (col == 0 && d.TextoEditor().trimmed().isEmpty()) {
        focoGuardar();
        return true;
    }
    return false;
}

bool EscAbajoRejillaRecibo(catalogos::RejillaDatos& d, int tecla, bool permiteAgregar)
{
    const int fila = d.Fila(), col = d.Col();
    if (tecla == catalogos::tecla::kEsc) {
        // On the first column Esc is used up without moving.
        if (col > 0) d.MueveA(fila, col - 1);
        return true;
    }
    // Down on the last row is used up even when no row may be added. Otherwise the new row takes
    // index fila + 1: with 8 rows the cursor goes from row 7 to row 8, same column. On other rows
    // the key is left to the caller.
    if (tecla == catalogos::tecla::kAbajo && fila == d.Renglones() - 1) {
        if (permiteAgregar) {
            d.AgregaRenglon();
            d.MueveA(fila + 1, col);
        }
        return true;
    }
    return false;
}

void RejillaLineasRecibo::KeyPress(int& caracter) { FiltraTeclaRejillaRecibo(d_, caracter); }

bool RejillaLineasRecibo::TeclaEditor(int tecla)
{
    if (tecla == kF3LineasRecibo) {
        BuscaCuenta();
        return true;
    }
    return tecla == catalogos::tecla::kEnter &&
           EnterRejillaRecibo(d_, cfg_.columnas.nivelesCuenta, [this] { anfitrion_.FocoGuardar(); });
}

bool RejillaLineasRecibo::TeclaEditor2(int tecla)
{
    return EscAbajoRejillaRecibo(d_, tecla, anfitrion_.PermiteAgregarRenglon());
}

void RejillaLineasRecibo::BuscaCuenta()
{
    const std::optional<QString> cuenta = anfitrion_.BuscaCuentaLinea();
    if (!cuenta || cuenta->trimmed().isEmpty()) return;
    const int fila = d_.Fila();
    {
        catalogos::RejillaDatos::Lote lote(d_);
        // Grid columns count from 0 and the levels of the account from 1, hence n + 1: column 0
        // takes level 1. Existing levels of the row are overwritten.
        for (int n = 0; n < cfg_.columnas.nivelesCuenta; ++n)
            d_.PonCelda(fila, n, ExtraeNivel(*cuenta, n + 1, kTipoCuenta));
    }
    d_.PonCursor(fila, 0);
    anfitrion_.FocoLineas();
}

}  // namespace provexa::recibos
