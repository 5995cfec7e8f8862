/*
 * Holds the rows, colours, cursor and open edit of an editable grid, and draws nothing itself.
 * Input enters through Teclea, Tecla and Clic; a move goes through MueveA, where Valida settles
 * the open edit before PonCursor changes the position. The observer in observador_ is told about
 * rows, cells and cursor, while eventos_ is asked for verdicts and may move the cursor during a
 * call, so the position is compared again afterwards. While a Lote is alive, changed cells,
 * appended rows and cursor notices are held and merged. Whatever moves rows must also keep
 * avisadas_, the row count the observer knows, and mostrado_, the cursor state last reported, in
 * step.
 */
#include "catalogs/rejilla_datos.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>

#include "core/valores.h"

namespace provexa::catalogos {
namespace {

// Handlers move the cursor from inside cursor notifications; a move that lands where the
// cursor already is raises nothing, and this bound stops any chain that would not settle.
constexpr int kProfundidadMaxima = 8;

}  // namespace

RejillaDatos::RejillaDatos(std::vector<ColumnaRejilla> columnas) : columnas_(std::move(columnas)) {}

// Looks at the column type alone, not at protection, and falls back to 0 when no column is
// visible.
int RejillaDatos::UltimaColumnaVisible() const
{
    for (int c = Columnas() - 1; c >= 0; --c)
        if (columnas_[c].tipo != TipoColumna::Oculta) return c;
    return 0;
}

// The three lists get one entry per column, so a position that passes Valido can index any of them
// without a further check.
RejillaDatos::Renglon RejillaDatos::RenglonVacio() const
{
    Renglon r;
    for (int c = 0; c < Columnas(); ++c) r.celdas << QString();
    r.fondo.assign(Columnas(), QColor());
    r.texto.assign(Columnas(), QColor());
    return r;
}

bool RejillaDatos::Valido(int fila, int columna) const
{
    return fila >= 0 && fila < Renglones() && columna >= 0 && columna < Columnas();
}

// A new observer is taken to know the present rows and cursor already, so both baselines are reset
// and pending notices meant for the previous one are dropped.
void RejillaDatos::PonObservador(ObservadorRejilla* o)
{
    observador_ = o;
    avisadas_ = Renglones();
    mostrado_ = {fila_, col_, editando_, editando_ ? editor_ : QString(), colores_};
    pendFila1_ = -1;
    pendCursor_ = false;
}

// Batches nest by counting: an inner Lote only lowers the count, and the outermost one sends what
// was held.
RejillaDatos::Lote::Lote(RejillaDatos& r) : r_(r) { ++r_.lotes_; }

RejillaDatos::Lote::~Lote()
{
    if (--r_.lotes_ == 0) r_.VaciaPendientes();
}

// Outside a batch the block goes straight to the observer. Inside one, blocks merge into a single
// enclosing rectangle: cell (2,1) and then cell (5,3) become rows 2 to 5, columns 1 to 3.
// Untouched cells may be reported, but no changed one is lost.
void RejillaDatos::AvisaCeldas(int fila1, int columna1, int fila2, int columna2)
{
    if (!observador_) return;
    fila1 = std::max(fila1, 0);
    // Rows added in a batch are told at its end, with the block of cells.
    fila2 = std::min(fila2, (lotes_ > 0 ? Renglones() : avisadas_) - 1);
    if (fila1 > fila2) return;
    if (lotes_ == 0) {
        observador_->CeldasCambiadas(fila1, columna1, fila2, columna2);
        return;
    }
    if (pendFila1_ < 0) {
        pendFila1_ = fila1;
        pendCol1_ = columna1;
        pendFila2_ = fila2;
        pendCol2_ = columna2;
        return;
    }
    pendFila1_ = std::min(pendFila1_, fila1);
    pendCol1_ = std::min(pendCol1_, columna1);
    pendFila2_ = std::max(pendFila2_, fila2);
    pendCol2_ = std::max(pendCol2_, columna2);
}

void RejillaDatos::AvisaFila(int fila)
{
    if (fila >= 0 && fila < Renglones()) AvisaCeldas(fila, 0, fila, Columnas() - 1);
}

// Insertion goes first because the pending block may name appended rows that the observer does not
// know yet.
void RejillaDatos::EmiteBloquePendiente()
{
    if (!observador_) return;
    if (Renglones() > avisadas_) {
        // The rows appended since the view last heard, as one insertion.
        observador_->AntesDeInsertar(avisadas_, Renglones() - 1);
        avisadas_ = Renglones();
        observador_->DespuesDeInsertar();
    }
    if (pendFila1_ < 0) return;
    const int f1 = pendFila1_;
    // Cleared before the call, so a change made from inside the notification starts a new block
    // instead of joining one already sent.
    pendFila1_ = -1;
    const int f2 = std::min(pendFila2_, avisadas_ - 1);
    if (f1 <= f2) observador_->CeldasCambiadas(f1, pendCol1_, f2, pendCol2_);
}

// Rows and cells go out before the cursor, which may stand on a row just added. The count is
// already zero here, so Notifica sends instead of deferring again.
void RejillaDatos::VaciaPendientes()
{
    if (!observador_) return;
    EmiteBloquePendiente();
    if (pendCursor_) {
        pendCursor_ = false;
        Notifica();
    }
}

// Compares the state last reported with the present one and repaints only what differs: both whole
// rows when the row or the colours changed, otherwise the cell left and the cell reached.
// CursorCambiado follows even when nothing differs.
void RejillaDatos::Notifica()
{
    if (!observador_) return;
    if (lotes_ > 0) {
        pendCursor_ = true;
        return;
    }
    const VistaCursor antes = mostrado_;
    // Saved before any call goes out, so a nested Notifica compares against the new state. The
    // editor text counts only during an edit, because editor_ can keep old text after one ends.
    mostrado_ = {fila_, col_, editando_, editando_ ? editor_ : QString(), colores_};
    if (antes.fila != fila_ || !(antes.colores == colores_)) {
        // The cursor row is drawn in its own colour: the row left and the row reached.
        AvisaFila(antes.fila);
        AvisaFila(fila_);
    } else if (antes.col != col_ || antes.editando != mostrado_.editando || antes.editor != mostrado_.editor) {
        const bool otraCelda = antes.col != col_;
        if (otraCelda && antes.fila >= 0 && antes.fila < Renglones() && antes.col >= 0 && antes.col < Columnas())
            AvisaCeldas(antes.fila, antes.col, antes.fila, antes.col);
        if (col_ < Columnas()) AvisaCeldas(fila_, col_, fila_, col_);
    }
    observador_->CursorCambiado();
}

// Shrinking from 10 rows to 5 with the cursor on row 7 reports rows 5 to 9 as removed and leaves
// the cursor on row 4. With no rows left, the cursor rests at 0.
void RejillaDatos::PonRenglones(int n)
{
    n = std::max(0, n);
    const int antes = Renglones();
    if (n > antes) {
        // Rows are only appended: the view's rows keep their places, and in a batch the view
        // hears of the new ones at its end.
        while (Renglones() < n) filas_.push_back(RenglonVacio());
        if (lotes_ == 0) EmiteBloquePendiente();
    } else if (n < antes) {
        // Cells told after the rows go would name rows by where they stood before.
        EmiteBloquePendiente();
        if (observador_) observador_->AntesDeQuitar(n, antes - 1);
        filas_.resize(size_t(n));
        avisadas_ = n;
        if (observador_) observador_->DespuesDeQuitar();
        // The reported row is gone; -1 makes Notifica see a row change and repaint the row the
        // cursor lands on.
        if (mostrado_.fila >= n) mostrado_.fila = -1;
    }
    if (fila_ >= Renglones()) fila_ = std::max(0, Renglones() - 1);
    Notifica();
}

void RejillaDatos::AgregaRenglon() { PonRenglones(Renglones() + 1); }

// Accepts 0 up to the row count, where the last value means append. Other positions are reported
// at once even in a batch, since held notices can only describe rows added at the end.
void RejillaDatos::InsertaRenglon(int fila)
{
    if (fila < 0 || fila > Renglones()) return;
    if (fila == Renglones()) {
        AgregaRenglon();
    } else {
        if (observador_) {
            // Pending blocks use the row numbers from before the insertion, so they must leave
            // before the rows shift.
            EmiteBloquePendiente();
            observador_->AntesDeInsertar(fila, fila);
        }
        filas_.insert(filas_.begin() + fila, RenglonVacio());
        avisadas_ = Renglones();
        if (observador_) observador_->DespuesDeInsertar();
        // Cursor and reported row shift together, so the cursor stays with its data: inserting at
        // 2 moves a cursor on row 3 to 4, and Notifica sees no row change.
        if (mostrado_.fila >= fila) ++mostrado_.fila;
        if (fila_ >= fila && fila_ + 1 < Renglones()) ++fila_;
        Notifica();
    }
    if (eventos_) eventos_->RenglonInsertado(fila);
}

// Removing the cursor's row discards its open edit without validation. The cursor keeps its index
// and so lands on the following row, or on the new last row when the last one was removed: with 5
// rows, removing row 4 leaves it on 3.
void RejillaDatos::QuitaRenglon(int fila)
{
    if (fila < 0 || fila >= Renglones()) return;
    if (fila == fila_) {
        editando_ = false;
        marcado_ = false;
    }
    if (observador_) {
        EmiteBloquePendiente();
        observador_->AntesDeQuitar(fila, fila);
    }
    filas_.erase(filas_.begin() + fila);
    avisadas_ = Renglones();
    if (observador_) observador_->DespuesDeQuitar();
    if (mostrado_.fila == fila)
        mostrado_.fila = -1;
    else if (mostrado_.fila > fila)
        --mostrado_.fila;
    if (fila_ > fila) --fila_;
    if (fila_ >= Renglones()) fila_ = std::max(0, Renglones() - 1);
    Notifica();
}

QString RejillaDatos::Celda(int fila, int columna) const
{
    return Valido(fila, columna) ? filas_[fila].celdas[columna] : QString();
}

// Writes the stored text only. The open edit and the change mark are left alone and eventos_ is
// not called; writing equal text raises no notice.
void RejillaDatos::PonCelda(int fila, int columna, const QString& texto)
{
    if (!Valido(fila, columna) || filas_[fila].celdas[columna] == texto) return;
    filas_[fila].celdas[columna] = texto;
    AvisaCeldas(fila, columna, fila, columna);
}

QColor RejillaDatos::ColorFondo(int fila, int columna) const
{
    return Valido(fila, columna) ? filas_[fila].fondo[columna] : QColor();
}

QColor RejillaDatos::ColorTexto(int fila, int columna) const
{
    return Valido(fila, columna) ? filas_[fila].texto[columna] : QColor();
}

void RejillaDatos::PonColorFondo(int fila, int columna, const QColor& c)
{
    if (!Valido(fila, columna) || filas_[fila].fondo[columna] == c) return;
    filas_[fila].fondo[columna] = c;
    AvisaCeldas(fila, columna, fila, columna);
}

void RejillaDatos::PonColorTexto(int fila, int columna, const QColor& c)
{
    if (!Valido(fila, columna) || filas_[fila].texto[columna] == c) return;
    filas_[fila].texto[columna] = c;
    AvisaCeldas(fila, columna, fila, columna);
}

// Returns a reference, hence the static empty value for a row out of range. The reference points
// into the row itself, so do not keep it across calls that add, remove or sort rows.
const std::optional<QStringList>& RejillaDatos::Guardado(int fila) const
{
    static const std::optional<QStringList> nada;
    return fila >= 0 && fila < Renglones() ? filas_[fila].guardado : nada;
}

void RejillaDatos::PonGuardado(int fila, std::optional<QStringList> valores)
{
    if (fila >= 0 && fila < Renglones()) filas_[fila].guardado = std::move(valores);
}

QStringList RejillaDatos::Valores(int fila) const
{
    return fila >= 0 && fila < Renglones() ? filas_[fila].celdas : QStringList();
}

Moneda RejillaDatos::FiguraDe(const QString& texto) { return QuitaComasMoneda(texto); }

// Sorts a list of row numbers first and moves the rows afterwards, so the observer gets a complete
// old-to-new map. Equal cells keep their order.
void RejillaDatos::Ordena(int columna, bool ascendente, std::function<bool(const QString&, const QString&)> menor)
{
    if (columna < 0 || columna >= Columnas() || Renglones() < 2) return;
    if (!menor) {
        const TipoColumna tipo = columnas_[size_t(columna)].tipo;
        if (tipo == TipoColumna::Texto) {
            // Text follows Mexican Spanish collation instead of character codes; copies of the
            // function share this one collator.
            auto orden = std::make_shared<QCollator>(QLocale(QLocale::Spanish, QLocale::Mexico));
            menor = [orden](const QString& a, const QString& b) { return orden->compare(a, b) < 0; };
        } else {
            // Other column types compare as amounts, so 900 comes before 1000, which character
            // order would reverse.
            menor = [](const QString& a, const QString& b) { return FiguraDe(a) < FiguraDe(b); };
        }
    }
    // Blank cells (the empty rows below the data) stay below in either direction.
    const auto antes = [&](const QString& a, const QString& b) {
        const bool va = a.trimmed().isEmpty();
        const bool vb = b.trimmed().isEmpty();
        if (va || vb) return !va && vb;
        // Descending order swaps the arguments instead of negating the result: negation would put
        // equal cells before each other, which std::stable_sort does not allow.
        return ascendente ? menor(a, b) : menor(b, a);
    };
    std::vector<int> origen(filas_.size());
    std::iota(origen.begin(), origen.end(), 0);
    std::stable_sort(origen.begin(), origen.end(), [&](int a, int b) {
        return antes(filas_[size_t(a)].celdas[columna], filas_[size_t(b)].celdas[columna]);
    });
    // Inverse of origen. For cells C, A, B ascending, origen is {1, 2, 0} and destino is {2, 0,
    // 1}: old row 0 ends at place 2.
    std::vector<int> destino(origen.size());
    for (size_t i = 0; i < origen.size(); ++i) destino[size_t(origen[i])] = int(i);

    if (observador_) {
        EmiteBloquePendiente();
        observador_->AntesDeReordenar();
    }
    std::vector<Renglon> ordenadas;
    ordenadas.reserve(filas_.size());
    for (int o : origen) ordenadas.push_back(std::move(filas_[size_t(o)]));
    filas_ = std::move(ordenadas);
    // The cursor follows its row to the new place, and so does the reported row, so the sort alone
    // does not look like a cursor move.
    if (fila_ < int(destino.size())) fila_ = destino[size_t(fila_)];
    if (mostrado_.fila >= 0 && mostrado_.fila < int(destino.size())) mostrado_.fila = destino[size_t(mostrado_.fila)];
    if (observador_) observador_->DespuesDeReordenar(destino);
    Notifica();
}

void RejillaDatos::PonColorRenglonCursor(const QColor& c)
{
    colores_.fondoRenglon = c;
    Notifica();
}

void RejillaDatos::PonColoresCursor(const ColoresCursor& c)
{
    colores_ = c;
    Notifica();
}

QString RejillaDatos::TextoEditor() const
{
    return editando_ ? editor_ : Celda(fila_, col_);
}

// Opens the edit if needed, without asking AntesEditar and without marking a change.
void RejillaDatos::PonTextoEditor(const QString& t)
{
    editando_ = true;
    editor_ = t;
    Notifica();
}

// Moves without validating: an open edit is dropped unsaved, so user moves come through MueveA,
// which runs Valida first. Positions out of range are clamped, and an empty grid ignores the call.
void RejillaDatos::PonCursor(int fila, int columna)
{
    if (Renglones() == 0) return;
    fila = std::clamp(fila, 0, Renglones() - 1);
    columna = std::clamp(columna, 0, Columnas() - 1);
    if (editando_ || marcado_) {
        editando_ = false;
        if (marcado_) {
            marcado_ = false;
            if (eventos_) eventos_->MarcaCambioBorrada();
        }
    }
    const int filaAntes = fila_;
    const int colAntes = col_;
    // Set before the handlers run: they see the new position in the grid and receive the old one
    // as argument.
    fila_ = fila;
    col_ = columna;
    Notifica();
    // At the depth limit the cursor has still moved; only the handlers are skipped.
    if (!eventos_ || profundidad_ >= kProfundidadMaxima) return;
    ++profundidad_;
    if (colAntes != columna) eventos_->CambioColumna(colAntes);
    if (filaAntes != fila) eventos_->DespuesCambioRenglon(filaAntes);
    if (filaAntes != fila || colAntes != columna) eventos_->CursorMovido(filaAntes, colAntes);
    --profundidad_;
    // Reports whatever the handlers changed after the first notice.
    Notifica();
}

// Returns true when the cursor may leave its cell. A rejected edit stays open with its text; an
// accepted one is stored. Any other verdict closes the edit and leaves the stored cell as it is.
bool RejillaDatos::Valida(int destinoFila)
{
    const int f = fila_;
    const int c = col_;
    if (editando_ && eventos_) {
        const Validacion v = eventos_->ValidaCelda(f, c, editor_);
        if (fila_ != f || col_ != c) return false;  // the host placed the cursor itself
        if (v == Validacion::Rechaza) {
            Notifica();
            return false;
        }
        // The handler may have closed the edit itself, so editando_ is tested again before
        // storing.
        if (v == Validacion::Acepta && editando_) PonCelda(f, c, editor_);
        editando_ = false;
        if (marcado_) {
            marcado_ = false;
            eventos_->MarcaCambioBorrada();
        }
    }
    // Row checks run only when the destination is another row. Here true from a handler means
    // veto.
    if (eventos_ && destinoFila != f) {
        if (eventos_->ValidaRenglon(f)) return false;
        if (eventos_->AntesMoverCelda(destinoFila)) return false;
        if (fila_ != f || col_ != c) return false;
    }
    return true;
}

// The cursor skips protected columns when it moves. The flags are sized on first use, and
// Protegida reads a missing entry as unprotected.
void RejillaDatos::ProtegeColumna(int c, bool protegida)
{
    if (c < 0 || c >= Columnas()) return;
    protegidas_.resize(size_t(Columnas()), false);
    protegidas_[size_t(c)] = protegida;
}

bool RejillaDatos::Protegida(int c) const { return c >= 0 && size_t(c) < protegidas_.size() && protegidas_[size_t(c)]; }

// Unlike a protected column, a locked one can still receive the cursor, but it refuses typing,
// Backspace and F2.
void RejillaDatos::BloqueaColumna(int c, bool bloqueada)
{
    if (c < 0 || c >= Columnas()) return;
    bloqueadas_.resize(size_t(Columnas()), false);
    bloqueadas_[size_t(c)] = bloqueada;
}

bool RejillaDatos::Bloqueada(int c) const { return c >= 0 && size_t(c) < bloqueadas_.size() && bloqueadas_[size_t(c)]; }

// Indexes without a range check, so callers must pass an existing column.
bool RejillaDatos::Salta(int c) const { return columnas_[c].tipo == TipoColumna::Oculta || Protegida(c); }

// Returns true only if the cursor ends on, or already was on, the requested cell as far as this
// move goes. Asking for the current cell succeeds without validating, so an open edit continues.
bool RejillaDatos::MueveA(int fila, int columna)
{
    if (!Valido(fila, columna) || Salta(columna)) return false;
    if (fila == fila_ && columna == col_) return true;
    if (!Valida(fila)) return false;
    const int f = fila_;
    const int c = col_;
    if (eventos_ && eventos_->AntesMoverA(f, c, fila, columna)) return false;
    // If the handler placed the cursor elsewhere, its choice stands and this move is given up.
    if (fila_ != f || col_ != c) return false;
    PonCursor(fila, columna);
    return true;
}

bool RejillaDatos::PasoAdelante()
{
    for (int c = col_ + 1; c < Columnas(); ++c)
        if (!Salta(c)) return MueveA(fila_, c);
    if (fila_ + 1 >= Renglones()) return false;
    return MueveA(fila_ + 1, 0);
}

bool RejillaDatos::PasoAtras()
{
    for (int c = col_ - 1; c >= 0; --c)
        if (!Salta(c)) return MueveA(fila_, c);
    if (fila_ == 0) return false;
    return MueveA(fila_ - 1, UltimaColumnaVisible());
}

void RejillaDatos::AbandonaEdicion()
{
    editando_ = false;
    editor_.clear();
    if (marcado_) {
        marcado_ = false;
        if (eventos_) eventos_->MarcaCambioBorrada();
    }
    Notifica();
}

// Unlike AbandonaEdicion, leaves the change mark set and does not tell eventos_.
void RejillaDatos::RecolocaCursor()
{
    editando_ = false;
    editor_.clear();
    Notifica();
}

// Enters text from code along the path of a typed edit, but without KeyPress, AntesEditar, the
// protection flags or the length limit. On rejection it returns false and the text stays in the
// editor.
bool RejillaDatos::EscribeEnCelda(const QString& texto)
{
    if (Renglones() == 0 || columnas_[col_].tipo == TipoColumna::Casilla || columnas_[col_].tipo == TipoColumna::Oculta)
        return false;
    RecolocaCursor();
    EmpiezaEdicion(texto);
    MarcaCambio();
    // Passing the current row as destination validates the cell and leaves out the row checks.
    const bool ok = Valida(fila_);
    Notifica();
    return ok;
}

void RejillaDatos::EmpiezaEdicion(const QString& inicial)
{
    editando_ = true;
    editor_ = inicial;
}

bool RejillaDatos::EmpiezaEdicionUsuario(const QString& inicial)
{
    if (eventos_ && eventos_->AntesEditar(fila_, col_)) return false;
    EmpiezaEdicion(inicial);
    return true;
}

// CambioCelda is raised once per edit, not once per key. The mark is set before the call, so a
// nested change does not raise it again.
void RejillaDatos::MarcaCambio()
{
    if (marcado_) return;
    marcado_ = true;
    if (eventos_) eventos_->CambioCelda(fila_, col_);
}

void RejillaDatos::Teclea(QChar caracter)
{
    if (Renglones() == 0 || Protegida(col_) || Bloqueada(col_)) return;
    const ColumnaRejilla& columna = columnas_[col_];
    if (columna.tipo == TipoColumna::Casilla) {
        if (caracter == QLatin1Char(' '))
            AlternaCasilla();
        else if (eventos_)
            eventos_->CaracterNoAdmitido(fila_, col_, caracter);
        Notifica();
        return;
    }
    if (columna.tipo == TipoColumna::Oculta) return;
    int codigo = caracter.unicode();
    // The handler can replace the character, or swallow it by setting the code to zero.
    if (eventos_) eventos_->KeyPress(codigo);
    if (codigo == 0) {
        Notifica();
        return;
    }
    // Typing starts from an empty editor and so replaces the cell's text, whereas Backspace and F2
    // start from the stored text.
    if (!editando_ && !EmpiezaEdicionUsuario(QString())) {
        Notifica();
        return;
    }
    // A limit of 0 or less means none. With a limit of 5, the fifth character enters at size 4 and
    // the sixth is refused at size 5.
    if (columna.maxCaracteres > 0 && editor_.size() >= columna.maxCaracteres) {
        Notifica();
        return;
    }
    editor_ += QChar(codigo);
    MarcaCambio();
    Notifica();
}

// Backspace and F2 are settled before TeclaEditor, which therefore does not receive them. For the
// remaining keys, true from TeclaEditor or TeclaEditor2 means the key was consumed.
void RejillaDatos::Tecla(int codigo)
{
    if (Renglones() == 0) return;
    const TipoColumna tipo = columnas_[col_].tipo;
    if (codigo == tecla::kRetroceso) {
        if (tipo == TipoColumna::Casilla || tipo == TipoColumna::Oculta || Protegida(col_) || Bloqueada(col_)) return;
        int c = codigo;
        if (eventos_) eventos_->KeyPress(c);
        if (c == 0) return;
        if (!editando_ && !EmpiezaEdicionUsuario(Celda(fila_, col_))) return;
        // Shortens the editor text only: from a stored 125 the editor shows 12, and the cell keeps
        // 125 until Valida accepts the edit.
        editor_.chop(1);
        MarcaCambio();
        Notifica();
        return;
    }
    if (codigo == tecla::kF2) {
        if (tipo != TipoColumna::Casilla && tipo != TipoColumna::Oculta && !Protegida(col_) && !Bloqueada(col_) &&
            !editando_ && EmpiezaEdicionUsuario(Celda(fila_, col_)))
            Notifica();
        return;
    }
    if (eventos_ && eventos_->TeclaEditor(codigo)) {
        Notifica();
        return;
    }
    // Esc drops the edit before TeclaEditor2 is asked, so that handler finds it already closed.
    if (codigo == tecla::kEsc && editando_) AbandonaEdicion();
    if ((codigo == tecla::kEnter || codigo == tecla::kAbajo || codigo == tecla::kEsc) && eventos_ &&
        eventos_->TeclaEditor2(codigo)) {
        Notifica();
        return;
    }
    switch (codigo) {
    case tecla::kEnter:
    case tecla::kTab:
        PasoAdelante();
        break;
    // The side arrows skip hidden and protected columns but stay in the row, while Enter and Tab
    // continue on the next one.
    case tecla::kDerecha:
        for (int c = col_ + 1; c < Columnas(); ++c)
            if (!Salta(c)) {
                MueveA(fila_, c);
                break;
            }
        break;
    case tecla::kIzquierda:
        for (int c = col_ - 1; c >= 0; --c)
            if (!Salta(c)) {
                MueveA(fila_, c);
                break;
            }
        break;
    case tecla::kArriba:
        if (fila_ > 0) MueveA(fila_ - 1, col_);
        break;
    case tecla::kAbajo:
        if (fila_ + 1 < Renglones()) MueveA(fila_ + 1, col_);
        break;
    case tecla::kSuprimir:
        // The grid only passes the request on; no row is removed here.
        if (eventos_) eventos_->AntesBorrarRenglon();
        break;
    default:
        break;
    }
    Notifica();
}

// The first click on a checkbox brings the cursor to it, and a click on the cell that already has
// the cursor toggles it.
void RejillaDatos::Clic(int fila, int columna)
{
    if (!Valido(fila, columna)) return;
    if (fila == fila_ && columna == col_) {
        if (columnas_[columna].tipo == TipoColumna::Casilla) AlternaCasilla();
        return;
    }
    MueveA(fila, columna);
    Notifica();
}

// Toggles without opening the editor and passes the new value straight to ValidaCelda. Anything
// other than 1 counts as unchecked, so a blank cell becomes 1. Without eventos_ the value is
// accepted.
void RejillaDatos::AlternaCasilla()
{
    if (Renglones() == 0 || columnas_[col_].tipo != TipoColumna::Casilla || Protegida(col_)) return;
    const int f = fila_;
    const int c = col_;
    const QString nuevo = Celda(f, c) == QStringLiteral("1") ? QStringLiteral("0") : QStringLiteral("1");
    MarcaCambio();
    const Validacion v = eventos_ ? eventos_->ValidaCelda(f, c, nuevo) : Validacion::Acepta;
    // Stored only if the handlers left the cursor here; otherwise the cell keeps its old value.
    if (v == Validacion::Acepta && fila_ == f && col_ == c) PonCelda(f, c, nuevo);
    // The mark ends with the toggle, so the next one raises CambioCelda again.
    if (marcado_) {
        marcado_ = false;
        if (eventos_) eventos_->MarcaCambioBorrada();
    }
    Notifica();
}

}  // namespace provexa::catalogos
