// The keys and cursor moves of both requisition grids: where a line is committed, where the
// cursor is held or moved on, insert mode, the product search and the help texts.

#include "accountinglink/mascaras_contables.h"
#include "core/valores.h"
#include "inventory/movements/textos_oes.h"
#include "inventory/requisitions/eventos_lineas_requisicion.h"
#include "platform/controls/teclas.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::requisiciones {

namespace tecla = catalogos::tecla;

namespace {

// The next column in `direccion` the cursor can stop on; -1 when none.
int VecinaRq(const catalogos::RejillaDatos& r, int columna, int direccion)
{
    // The starting column itself is not tried, so -1 going right begins at column 0 and
    // r.Columnas() going left begins at the last one; DespuesDeEditar relies on this to enter a
    // row from either end. `direccion` must be 1 or -1.
    for (int c = columna + direccion; c >= 0 && c < r.Columnas(); c += direccion)
        if (r.Columna(c).tipo != catalogos::TipoColumna::Oculta && !r.Protegida(c)) return c;
    return -1;
}

// The least quantity Enter accepts in the extended grid: 0 is refused, 0.001 passes.
const Moneda& MinimoRq()
{
    static const Moneda m = TextoAMoneda(QStringLiteral("0.001"));
    return m;
}

}  // namespace

// Stays within the row: with no column to stop on in that direction the cursor does not move.
void EventosLineasRq::Paso(int direccion)
{
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    const int c = VecinaRq(r, r.Col(), direccion);
    if (c >= 0) r.MueveA(r.Fila(), c);
}

// The row just below the document's lines, not the last of them: with lines from row 1 and three
// in the document, it gives 4.
int EventosLineasRq::UltimaLinea() const { return ctl_.PrimeraFila() + ctl_.Documento.CountDetalle(); }

// True means the key has been dealt with here, false that it is left to the caller. The two grids
// share no key handling beyond this point.
bool EventosLineasRq::TeclaEditor(int t)
{
    const EventoRq evento(*this);
    return ctl_.config.Extendida() ? TeclaExtendida(t) : TeclaEstandar(t);
}

bool EventosLineasRq::TeclaBusqueda(int t)
{
    const EventoRq evento(*this);
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    if (r.Col() != col_rq::kProducto || r.Fila() < ctl_.PrimeraFila()) return false;
    if (!ctl_.config.Extendida()) return LineasStock::TeclaBusqueda(t);
    // The extended grid searches by code only, and types the code chosen into the cell for the
    // user to confirm.
    if (t != controles::kTeclaF3) return false;
    const std::optional<QString> elegido = anfitrionRq_.BuscaProducto(true, QString());
    // A search closed without a choice still uses up the key, and the cell keeps its text.
    if (!elegido || elegido->trimmed().isEmpty()) return true;
    r.RecolocaCursor();
    r.PonTextoEditor(elegido->trimmed());
    return true;
}

bool EventosLineasRq::TeclaEstandar(int t)
{
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    const int f = r.Fila();
    const int c = r.Col();
    switch (t) {
    case tecla::kInsertar:
        // One inserted row at a time: until it is completed or dropped, another Insert does
        // nothing.
        if (insertado) return true;
        // While this is set CursorMovido returns at once, so making room for the row does not set
        // off the checks on the line being left.
        moviendo_ = true;
        r.AbandonaEdicion();
        r.InsertaRenglon(f);
        r.PonCursor(f, col_rq::kProducto);
        moviendo_ = false;
        // The count shown goes up before the document has the line; DespuesDeEditar puts it back
        // to the document's count if the row is left without a product.
        ctl_.estado.renglones = QString::number(ValorNumerico(ctl_.estado.renglones) + 1);
        anfitrionRq_.Refresca();
        return true;
    case tecla::kEnter: {
        // During an edit the cell does not yet hold what is being typed, so the code is read from
        // the editor.
        const QString codigo = r.Editando() && c == col_rq::kProducto ? r.TextoEditor() : r.Celda(f, col_rq::kProducto);
        // Enter on a blank product ends the capture and goes to the toolbar, but only once there
        // is a line; before that it just steps forward.
        if (ValorNumerico(ctl_.estado.renglones) > 0 && codigo.trimmed().isEmpty()) {
            r.AbandonaEdicion();
            anfitrionRq_.FocoABarra();
            return true;
        }
        r.PasoAdelante();
        return true;
    }
    case tecla::kEsc:
        if (!r.Editando()) {
            // From a cell the user cannot type in (a level the product gives, a closed cost
            // centre, the amount) Esc goes back to the line's product, where what the account comes
            // from can be changed, without checking the level it leaves.
            if (c == col_rq::kProducto || !r.Bloqueada(c)) return false;
            Mueve(f, col_rq::kProducto);
            return true;
        }
        r.AbandonaEdicion();
        // Set before the step back, because MovidoEstandar reads it to tell SaleCeldaCuentas that
        // the cell was left with Esc.
        marcaEsc = true;
        if (f == 0 && c == 0) emit ctl_.PideFoco(FocoRequisicion::TipoMovimiento);
        else r.PasoAtras();
        return true;
    default: return false;
    }
}

bool EventosLineasRq::TeclaExtendida(int t)
{
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    const auto& d = ctl_.diseno;
    const int f = r.Fila();
    const int c = r.Col();
    if (f < ctl_.PrimeraFila()) return false;
    // Goes to the next line's product, adding a row first when this is the last, so the target row
    // exists.
    auto aLaSiguiente = [&] {
        if (f + 1 >= r.Renglones()) r.AgregaRenglon();
        r.MueveA(f + 1, col_rq::kProducto);
        emit ctl_.PideFoco(FocoRequisicion::Rejilla);
    };
    // True when the next stop to the right is the description, the unit or the cost, columns that
    // are not captured in this grid.
    const bool saltada = [&] {
        const int s = VecinaRq(r, c, 1);
        return s == col_rq::kDescripcion || s == col_rq::kUnidad || s == d.colCosto;
    }();
    if (r.Editando()) {
        if (t == tecla::kEnter) {
            if (c == d.colCantidad) aLaSiguiente();
            else {
                if (f + 1 >= r.Renglones()) r.AgregaRenglon();
                Paso(1);
            }
            return true;
        }
        // Right is used up during an edit even where it moves nothing, so it does not reach the
        // editor.
        if (t == tecla::kDerecha) {
            if (c == d.colCantidad) aLaSiguiente();
            else if (saltada) Paso(1);
            return true;
        }
        return false;
    }
    switch (t) {
    case tecla::kEnter: {
        if (c == d.colCantidad) {
            // The cursor stays on the quantity until it reaches the minimum, so an incomplete line
            // is not counted below. With lines from row 1, Enter on row 3 makes the count 3, and a
            // later Enter on row 2 leaves it at 3.
            if (TextoAMoneda(r.Celda(f, c)) < MinimoRq()) {
                Mensaje(textos::kFaltaCantidadRq, Icono::Critico, textos::kTituloError);
                return true;
            }
            // Counted once however often its Enter is pressed.
            captura.completadas = std::max(captura.completadas, f - ctl_.PrimeraFila() + 1);
            aLaSiguiente();
            return true;
        }
        // When the cost-centre columns are hidden, the last account level leads straight to the
        // quantity. With account levels in columns 3 to 5 and hidden cost centres in 6 and 7,
        // Enter on 5 finds 6 hidden and goes to 8.
        const int s = c + 1;
        if (s < r.Columnas() && d.columnas[size_t(s)].oculta && d.colPrimeraCCosto >= 0 && s >= d.colPrimeraCCosto)
            r.MueveA(f, d.colCantidad);
        else
            Paso(1);
        return true;
    }
    case tecla::kDerecha: {
        // One description or cost column is stepped over. From the quantity, with the cost next
        // and nothing to stop on after it, the result is -1 and the cursor stays.
        int s = VecinaRq(r, c, 1);
        if (s == col_rq::kDescripcion || s == d.colCosto) s = VecinaRq(r, s, 1);
        if (s >= 0) r.MueveA(f, s);
        return true;
    }
    case tecla::kIzquierda: {
        // From the product, Left goes up to the previous line's quantity; on the first line the
        // key is used up without a move.
        if (c == col_rq::kProducto) {
            if (f > ctl_.PrimeraFila()) ALaCantidadDeArriba();
            return true;
        }
        int s = VecinaRq(r, c, -1);
        while (s == col_rq::kDescripcion || s == col_rq::kUnidad || s == d.colCosto) s = VecinaRq(r, s, -1);
        if (s >= 0) r.MueveA(f, s);
        return true;
    }
    case tecla::kEsc:
        // Outside the product Esc acts as Left. The call goes one level deep, since the Left case
        // does not call back.
        if (c != col_rq::kProducto) return TeclaExtendida(tecla::kIzquierda);
        if (f == ctl_.PrimeraFila()) emit ctl_.PideFoco(FocoRequisicion::OrdenCompra);
        else ALaCantidadDeArriba();
        return true;
    default: return false;
    }
}

// Must be called from below the first line, as both callers check; otherwise the move would land
// above the lines.
void EventosLineasRq::ALaCantidadDeArriba()
{
    // The form moves the cursor itself: an empty code cell does not hold it; a line left
    // complete is committed as any move away from it would.
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    const int f = r.Fila();
    // The edit is dropped before the cells are read, so the line is judged by what the grid holds.
    r.AbandonaEdicion();
    if (!Vacia(f, col_rq::kProducto) && !Vacia(f, col_rq::kDescripcion)) PasaRenglon(f);
    Mueve(f - 1, ctl_.diseno.colCantidad);
}

// Marks the one pending inserted row. The row number is not needed: DespuesDeEditar works with the
// row the cursor leaves.
void EventosLineasRq::RenglonInsertado(int) { insertado = true; }

// True refuses the edit. The standard grid refuses nothing here; the extended one refuses rows
// above the lines, the description, what `captura` turns down, and a quantity whose account is not
// complete.
bool EventosLineasRq::AntesEditar(int fila, int columna)
{
    const EventoRq evento(*this);
    if (!ctl_.config.Extendida()) return false;
    if (fila < ctl_.PrimeraFila()) return true;
    // `captura` may move the cursor while it decides; those moves must not run the checks of a
    // move by the user.
    moviendo_ = true;
    const bool puede = captura.AntesDeEditar(fila, columna);
    moviendo_ = false;
    if (!puede) return true;
    auto& barra = ctl_.estado.barra;
    if (columna == col_rq::kProducto) {
        anfitrionRq_.LineaAyuda(textos::kAyudaCodigoExtendida);
        barra.EscribeUp(ui::BotonBarra::Localizar, true);
        anfitrionRq_.Refresca();
    } else if (columna == col_rq::kDescripcion) {
        // The description is never typed.
        Mueve(fila, col_rq::kProducto);
        return true;
    } else if (columna == ctl_.diseno.colCantidad) {
        anfitrionRq_.LineaAyuda(textos::kAyudaCantidadExtendida);
        barra.EscribeUp(ui::BotonBarra::Localizar, false);
        anfitrionRq_.Refresca();
        if (!CuentaCompletaParaCantidad(fila)) return true;
    }
    return false;
}

void EventosLineasRq::PierdeFoco()
{
    const EventoRq evento(*this);
    if (!ctl_.config.Extendida()) return;
    ctl_.estado.barra.EscribeUp(ui::BotonBarra::Cambio, true);
    anfitrionRq_.Refresca();
}

void EventosLineasRq::CursorMovido(int filaDejada, int colDejada)
{
    const EventoRq evento(*this);
    // Moves made by the form, or while the grid is being filled, are not the user's. Returning
    // before the reset below also keeps a pending edit marked until the user's own move.
    if (moviendo_ || ctl_.escribiendoRejilla) return;
    if (ctl_.config.Extendida()) MovidoExtendida(filaDejada, colDejada);
    else MovidoEstandar(filaDejada, colDejada);
    // The edit has been checked on this move; forgetting it keeps the next move from checking it
    // again.
    filaEditada_ = colEditada_ = -1;
}

void EventosLineasRq::MovidoExtendida(int fd, int cd)
{
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    const auto& d = ctl_.diseno;
    anfitrionRq_.LineaAyuda(QString());
    // The cursor is brought back below the heading rows before the line it left is looked at.
    if (r.Fila() < ctl_.PrimeraFila()) Mueve(ctl_.PrimeraFila(), r.Col());
    if (fd < ctl_.PrimeraFila() || fd >= r.Renglones()) return;
    const bool conCodigo = !Vacia(fd, col_rq::kProducto);
    // A zero quantity holds the cursor only against a move to a column further right; going back
    // to correct the product or the account stays possible.
    if (cd == d.colCantidad && conCodigo && r.Col() > cd && TextoAMoneda(r.Celda(fd, cd)) == Moneda()) {
        Mueve(fd, cd);
        return;
    }
    if (cd == col_rq::kProducto && !conCodigo) {
        Mueve(fd, col_rq::kProducto);
        return;
    }
    // A line with product and description is passed to the document on moves within the row too,
    // not just on leaving it.
    if (conCodigo && !Vacia(fd, col_rq::kDescripcion)) PasaRenglon(fd);
}

void EventosLineasRq::MovidoEstandar(int fd, int cd)
{
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    // Copied and cleared at once, so the mark covers a single move even if one of the returns
    // below is taken.
    const bool esc = marcaEsc;
    marcaEsc = false;
    if (fd >= r.Renglones()) return;
    // The column goes on to DespuesDeEditar only if the cell left is the one edited. Otherwise it
    // gets -1, which matches no column, and just the checks on the row apply.
    const bool editada = fd == filaEditada_ && cd == colEditada_;
    // The cost-centre cells follow the account of the line the cursor is on, before read-only
    // cells are passed by.
    AbreCCostoFila(r.Fila());
    if (!DespuesDeEditar(fd, editada ? cd : -1)) return;
    if (fd < r.Renglones() && !SaleCeldaCuentas(fd, cd, esc)) return;
    // Repeated because the checks above may have moved the cursor to another row.
    AbreCCostoFila(r.Fila());
    AyudaColumna(r.Col());
    anfitrionRq_.TooltipRejilla(r.Col() == col_rq::kDescripcion ? r.Celda(r.Fila(), col_rq::kDescripcion)
                                                             : oes::textos::kTooltipRejilla);
}

// Settles a move after leaving row `fe`, where `ce` is the edited column or -1. False means the
// cursor was held or sent back and the caller must stop; true lets the move stand. The order
// matters: an abandoned inserted row is removed first, or the product check would hold the cursor
// in it.
bool EventosLineasRq::DespuesDeEditar(int fe, int ce)
{
    catalogos::RejillaDatos& r = ctl_.Rejilla();
    const auto& d = ctl_.diseno;
    int f = r.Fila();
    int c = r.Col();
    const bool sinCodigo = Vacia(fe, col_rq::kProducto);
    // The row inserted and left without a product goes.
    if (insertado && sinCodigo && f != fe) {
        insertado = false;
        moviendo_ = true;
        r.QuitaRenglon(fe);
        moviendo_ = false;
        ctl_.estado.renglones = QString::number(ctl_.Documento.CountDetalle());
        anfitrionRq_.Refresca();
        return true;
    }
    // A cleared code holds the cursor in the row or on the way down; moving up is let through.
    if (ce == col_rq::kProducto && sinCodigo && f >= fe) {
        Mueve(fe, col_rq::kProducto);
        return false;
    }
    if (ce == d.colCantidad && c > ce && TextoAMoneda(r.Celda(fe, ce)) == Moneda()) {
        Mensaje(oes::textos::kSinUnidades, Icono::Informacion, textos::kTituloUnidades);
        Mueve(fe, ce);
        return false;
    }
    // As with the quantity, but without a message, and only where the cost can be typed.
    if (ce == d.colCosto && c > ce && !r.Bloqueada(ce) && TextoAMoneda(r.Celda(fe, ce)) == Moneda()) {
        Mueve(fe, ce);
        return false;
    }
    if (ce >= 0 && r.Bloqueada(c)) {
        // Read-only cells are passed by, in the direction the cursor came.
        const int direccion = f == fe ? (c > ce ? 1 : -1) : (ce < c ? -1 : 1);
        // At the end of a row the walk goes on in the next one: moving right past the last column
        // of row 3, it enters row 4 from its first column. The limit of one turn per column ends
        // it when every cell it meets is locked.
        for (int vueltas = 0; r.Bloqueada(c) && vueltas < r.Columnas(); ++vueltas) {
            int s = VecinaRq(r, c, direccion);
            int sf = f;
            if (s < 0) {
                sf = f + direccion;
                if (sf < 0 || sf >= r.Renglones()) break;
                s = direccion > 0 ? VecinaRq(r, -1, 1) : VecinaRq(r, r.Columnas(), -1);
            }
            Mueve(sf, s);
            f = sf;
            c = s;
        }
    }
    if (f < fe) {
        // An abandoned empty row below the lines goes (the grid keeps its last empty row).
        if (!insertado && sinCodigo && fe >= UltimaLinea() && fe < r.Renglones() - 1) {
            moviendo_ = true;
            r.QuitaRenglon(fe);
            moviendo_ = false;
        }
        return true;
    }
    if (f == fe) return true;
    // Moving down: a complete line is written into the document when the cursor reaches the
    // empty row, or when it was inserted.
    if (sinCodigo || Vacia(fe, col_rq::kDescripcion)) {
        // Without a product the cursor returns to the product; without a description it returns to
        // the edited column, with -1 turned into column 0.
        Mueve(fe, sinCodigo ? col_rq::kProducto : std::max(ce, 0));
        return false;
    }
    if (insertado || Vacia(f, col_rq::kProducto)) {
        // Kept from before PasaRenglon, so the choice below rests on how the line began. After an
        // inserted line the cursor stays where the user took it; after a new last line it goes to
        // the empty row below.
        const bool eraInsertado = insertado;
        PasaRenglon(fe);
        if (!eraInsertado) Mueve(UltimaLinea(), col_rq::kProducto);
    }
    return true;
}

// Quantity and cost have a second text, shown when the cell already holds more than zero. On other
// columns than these and the product the help line stays as it was.
void EventosLineasRq::AyudaColumna(int columna)
{
    const catalogos::RejillaDatos& r = ctl_.Rejilla();
    const auto& d = ctl_.diseno;
    const bool conValor = TextoAMoneda(r.Celda(r.Fila(), columna)) > Moneda();
    if (columna == col_rq::kProducto) anfitrionRq_.LineaAyuda(oes::textos::kAyudaProducto);
    else if (columna == d.colCantidad)
        anfitrionRq_.LineaAyuda(conValor ? oes::textos::kAyudaCantidadF2 : textos::kAyudaCantidadRq);
    else if (columna == d.colCosto)
        anfitrionRq_.LineaAyuda(conValor ? oes::textos::kAyudaCostoF2 : oes::textos::kAyudaCosto);
}

}  // namespace provexa::requisiciones
