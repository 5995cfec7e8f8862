/*
 * Serves the budget grid of the earlier receipt window, with Decide as the shared step: it gathers
 * the rows, asks DecideMovimientoAnterior, and stores the resulting cells and name. AntesMoverA
 * adds messages and cursor handling to that step, while RecalculaLinea and RevisaLineas use it for
 * its written cells alone. ValidaCelda formats typed figures and checks the amount against the
 * balance; its accepted path is the one place that recounts the total. The key filter, the Esc and
 * Down handling and the amount limit come from the other lines grid.
 */
#include "treasury/recibos/rejilla_lineas_recibo_anterior.h"

#include "accountinglink/contexto_sesion.h"
#include "core/textos_moneda.h"
#include "platform/dialogs/dialogos.h"
#include "treasury/recibos/rejilla_lineas_recibo.h"
#include "treasury/reportes/lineas_reportes.h"

namespace provexa::recibos {

RejillaLineasReciboAnterior::RejillaLineasReciboAnterior(catalogos::RejillaDatos& datos,
                                                         AnfitrionLineasAnterior& anfitrion, ConfiguracionAnterior cfg,
                                                         HazBusquedasLineas busquedas)
    : d_(datos), anfitrion_(anfitrion), cfg_(std::move(cfg)), b_(std::move(busquedas))
{
}

RenglonesLineas RejillaLineasReciboAnterior::Renglones() const
{
    RenglonesLineas r;
    r.reserve(size_t(d_.Renglones()));
    for (int f = 0; f < d_.Renglones(); ++f) r.push_back(d_.Valores(f));
    return r;
}

DecisionMovimiento RejillaLineasReciboAnterior::Decide(const Movimiento& m)
{
    // The lookups are built on this context, so it is declared first and outlives them. Each call
    // opens its own, also when RevisaLineas goes through many lines.
    const std::unique_ptr<ContextoSesion> ctx = anfitrion_.ContextoEvento();
    const BusquedasLineas b = b_(*ctx);
    const DecisionMovimiento d = DecideMovimientoAnterior(cfg_, b, Renglones(), m, anfitrion_.EncabezadoLineas());
    {
        catalogos::RejillaDatos::Lote lote(d_);
        // Cells are stored whatever the decision says about refusal; callers that care must look
        // at the returned value.
        for (const auto& [c, texto] : d.celdas) d_.PonCelda(m.fila, c, texto);
    }
    // The name shown changes only when the decision carries one; an absent value leaves the host
    // as it is.
    if (d.lblCCosto) anfitrion_.MuestraNombreLinea(*d.lblCCosto);
    return d;
}

void RejillaLineasReciboAnterior::RecalculaLinea(int fila)
{
    if (fila < 0 || fila >= d_.Renglones()) return;
    // The returned decision is dropped, so a recalculation neither shows a message nor moves the
    // cursor.
    Decide({fila, colant::kPartida, fila, colant::kPartida});
}

void RejillaLineasReciboAnterior::RevisaLineas()
{
    // A line with a blank first key is skipped, not taken as the end, so filled lines after a gap
    // are checked too. Messages and refusals are dropped here as well.
    for (int f = 0; f < d_.Renglones(); ++f)
        if (!d_.Celda(f, colant::kUR).trimmed().isEmpty()) Decide({f, colant::kUR, f, colant::kProg});
}

void RejillaLineasReciboAnterior::SumaTotal()
{
    QStringList importes;
    for (int f = 0; f < d_.Renglones(); ++f) importes << d_.Celda(f, colant::kImporte);
    const std::optional<Moneda> total = TotalLineasAnterior(importes, false);
    // An absent total, one that does not fit, is shown as blank text and not as zero.
    anfitrion_.MuestraTotalLineas(total ? TextoCeldaNumero(*total) : QString());
    // Told once each time the total stops fitting, not on every recount while it does not.
    if (!total && !totalExcedido_)
        Mensaje(reportes_tesoreria::kTotalesExcedidos, Icono::Informacion, anfitrion_.TituloRecibo());
    totalExcedido_ = !total;
}

bool RejillaLineasReciboAnterior::AntesMoverA(int fila, int columna, int filaDestino, int colDestino)
{
    // The flag covers the message boxes and cursor changes below: a nested call returns false and
    // lets its move through. A negative row, with no line to leave, is let through too.
    if (decidiendo_ || !anfitrion_.ReciboEditable() || fila < 0) return false;
    decidiendo_ = true;
    const DecisionMovimiento d = Decide({fila, columna, filaDestino, colDestino});
    bool rechaza = d.rechaza;
    // A message does not depend on a refusal here; a decision may warn and still let the cursor
    // go.
    if (d.mensaje) {
        if (d.duplicado)
            Mensaje(*d.mensaje, Icono::Informacion, d.titulo, Botones::AceptarCancelar);
        else
            Mensaje(*d.mensaje, Icono::Informacion, d.titulo);
    }
    // A column without a refusal also stops the move: the cursor is placed there and the result
    // becomes true, since letting the move go on would take it away again. With a refusal the
    // named column is not used.
    if (d.columna && !rechaza) {
        // By account only an empty item keeps the cursor on it.
        d_.PonCursor(fila, *d.columna);
        rechaza = true;
    }
    if (rechaza) anfitrion_.FocoLineas();
    decidiendo_ = false;
    return rechaza;
}

void RejillaLineasReciboAnterior::CursorMovido(int filaAntes, int colAntes)
{
    const std::optional<DestinoCursor> destino =
        NavegaLineaAnterior(cfg_, Renglones(), {filaAntes, colAntes, d_.Fila(), d_.Col()});
    // The cursor is placed only when the decided cell is not the one it is already on.
    if (destino && (destino->fila != d_.Fila() || destino->col != d_.Col())) d_.PonCursor(destino->fila, destino->col);
}

catalogos::Validacion RejillaLineasReciboAnterior::ValidaCelda(int fila, int columna, const QString& texto)
{
    if (anfitrion_.CancelandoRecibo()) return catalogos::Validacion::Acepta;
    // The columns before the figures hold keys, which are accepted as typed and checked on leaving
    // them in AntesMoverA.
    if (columna < colant::kAsignado) return catalogos::Validacion::Acepta;
    const QString t = texto.trimmed();
    if (!t.isEmpty() && ImporteReciboExcede(t)) {
        Mensaje(textos::kImporteExcede, Icono::Informacion, anfitrion_.TituloRecibo());
        return catalogos::Validacion::Rechaza;
    }
    d_.PonCelda(fila, columna,
                t.isEmpty() ? QString() : ImagenMoneda(TextoAMoneda(t), QStringLiteral("#,###,###,###.#0")));
    // After an amount or a balance the cursor goes back to the line's first column; on the last
    // row one row is added and it stands one cell to the right.
    int colCursor = 0;
    // The row is added before the amount check, so an accepted amount on the last line has a next
    // line to go to.
    if (columna >= colant::kImporte && fila == d_.Renglones() - 1) {
        d_.AgregaRenglon();
        colCursor = 1;
    }
    if (columna != colant::kImporte || t.isEmpty()) {
        // Figures left of the amount just step one column to the right. From the amount onwards
        // the cursor returns to column 0, or to column 1 when a row was added.
        d_.PonCursor(fila, columna >= colant::kImporte ? colCursor : std::min(columna + 1, colant::kSaldo));
        return catalogos::Validacion::Escrita;
    }
    // The amount comes from the cell written above, so the check works on its stored form and not
    // on the raw text.
    const CifrasLinea cifras{d_.Celda(fila, colant::kAsignado), d_.Celda(fila, colant::kEjercido),
                             d_.Celda(fila, colant::kComprometido), d_.Celda(fila, colant::kImporte),
                             d_.Celda(fila, colant::kSaldo)};
    const ChequeoImporteLinea r = ChequeoImporteAnterior(cifras, anfitrion_.ModosRecibo());
    if (r.vaciaImporte) {
        if (r.mensaje) Mensaje(*r.mensaje, Icono::Informacion, anfitrion_.TituloRecibo());
        d_.PonCelda(fila, colant::kImporte, QString());
        // The amount must be blank before this call, because the recalculation reads the whole
        // line from the grid again.
        RecalculaLinea(fila);
        d_.PonCursor(fila, colCursor);
        anfitrion_.FocoLineas();
        return catalogos::Validacion::Escrita;
    }
    if (r.mensaje) Mensaje(*r.mensaje, Icono::Informacion, anfitrion_.TituloRecibo());
    if (r.saldo) d_.PonCelda(fila, colant::kSaldo, *r.saldo);
    SumaTotal();
    const bool modo = anfitrion_.ModosRecibo().modoAnterior || anfitrion_.ModosRecibo().modoSaldosIniciales;
    // With 6 rows and an amount accepted on row 2 the cursor goes to row 3; on row 5 the row added
    // above makes row 6 available. The column is the first one in either special mode and the
    // configured key column otherwise.
    d_.PonCursor(std::min(fila + 1, d_.Renglones() - 1), modo ? 0 : cfg_.ColumnaClave());
    return catalogos::Validacion::Escrita;
}

bool RejillaLineasReciboAnterior::AntesBorrarRenglon()
{
    const int fila = d_.Fila();
    // True is returned on all paths, also when the user declines, because the grid has nothing
    // left to remove itself.
    if (!anfitrion_.ReciboEditable() || fila < 0 || fila >= d_.Renglones()) return true;
    if (Pregunta(textos::kEliminarRenglon, anfitrion_.TituloRecibo(), Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
        return true;
    // The line count stays; the total waits for the next accepted amount.
    d_.QuitaRenglon(fila);
    d_.AgregaRenglon();
    d_.PonCursor(std::min(fila, d_.Renglones() - 1), 0);
    anfitrion_.FocoLineas();
    return true;
}

void RejillaLineasReciboAnterior::KeyPress(int& caracter) { FiltraTeclaRejillaRecibo(d_, caracter); }

bool RejillaLineasReciboAnterior::TeclaEditor(int tecla)
{
    if (tecla != catalogos::tecla::kEnter) return false;
    const int fila = d_.Fila(), col = d_.Col();
    // The first row has no line above, and a level with text is not overwritten, so in both cases
    // Enter is left to the grid.
    if (fila <= 0 || !d_.TextoEditor().trimmed().isEmpty()) return false;
    // Copying applies only to the key columns from kUR to kDpto and not in the account-only
    // layout. Enter is reported as unused afterwards, so the grid still handles it.
    if (col >= colant::kUR && col <= colant::kDpto && !cfg_.soloCuenta) {
        if (d_.Editando()) d_.AbandonaEdicion();
        d_.PonCelda(fila, col, d_.Celda(fila - 1, col));
        return false;
    }
    if (col == colant::kPartida && cfg_.soloCuenta) {
        anfitrion_.FocoGuardar();
        return true;
    }
    return false;
}

bool RejillaLineasReciboAnterior::TeclaEditor2(int tecla)
{
    return EscAbajoRejillaRecibo(d_, tecla, anfitrion_.PermiteAgregarRenglon());
}

}  // namespace provexa::recibos
