/*
 * Keeps the product lines of a stock document's grid consistent while they are typed, walked
 * through, inserted and deleted, and checks their figures before they are stored. The figures live
 * in the cells as text: amounts and totals are read back from there, while the class itself holds
 * the count of held lines and two flags. Grid events enter through the key, row-change and delete
 * handlers, which change the grid and then have the host refresh or mark the document modified.
 * Text must be checked before it is read as money, because an unreadable figure reads as 0.
 * ImportesCaben repeats the checks line by line at save.
 */
#include "inventory/documento_stock/lineas_stock.h"

#include "core/basedatos.h"
#include "core/codigo_segmentado.h"
#include "core/limites_columna.h"
#include "core/redondeo.h"
#include "core/textos_moneda.h"
#include "inventory/movements/textos_oes.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::stock {

namespace tecla = catalogos::tecla;
using col_stock::kDescripcion;
using col_stock::kProducto;

namespace {

constexpr int kF3Stock = 114;
constexpr int kRenglonesVisiblesStock = 12;  // empty lines the grid offers at least

}  // namespace

// The amount is tested after rounding, as that is the figure a line keeps. A product too big for
// Moneda comes back empty and counts as not fitting. Example: 10,000,000 at 10,000,000 fits figure
// by figure, but its amount of 100,000,000,000,000 is past the column's maximum, so the line is
// refused.
bool RenglonCabeStock(Moneda cantidad, Moneda costo)
{
    if (!Moneda::CabeColumna(cantidad) || !Moneda::CabeColumna(costo)) return false;
    const std::optional<Moneda> importe = Moneda::Producto(cantidad, costo);
    return importe && Moneda::CabeColumna(Redondea2Moneda(*importe));
}

// Rounds once, on the exact product: 2.5 at 1.333 gives 3.3325 and so 3.33.
Moneda ImporteRenglon(Moneda cantidad, Moneda costo)
{
    // Every caller checked the line with RenglonCabeStock (where typed and at save), so the
    // product fits.
    return Redondea2Moneda(Moneda::Producto(cantidad, costo).value_or(Moneda()));
}

QString TextoImporte(Moneda importe) { return ImagenMoneda(importe, QStringLiteral("###,##0.00")); }

// The grid data, the host and the context are kept by reference, so they must outlive this object.
// Header changes written to the context are seen here at the next read.
LineasStock::LineasStock(catalogos::RejillaDatos& datos, AnfitrionLineasStock& anfitrion,
                         const ContextoLineasStock& contexto, ConexionRef con, ColumnasLineasStock columnas)
    : d_(datos), anfitrion_(anfitrion), contexto_(contexto), con_(std::move(con)), columnas_(columnas)
{
    // Only the product, quantity and (for some entries) the cost are typed.
    if (!columnas_.protegeFijas) return;
    d_.ProtegeColumna(kDescripcion, true);
    // The cost starts closed even for entries; AjustaColumnaCosto opens it when the movement type
    // captures cost.
    d_.ProtegeColumna(columnas_.costo, true);
    d_.ProtegeColumna(columnas_.importe, true);
}

// Sets only the count of held lines; the grid's rows are not touched, so the caller fills them
// itself.
void LineasStock::PonRenglones(int n)
{
    renglones_ = n;
    anfitrion_.Refresca();
}

void LineasStock::Limpia()
{
    // Emptying the grid and placing the cursor can raise row changes, which DespuesCambioRenglon
    // must ignore. The flag stays set until the batch below has closed.
    moviendo_ = true;
    {
        catalogos::RejillaDatos::Lote lote(d_);
        d_.PonRenglones(0);
        d_.PonRenglones(kRenglonesVisiblesStock);
        d_.PonCursor(0, kProducto);
    }
    moviendo_ = false;
    renglones_ = 0;
    insertado_ = false;
    anfitrion_.Refresca();
}

int LineasStock::CuentaRenglones() const
{
    // Stops at the first gap: products in rows 0, 1 and 3 count as 2.
    int n = 0;
    while (n < d_.Renglones() && !Vacia(n, kProducto)) ++n;
    return n;
}

bool LineasStock::ProductoRepetido(const QString& codigo, int fila) const
{
    // Every row is compared, even those below a gap. A blank code would match any free row, so the
    // code passed must not be blank.
    const QString buscado = codigo.trimmed().toUpper();
    for (int f = 0; f < d_.Renglones(); ++f)
        if (f != fila && d_.Celda(f, kProducto).trimmed().toUpper() == buscado) return true;
    return false;
}

Moneda CifraCeldaStock(const QString& texto) { return CifraTecleada(texto).value_or(Moneda()); }

Moneda LineasStock::Monto(int fila, int columna) const { return CifraCeldaStock(d_.Celda(fila, columna)); }

std::optional<Moneda> LineasStock::TotalCantidad() const
{
    // The loop ends once the sum no longer fits, since the total is lost from then on. Free rows
    // add 0.
    TotalExacto t;
    for (int f = 0; f < d_.Renglones() && t.Valor(); ++f) t.Agrega(Monto(f, columnas_.cantidad));
    return t.Valor();
}

std::optional<Moneda> LineasStock::TotalImporte() const
{
    // Adds the amounts as their cells hold them, so the total agrees with the column: three lines
    // of 3.33 give 9.99, whereas rounding the sum of three times 3.3325 would give 10.00.
    TotalExacto t;
    for (int f = 0; f < d_.Renglones() && t.Valor(); ++f) t.Agrega(Monto(f, columnas_.importe));
    return t.Valor();
}

QString LineasStock::TextoTotalCantidad() const
{
    const std::optional<Moneda> t = TotalCantidad();
    return t ? ImagenMoneda(*t, QStringLiteral("##,###,##0.00")) : QString();
}

QString LineasStock::TextoTotalImporte() const
{
    const std::optional<Moneda> t = TotalImporte();
    return t ? ImagenMoneda(*t, QStringLiteral("##,###,#0.00")) : QString();
}

// The context is read at each call, so this has to run again after the movement type changes.
void LineasStock::AjustaColumnaCosto() { d_.ProtegeColumna(columnas_.costo, !CostoEditable()); }

bool LineasStock::TeclaBusqueda(int t)
{
    if (d_.Col() != kProducto || (t != tecla::kF2 && t != kF3Stock)) return false;
    // F2 starts the search from what is already typed in the editor; F3 starts it blank.
    const QString inicial = t == tecla::kF2 ? d_.TextoEditor() : QString();
    const std::optional<QString> elegido = anfitrion_.BuscaProducto(t == kF3Stock, inicial);
    // The cursor advances only if the grid reports the code as written. The key counts as used
    // even when nothing was chosen.
    if (elegido && !elegido->trimmed().isEmpty() && d_.EscribeEnCelda(elegido->trimmed())) d_.PasoAdelante();
    return true;
}

void LineasStock::Mueve(int fila, int columna)
{
    // The earlier value is restored rather than false, so a call made while events are already
    // being ignored does not switch them back on.
    const bool antes = moviendo_;
    moviendo_ = true;
    d_.PonCursor(fila, columna);
    moviendo_ = antes;
}

void LineasStock::RecalculaImporte(int fila)
{
    // Quantity and cost are read from their cells, so both must be written before this is called.
    d_.PonCelda(fila, columnas_.importe,
                TextoImporte(ImporteRenglon(Monto(fila, columnas_.cantidad), Monto(fila, columnas_.costo))));
}

bool LineasStock::RevisaImporteRenglon(int numero, Moneda cantidad, Moneda costo)
{
    if (RenglonCabeStock(cantidad, costo)) return true;
    Mensaje(kImporteRenglonExcedeStock.arg(numero), Icono::Critico, QStringLiteral("ERROR"));
    return false;
}

bool LineasStock::RevisaCifraTecleada(int numero, const QString& texto)
{
    // Has to run before the text is read as money: a figure too large would read as 0, and 0 would
    // pass RevisaImporteRenglon.
    if (CifraTecleada(texto)) return true;
    Mensaje(kImporteRenglonExcedeStock.arg(numero), Icono::Critico, QStringLiteral("ERROR"));
    return false;
}

bool RevisaCifraRenglonStock(int numero, const QString& texto, bool esCantidad)
{
    // The result holds the message of a refusal and is empty when the text is accepted.
    const auto rechazo =
        RevisaCifraDeRenglon(texto, esCantidad ? QStringLiteral("La cantidad") : QStringLiteral("El costo"), esCantidad, numero);
    if (!rechazo) return true;
    Mensaje(*rechazo, Icono::Critico, QStringLiteral("ERROR"));
    return false;
}

bool LineasStock::RevisaCifraDeColumna(int numero, int columna, const QString& texto) const
{
    return RevisaCifraRenglonStock(numero, texto, columna == columnas_.cantidad);
}

bool LineasStock::ImportesCaben(int desde) const
{
    for (int f = desde; f < d_.Renglones() && !Vacia(f, col_stock::kProducto); ++f) {
        // A cell edited but never left (the save pressed from it) was not checked where typed.
        for (int c : {columnas_.cantidad, columnas_.costo})
            if (!RevisaCifraDeColumna(f - desde + 1, c, d_.Celda(f, c))) return false;
        // Comes after the text checks, since Monto reads bad text as 0, which would fit. The
        // amount cell is tested by itself too, as it is stored apart from the other two figures.
        if (RenglonCabeStock(Monto(f, columnas_.cantidad), Monto(f, columnas_.costo)) &&
            Moneda::CabeColumna(Monto(f, columnas_.importe)))
            continue;
        Mensaje(kImporteRenglonExcedeStock.arg(f - desde + 1), Icono::Critico, QStringLiteral("ERROR"));
        return false;
    }
    return true;
}

void LineasStock::AseguraRenglonLibre()
{
    while (CuentaRenglones() + 1 >= d_.Renglones()) d_.AgregaRenglon();
}

void LineasStock::MarcaEditada(int fila, int columna)
{
    d_.PonColorFondo(fila, columna, kCianEditada);
    anfitrion_.MarcaCambio();
    anfitrion_.Refresca();
}

std::optional<QString> LineasStock::ProductoExistente(QString& tecleado)
{
    tecleado = tecleado.trimmed();
    if (tecleado.isEmpty()) return std::nullopt;
    int16_t modo = 0;
    const QString codigo = ValidaCodigoSegmentado(tecleado, modo, gSegmentosProducto);
    const std::optional<bool> existe =
        ExisteConReintento(con_, QStringLiteral("SELECT PRD_Codigo FROM GEN_Producto WHERE PRD_Codigo = ?"), {codigo});
    // An empty result means the look-up itself failed, which is not an unknown code, so the "does
    // not exist" message is not shown.
    if (!existe) return std::nullopt;
    if (!*existe) {
        Mensaje(oes::textos::kProductoNoExiste, Icono::Critico, oes::textos::kTituloERROR);
        return std::nullopt;
    }
    return codigo;
}

bool LineasStock::RechazaRepetido(const QString& codigo, int fila)
{
    if (!ProductoRepetido(codigo, fila)) return false;
    Mensaje(oes::textos::kProductoRepetido, Icono::Critico, oes::textos::kTituloERROR);
    d_.AbandonaEdicion();
    return true;
}

void LineasStock::DespuesCambioRenglon(int dejada)
{
    if (moviendo_) return;
    const int f = d_.Fila();
    // Moving up or staying on the row is never held back, even from an incomplete line.
    if (f <= dejada) return;
    // Moving down: only from a line with its product, into the first free line.
    if (Vacia(dejada, kProducto) || Vacia(dejada, kDescripcion)) {
        // Mueve is used so that sending the cursor back does not trigger this same handler again.
        Mueve(dejada, kProducto);
        return;
    }
    insertado_ = false;
    // The count only grows here; AntesBorrarRenglon is what lowers it. With 3 lines held and a
    // fourth just completed it becomes 4.
    renglones_ = std::max(renglones_, CuentaRenglones());
    // Grown before the cursor moves, so that the first free row exists and another follows it:
    // with 11 products in 12 rows, one row is added.
    AseguraRenglonLibre();
    // A jump far below lands on the first free row: with products in rows 0 to 2, going to row 7
    // puts the cursor on row 3.
    if (Vacia(f, kProducto)) Mueve(CuentaRenglones(), kProducto);
    anfitrion_.Refresca();
}

bool LineasStock::AntesBorrarRenglon()
{
    const int f = d_.Fila();
    // A line the document does not hold yet goes without a question.
    if (f >= renglones_ || insertado_) {
        insertado_ = false;
    } else {
        if (Pregunta(oes::textos::kEliminarRenglon, oes::textos::kTituloBorrar, Botones::SiNo, Icono::Pregunta, 1) !=
            Respuesta::Si)
            return false;
        --renglones_;
        anfitrion_.MarcaCambio();
    }
    moviendo_ = true;
    // The pending edit is dropped before the row goes, so its text is not left for the line that
    // takes its place.
    d_.AbandonaEdicion();
    d_.QuitaRenglon(f);
    // Makes up for the row removed, so the grid keeps its size.
    d_.AgregaRenglon();
    d_.PonCursor(std::min(f, d_.Renglones() - 1), kProducto);
    moviendo_ = false;
    anfitrion_.Refresca();
    return true;
}

void LineasStock::RenglonInsertado(int fila)
{
    insertado_ = true;
    // Inserting above a held line pushes that line down, so the count takes in the new row;
    // inserting on the free row below leaves it as it was.
    if (fila < renglones_) ++renglones_;
    anfitrion_.Refresca();
}

void LineasStock::KeyPress(int& c)
{
    if (d_.Col() != columnas_.cantidad && d_.Col() != columnas_.costo) return;
    // Neither a minus sign nor a comma passes. A second point does, so a text such as 1.2.3 is
    // left to the checks of the figure.
    const bool pasa = (c >= '0' && c <= '9') || c == '.' || c == tecla::kRetroceso || c == tecla::kEnter ||
                      c == tecla::kEsc;
    // Zeroing the code through the reference discards the key.
    if (!pasa) c = 0;
}

bool LineasStock::TeclaEditor(int t)
{
    if ((t == tecla::kF2 || t == kF3Stock) && d_.Col() == kProducto) return TeclaBusqueda(t);
    if (t == tecla::kInsertar) {
        d_.InsertaRenglon(d_.Fila());
        // The new row is blank, so the cursor is placed through Mueve, without the row-change
        // checks.
        Mueve(d_.Fila(), kProducto);
        return true;
    }
    // With lines, Enter in a cell being edited or on a free line goes on to saving.
    if (t == tecla::kEnter && renglones_ > 0 && (d_.Editando() || Vacia(d_.Fila(), kProducto))) {
        if (d_.Editando()) d_.PasoAdelante();
        anfitrion_.FocoABarra();
        return true;
    }
    // Esc during an edit is reported as not used. Outside one it walks back cell by cell, and from
    // the first product it leaves the grid for the movement type.
    if (t == tecla::kEsc && !d_.Editando()) {
        if (d_.Fila() == 0 && d_.Col() == kProducto) anfitrion_.FocoATipo();
        else d_.PasoAtras();
        return true;
    }
    return false;
}

}  // namespace provexa::stock
