/*
 * Shows a lines model as an editable table and puts edits, grid keys and clicks to a rules object,
 * whose answer (EfectoRenglon) says where cursor and focus go and what the form is told. The rules
 * count rows from 1 and the Qt model from 0, columns from 0 in both, so rows shift by one at each
 * crossing. Cell text reaches the rules by two paths: keys caught in the editor go to the view's
 * TeclaEditor, while an editor that commits by itself goes through setData. A refusal on the
 * second path waits in vuelta_ until closeEditor returns the cursor to the cell. Answers are
 * applied by refreshing the model first and moving the cursor afterwards.
 */
#include "requests/forms/rejilla_renglones.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>

#include "core/parametros.h"
#include "core/teclas.h"
#include "requests/controlador_solicitud.h"
#include "ui/forms/localizar.h"
#include "ui/forms/anchos_columnas.h"

namespace provexa::solicitudes {

namespace {

// Column widths arrive in twips, 1440 to the inch, which is 15 to a pixel at 96 dpi.
constexpr int kTwipsPorPixel = 15;
// The value on the right has its bytes in blue, green, red order while QColor takes red, green,
// blue, so &H800000 is a dark blue.
const QColor kEncabezado(0x00, 0x00, 0x80);  // &H800000
const QColor kResaltado(0x00, 0x00, 0xC0);   // &HC00000
const QColor kFilaResaltada(0, 0, 255);

// The grid's keys by their virtual-key numbers; 0 for any other key.
int Tecla(int qt)
{
    // Qt's key codes differ from the numbers the rules take. The keypad's Enter and the main one
    // become the same key.
    switch (qt) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return tecla::kEnter;
    case Qt::Key_Escape: return tecla::kEsc;
    case Qt::Key_Left: return 37;
    case Qt::Key_Right: return 39;
    case Qt::Key_Delete: return 46;
    case Qt::Key_F3: return 114;
    default: return 0;
    }
}

// The effects of the validation followed by those of the cell rules.
EfectoRenglon Une(const EfectoRenglon& a, const EfectoRenglon& b)
{
    // The later answer, b, is the base, so fields not merged below, such as rechazada, come from b
    // alone. Flags add up, and the rest fall back to a where b has nothing: with a's cursor at {2,
    // 3} and none in b the result keeps {2, 3}, but a b cursor at {3, 0} wins.
    EfectoRenglon r = b;
    r.barraCaptura = a.barraCaptura || b.barraCaptura;
    if (!r.guardar) r.guardar = a.guardar;
    if (!r.buscar) r.buscar = a.buscar;
    if (!r.ayuda) r.ayuda = a.ayuda;
    if (!r.nombre) r.nombre = a.nombre;
    if (r.foco == FocoRenglon::Ninguno) r.foco = a.foco;
    if (!r.cursor) r.cursor = a.cursor;
    r.totales = a.totales || b.totales;
    r.filaAgregada = a.filaAgregada || b.filaAgregada;
    return r;
}

}  // namespace

// --- Model ---

ModeloRejillaSMS::ModeloRejillaSMS(ControladorSolicitud& ctl, QObject* padre)
    : QAbstractTableModel(padre), propias_(std::make_unique<ReglasRenglonesSMS>(ctl)), reglas_(*propias_)
{
    // The shape last shown, which Refresca compares with the current one. The rules can be read
    // here because propias_ is declared before reglas_ and so exists when the reference binds to
    // it.
    filas_ = rowCount();
    columnas_ = columnCount();
}

// propias_ stays null on this path, so destroying the model leaves the rules alone.
ModeloRejillaSMS::ModeloRejillaSMS(ReglasRejilla& reglas, QObject* padre) : QAbstractTableModel(padre), reglas_(reglas)
{
    filas_ = rowCount();
    columnas_ = columnCount();
}

ModeloRejillaSMS::~ModeloRejillaSMS() = default;

int ModeloRejillaSMS::rowCount(const QModelIndex& padre) const
{
    if (padre.isValid()) return 0;
    const ModeloLineasSMS& m = reglas_.Lineas();
    // The + 1 keeps an empty row after the last line for the next entry: 40 lines give at least 41
    // rows.
    return std::max({m.filasRejilla, ModeloLineasSMS::kFilasVisibles, m.Filas() + 1});
}

int ModeloRejillaSMS::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(reglas_.Lineas().disposicion.columnas.size());
}

QVariant ModeloRejillaSMS::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid()) return {};
    const int fila = i.row() + 1, columna = i.column();
    const ModeloLineasSMS& lineas = reglas_.Lineas();
    // Null for a row without a line, since rowCount also shows empty rows; such a row still asks
    // the rules for its text but has no highlighted cells.
    const LineaSolicitud* l = lineas.FilaSiExiste(fila);
    const bool resaltada = l && l->resaltadas.contains(columna);
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole: return reglas_.Texto(fila, columna);
    case Qt::TextAlignmentRole: {
        const RolColumna r = lineas.disposicion.columnas[size_t(columna)].rol;
        if (r == RolColumna::Cantidad || r == RolColumna::Precio || r == RolColumna::Importe || r == RolColumna::Impuesto)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    case Qt::FontRole:
        if (resaltada) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ForegroundRole: return resaltada ? QVariant(kResaltado) : QVariant();
    case Qt::BackgroundRole: return reglas_.FilaResaltada() == fila ? QVariant(kFilaResaltada) : QVariant();
    default: return {};
    }
}

QVariant ModeloRejillaSMS::headerData(int seccion, Qt::Orientation o, int rol) const
{
    // Section 0 reads 1, the same number the rules use for that row.
    if (o == Qt::Vertical) return rol == Qt::DisplayRole ? QVariant(seccion + 1) : QVariant();
    if (seccion < 0 || seccion >= columnCount()) return {};
    switch (rol) {
    case Qt::DisplayRole: return reglas_.Lineas().disposicion.columnas[size_t(seccion)].titulo;
    case Qt::FontRole: {
        QFont f;
        f.setBold(true);
        return f;
    }
    case Qt::ForegroundRole: return kEncabezado;
    default: return {};
    }
}

Qt::ItemFlags ModeloRejillaSMS::flags(const QModelIndex& i) const
{
    if (!i.isValid()) return Qt::NoItemFlags;
    // Editable throughout: whether a given cell may be edited is asked of the rules in
    // RejillaSMS::edit, just before the editor opens.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool ModeloRejillaSMS::setData(const QModelIndex& i, const QVariant& valor, int rol)
{
    if (!i.isValid() || rol != Qt::EditRole) return false;
    const EfectoRenglon e = Edita(i.row() + 1, i.column(), valor.toString());
    emit Editada(e);
    const bool aceptada = !e.rechazada && !e.cancelaEditor;
    // When the rules named a cell, Editada has already moved the cursor there, and going back to
    // the refused cell would undo that move.
    if (!aceptada && !e.cursor) emit Rechazada({i.row() + 1, i.column()}, valor.toString());
    return aceptada;
}

EfectoRenglon ModeloRejillaSMS::Edita(int fila, int columna, const QString& texto)
{
    const EfectoRenglon v = reglas_.ValidaEdicion(fila, columna, texto);
    // Refused text stops here and does not reach CambioCelda; the accounting connection is not
    // opened for it either.
    if (v.rechazada || v.cancelaEditor) {
        Refresca();
        return v;
    }
    ContextoSesion ctx;
    AbreContable(ctx);
    const EfectoRenglon c = reglas_.CambioCelda(ctx, fila, columna, texto);
    Refresca();
    return Une(v, c);
}

// Unlike Edita this skips ValidaEdicion, and it emits nothing: the caller has to apply the answer,
// as RejillaSMS::Escribe does.
EfectoRenglon ModeloRejillaSMS::Escribe(int fila, int columna, const QString& texto)
{
    ContextoSesion ctx;
    AbreContable(ctx);
    const EfectoRenglon e = reglas_.CambioCelda(ctx, fila, columna, texto);
    Refresca();
    return e;
}

void ModeloRejillaSMS::AbreContable(ContextoSesion& ctx) const
{
    // The rules' look-ups of the accounting database share one connection for the edit.
    if (reglas_.LeeContabilidad()) ctx.AbreContable();
}

void ModeloRejillaSMS::Refresca()
{
    const int filas = rowCount(), columnas = columnCount();
    // A change of shape needs a full reset, which makes the view drop its current cell and any
    // open editor. With the same shape dataChanged is enough and the cursor stays where it was.
    if (filas != filas_ || columnas != columnas_) {
        beginResetModel();
        filas_ = filas;
        columnas_ = columnas;
        endResetModel();
        return;
    }
    // Without rows or columns there is no valid corner index to announce.
    if (filas > 0 && columnas > 0) emit dataChanged(index(0, 0), index(filas - 1, columnas - 1));
}

// --- Editor ---

QWidget* EditorRejillaSMS::createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const
{
    QWidget* w = QStyledItemDelegate::createEditor(padre, o, i);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // RejillaSMS::edit sets longitud just before the editor is created; 0 leaves the line
        // edit's own limit.
        if (longitud > 0) e->setMaxLength(longitud);
        e->setFrame(false);
    }
    return w;
}

bool EditorRejillaSMS::eventFilter(QObject* o, QEvent* e)
{
    // Keys are swallowed as well as the focus loss: a second Enter during a message box would
    // start the rules again on the same text.
    if (enReglas && (e->type() == QEvent::FocusOut || e->type() == QEvent::KeyPress)) return true;
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Tab in a cell moves on as Enter does: over the fixed description and the column the
        // request type skips, never into them.
        if (k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier) {
            emit TeclaEditor(qobject_cast<QWidget*>(o), tecla::kEnter);
            return true;
        }
        const int t = Tecla(k->key());
        // Left, Delete and Escape stay with the editor, to move the caret, erase or cancel. The
        // right arrow leaves the cell wherever the caret is.
        if (t == tecla::kEnter || t == 39 || t == 114) {
            emit TeclaEditor(qobject_cast<QWidget*>(o), t);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(o, e);
}

// --- View ---

RejillaSMS::RejillaSMS(ControladorSolicitud& ctl, QWidget* padre) : QTableView(padre)
{
    modelo_ = new ModeloRejillaSMS(ctl, this);
    Prepara();
}

RejillaSMS::RejillaSMS(ReglasRejilla& reglas, QWidget* padre) : QTableView(padre)
{
    modelo_ = new ModeloRejillaSMS(reglas, this);
    Prepara();
}

// Both constructors call this after setting modelo_, which is handed to the view and connected
// here.
void RejillaSMS::Prepara()
{
    editor_ = new EditorRejillaSMS(this);
    setModel(modelo_);
    setItemDelegate(editor_);
    // A single click or a cursor move opens no editor; typing, a double click or the platform's
    // edit key does.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->setDefaultSectionSize(20);
    connect(editor_, &EditorRejillaSMS::TeclaEditor, this, &RejillaSMS::TeclaEditor);
    // Applied before it is passed on, so the form's handlers find the grid refreshed and the
    // cursor in place.
    connect(modelo_, &ModeloRejillaSMS::Editada, this, [this](const EfectoRenglon& e) {
        Aplica(e);
        emit Efecto(e);
    });
    // Only noted: the signal comes while the committing editor is still open, so the return waits
    // for closeEditor.
    connect(modelo_, &ModeloRejillaSMS::Rechazada, this,
            [this](CeldaRejilla celda, const QString& texto) { vuelta_ = std::pair{celda, texto}; });
}

void RejillaSMS::Escribe(int fila, int columna, const QString& texto)
{
    const EfectoRenglon e = modelo_->Escribe(fila, columna, texto);
    Aplica(e);
    emit Efecto(e);
}

void RejillaSMS::Dispone()
{
    // First, because a changed number of columns must reach the header before the loop sizes its
    // sections.
    modelo_->Refresca();
    const auto& columnas = Lineas().disposicion.columnas;
    // Amounts keep room for their widest usual text.
    const int numero = fontMetrics().horizontalAdvance(QStringLiteral("9,999,999.0000")) + 12;
    for (int c = 0; c < int(columnas.size()); ++c) {
        const RolColumna rol = columnas[size_t(c)].rol;
        const bool importe = rol == RolColumna::Cantidad || rol == RolColumna::Precio || rol == RolColumna::Importe;
        // A width of 1800 twips gives 120 pixels; one of 60 gives 4 and is raised to 10, or to the
        // room for a number in an amount column.
        setColumnWidth(c, std::max(importe ? numero : 10, columnas[size_t(c)].ancho / kTwipsPorPixel));
        setColumnHidden(c, columnas[size_t(c)].oculta);
    }
    ui::SigueAnchosColumnas(this);
}

bool RejillaSMS::Oculta(int columna) const { return isColumnHidden(columna); }

CeldaRejilla RejillaSMS::Cursor() const
{
    const QModelIndex i = currentIndex();
    // With no current cell the answer is row 1, column 0, so callers have a usable cell even in a
    // grid not yet entered.
    return i.isValid() ? CeldaRejilla{i.row() + 1, i.column()} : CeldaRejilla{1, 0};
}

void RejillaSMS::BuscaProducto(QWidget* padre)
{
    // Read before the dialog runs its own event loop, so the choice goes to the row where the
    // search began.
    const CeldaRejilla celda = Cursor();
    ui::Localizar dlg(padre);
    dlg.FldTipoDB = false;
    dlg.FldEnca = QStringLiteral("Catálogo de PRODUCTOS");
    dlg.DabaseName = QStringLiteral("GEN_Producto");
    dlg.FldName = QStringLiteral("PRD_Descripcion");
    dlg.FldCve = QStringLiteral("GEN_Producto.PRD_Codigo");
    dlg.FldCveMaxLen = int(Parametros().EMP_SegmentoProducto.size());
    dlg.FldFind = 1;
    // Starts as a number; below, only a non-blank string counts as a choice, so a value left as it
    // is types nothing.
    dlg.CodigoSalida = 0;
    Lineas().SinValidarSMS = true;
    dlg.exec();
    // Lowered before the code is typed, so the choice is checked like typed text. It goes into
    // column 0 whatever column the cursor was in.
    Lineas().SinValidarSMS = false;
    dlg.FldFind = 0;
    if (dlg.CodigoSalida.typeId() == QMetaType::QString && !dlg.CodigoSalida.toString().trimmed().isEmpty())
        TecleaEnCelda(celda.fila, 0, dlg.CodigoSalida.toString());
    if (isEnabled()) setFocus();
}

void RejillaSMS::PonCursor(CeldaRejilla c, bool haciaDerecha)
{
    ReglasRejilla& r = modelo_->Reglas();
    c.fila = std::max(1, c.fila);
    // A target below the last row grows the grid: for row 31 of 30, filasRejilla becomes 31 and
    // Refresca announces it before the index is built.
    if (c.fila > modelo_->rowCount()) {
        Lineas().filasRejilla = c.fila;
        modelo_->Refresca();
    }
    const int ultima = modelo_->columnCount() - 1;
    // Hidden columns are passed in either direction, the other two kinds only when moving right.
    // With column 1 hidden and column 2 a fixed description, a target of 1 lands on 3 moving right
    // and on 2 otherwise. The search runs rightwards and stops at the last column even if that one
    // would be passed.
    auto pasa = [&](int col) {
        if (Oculta(col)) return true;
        return haciaDerecha && (col == r.ColumnaSaltada() ||
                                (col == Lineas().disposicion.Columna(RolColumna::Descripcion) && r.DescripcionFija(c.fila)));
    };
    while (c.columna < ultima && pasa(c.columna)) ++c.columna;
    // With no columns ultima is -1; the inner max keeps clamp's bounds in order, and the index is
    // then simply invalid.
    setCurrentIndex(modelo_->index(c.fila - 1, std::clamp(c.columna, 0, std::max(0, ultima))));
}

void RejillaSMS::Aplica(const EfectoRenglon& e, bool haciaDerecha)
{
    // Before the cursor, since a reset would clear the cell just set and a row the rules added
    // must exist first.
    modelo_->Refresca();
    if (e.cursor) PonCursor(*e.cursor, haciaDerecha);
    if (e.foco == FocoRenglon::Rejilla && isEnabled()) setFocus();
}

bool RejillaSMS::edit(const QModelIndex& i, EditTrigger t, QEvent* ev)
{
    // Repeats the base class's own test, so the rules are not consulted for a trigger that would
    // open no editor. AllEditTriggers is how this class forces an edit from code.
    const bool pedida = t == QAbstractItemView::AllEditTriggers || (editTriggers() & t);
    if (!i.isValid() || !pedida || state() == QAbstractItemView::EditingState) return QTableView::edit(i, t, ev);
    // A refusal whose editor never closed through closeEditor is not taken back later.
    vuelta_.reset();
    ContextoSesion ctx;
    modelo_->AbreContable(ctx);
    const EfectoRenglon e = modelo_->Reglas().AntesDeEditar(ctx, i.row() + 1, i.column());
    emit Efecto(e);
    if (e.rechazada) {
        Aplica(e);
        return false;
    }
    // Must precede the base call, which creates the editor and reads this limit.
    editor_->longitud = e.longitudEditor;
    return QTableView::edit(i, t, ev);
}

void RejillaSMS::TeclaEditor(QWidget* editor, int tecla)
{
    const CeldaRejilla c = Cursor();
    ReglasRejilla& r = modelo_->Reglas();
    auto* linea = qobject_cast<QLineEdit*>(editor);
    // F3 drops what was typed without validating it.
    if (tecla == 114) {
        // The search types its choice into the cell itself.
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        const EfectoRenglon e = r.TeclaEditor(c.fila, c.columna, tecla);
        emit Efecto(e);
        return;
    }
    const QString texto = linea ? linea->text() : QString();
    // A message box shown by the rules runs an event loop in which the editor can be destroyed;
    // the pointer then turns null and the closings below are skipped.
    QPointer<QWidget> vivo(editor);
    EfectoRenglon v;
    {
        // Raised for this call alone: left up, an editor kept open after a refusal would take no
        // more keys.
        editor_->enReglas = true;
        // Also when the rules end in an exception the application object caught.
        const auto fin = qScopeGuard([this] { editor_->enReglas = false; });
        v = r.ValidaEdicion(c.fila, c.columna, texto);
    }
    if (v.rechazada || v.cancelaEditor) {
        // rechazada alone leaves the editor open with its text; cancelaEditor closes it, and
        // VuelveACelda then opens a new one with that text.
        if (v.cancelaEditor && vivo) closeEditor(vivo, QAbstractItemDelegate::RevertModelCache);
        Aplica(v);
        emit Efecto(v);
        if (!v.cursor) VuelveACelda(c, texto);
        return;
    }
    // Closing this way does not commit, so setData does not run the rules a second time; the text
    // is already held in texto.
    if (vivo) closeEditor(vivo, QAbstractItemDelegate::NoHint);
    ContextoSesion ctx;
    modelo_->AbreContable(ctx);
    const EfectoRenglon cambio = Une(v, r.CambioCelda(ctx, c.fila, c.columna, texto));
    // After a removal c.fila may name another line, so the key's own move is not asked for.
    if (cambio.fallida || cambio.filaEliminada) {
        Aplica(cambio);
        emit Efecto(cambio);
        return;
    }
    // The key's own move wins over the rules' advance.
    EfectoRenglon e = Une(cambio, r.TeclaEditor(c.fila, c.columna, tecla));
    // True because F3 has returned above, and the keys left, Enter and the right arrow, both move
    // right.
    Aplica(e, true);
    // The editor that had the focus is gone, so the grid takes it unless the rules sent it to
    // another control.
    if (e.foco == FocoRenglon::Ninguno || e.foco == FocoRenglon::Rejilla) setFocus();
    emit Efecto(e);
}

void RejillaSMS::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista)
{
    if (!vuelta_) {
        QTableView::closeEditor(editor, pista);
        return;
    }
    // The editor that committed a refused edit closes (Tab, or the focus taken from it): the
    // key's own move to the next cell is not made, the cursor goes back to the cell.
    const auto [celda, texto] = *std::exchange(vuelta_, std::nullopt);
    // vuelta_ is already empty here, because VuelveACelda may open a new editor whose closing must
    // take the ordinary path.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    VuelveACelda(celda, texto);
}

void RejillaSMS::VuelveACelda(CeldaRejilla celda, const QString& texto)
{
    // The message box that said why took the activation, and when it closed the window system
    // handed the focus to whatever control it chose (the folio field, say), where the user's
    // next keys went. The cursor comes back to the cell at once, before any key typed on is
    // read, with the grid's focus and the editor holding the refused text, selected, so that
    // what is typed next replaces it.
    if (!isVisible() || !isEnabled()) return;
    const QModelIndex i = modelo_->index(celda.fila - 1, celda.columna);
    if (!i.isValid()) return;
    if (state() == QAbstractItemView::EditingState) {
        // The editor kept open on the cell (a refused quantity): it takes the focus back.
        if (auto* abierto = qobject_cast<QLineEdit*>(indexWidget(i))) {
            abierto->setFocus(Qt::OtherFocusReason);
            abierto->selectAll();
        }
        return;
    }
    setCurrentIndex(i);
    setFocus(Qt::OtherFocusReason);
    // setFocus runs focusInEvent, which can move the cursor or have the form react, so the editor
    // reopens only if the cursor is still on this cell. An empty text has nothing to restore.
    if (texto.isEmpty() || currentIndex() != i) return;
    // Goes through AntesDeEditar again, so the rules can still keep the cell closed.
    if (!edit(i, QAbstractItemView::AllEditTriggers, nullptr)) return;
    auto* linea = qobject_cast<QLineEdit*>(indexWidget(i));
    if (!linea) return;
    linea->setText(texto);
    linea->selectAll();
}

void RejillaSMS::TecleaEnCelda(int fila, int columna, const QString& texto)
{
    PonCursor({fila, columna});
    const QModelIndex i = modelo_->index(fila - 1, columna);
    if (!edit(i, QAbstractItemView::AllEditTriggers, nullptr)) return;
    auto* linea = qobject_cast<QLineEdit*>(indexWidget(i) ? indexWidget(i) : focusWidget());
    if (!linea) return;
    linea->setText(texto);
    // The same handler as a typed Enter, so the text is validated, written and followed by the
    // move to the next cell.
    TeclaEditor(linea, tecla::kEnter);
}

void RejillaSMS::keyPressEvent(QKeyEvent* ev)
{
    const int t = Tecla(ev->key());
    // While an editor is open its event filter handles these keys instead.
    if (t != 0 && state() != QAbstractItemView::EditingState) {
        const CeldaRejilla c = Cursor();
        const EfectoRenglon e = modelo_->Reglas().TeclaRejilla(c.fila, c.columna, t);
        if (e.consumida) {
            ev->accept();
            // Enter and the right arrow pass over skipped columns; for other keys only hidden ones
            // are passed.
            Aplica(e, t == tecla::kEnter || t == 39);
            emit Efecto(e);
            return;
        }
    }
    QTableView::keyPressEvent(ev);
}

void RejillaSMS::focusInEvent(QFocusEvent* ev)
{
    QTableView::focusInEvent(ev);
    // Closing a menu or coming back to the window is not a new entry, so the header check and the
    // cursor are left alone.
    if (ev->reason() == Qt::PopupFocusReason || ev->reason() == Qt::ActiveWindowFocusReason) return;
    if (state() == QAbstractItemView::EditingState) return;
    const int falta = modelo_->Reglas().FaltaAlEntrar();
    if (falta != 0) {
        emit EncabezadoIncompleto(falta);
        return;
    }
    // A grid without lines counts as a first entry again. From {3, 4} that gives {3, 0}: the row
    // is kept and the column returns to the first, while with lines present a later entry leaves
    // the cursor alone.
    if (Lineas().Filas() == 0) primeraEntrada_ = true;
    if (primeraEntrada_ || !currentIndex().isValid()) {
        primeraEntrada_ = false;
        PonCursor({std::max(1, Cursor().fila), 0});
    }
    // An empty answer: there is nothing to apply, but the form learns that the grid was entered.
    emit Efecto(EfectoRenglon());
}

void RejillaSMS::mousePressEvent(QMouseEvent* ev)
{
    // First, so that currentIndex is already the clicked cell when the rules are asked about it.
    QTableView::mousePressEvent(ev);
    const QModelIndex i = currentIndex();
    if (!i.isValid() || !isEnabled()) return;
    const CeldaRejilla c = modelo_->Reglas().Clic(i.row() + 1, i.column());
    // The rules may answer with another cell; the cursor is moved again only in that case.
    if (c != CeldaRejilla{i.row() + 1, i.column()}) PonCursor(c);
    setFocus();
}

}  // namespace provexa::solicitudes
