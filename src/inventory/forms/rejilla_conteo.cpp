/*
 * Lets the user capture a physical count in a table whose cells live in the count document, not in
 * the model. A key press or double click reaches edit(), which asks the lines for leave and for a
 * length; the delegate opens the editor, and setData checks the text, writes it and emits
 * Revisada. The view keeps that answer in revisada_ until closeEditor uses it, together with
 * enter_, to choose the next cell. Rows count from 1 in the document and in CeldaConteo, and from
 * 0 in Qt's indexes.
 */
#include "inventory/forms/rejilla_conteo.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/parametros.h"
#include "ui/forms/localizar.h"

namespace provexa::conteo {

namespace {

const QColor kAzulOscuro(0, 0, 192);
const QColor kCabezaConteo(0x00, 0x00, 0x80);
// The widths in kColumnas are divided by this: 1005 twips give 67 pixels and 6675 give 445.
constexpr int kTwipsPorPixelConteo = 15;

struct ColumnaRejilla {
    const char* titulo;
    int ancho;  // twips
};
const ColumnaRejilla kColumnas[kColumnasConteo] = {
    {"Clave", 1005}, {"Descripción", 6675}, {"Exis.Teórica", 1005}, {"Exis.Física", 1155}, {"Costo", 960}};

}  // namespace

// --- Model ---

ModeloRejillaConteo::ModeloRejillaConteo(DocumentoConteo& d, QObject* padre) : QAbstractTableModel(padre), d_(d)
{
    filas_ = rowCount();
}

int ModeloRejillaConteo::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : d_.lineas.Filas(); }

int ModeloRejillaConteo::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : kColumnasConteo; }

QVariant ModeloRejillaConteo::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid()) return {};
    const int fila = i.row() + 1, columna = i.column();
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole: return d_.lineas.Texto(fila, columna);
    case Qt::ForegroundRole: return d_.lineas.Resaltada(fila, columna) ? QVariant(kAzulOscuro) : QVariant();
    case Qt::TextAlignmentRole:
        return columna >= kColTeorica ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    default: return {};
    }
}

QVariant ModeloRejillaConteo::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o == Qt::Vertical) return rol == Qt::DisplayRole ? QVariant(seccion + 1) : QVariant();
    if (seccion < 0 || seccion >= kColumnasConteo) return {};
    if (rol == Qt::DisplayRole) return QString::fromUtf8(kColumnas[seccion].titulo);
    if (rol == Qt::ForegroundRole) return kCabezaConteo;
    return {};
}

Qt::ItemFlags ModeloRejillaConteo::flags(const QModelIndex& i) const
{
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (d_.estado.RejillaEditable() && i.column() != kColDescripcion && i.column() != kColTeorica)
        f |= Qt::ItemIsEditable;
    return f;
}

// Only the code and the count have a check here; the other columns go on with an untouched answer.
// The answer is emitted for refused edits too, because the view needs it to place the cursor.
bool ModeloRejillaConteo::setData(const QModelIndex& i, const QVariant& valor, int rol)
{
    if (!i.isValid() || rol != Qt::EditRole) return false;
    const int fila = i.row() + 1, columna = i.column();
    const QString texto = valor.toString();
    EfectoConteo e;
    if (columna == kColClave) e = d_.lineas.ValidaClave(d_.Conexion(), fila, texto, d_.mascaras);
    else if (columna == kColFisica) e = d_.lineas.ValidaFisica(texto);
    if (!e.rechazada) {
        // The check may hand back its own form of the text, which then replaces what was typed. A
        // cell whose text stays the same is not written again.
        const QString escrito = e.texto.value_or(texto);
        if (escrito != d_.lineas.Texto(fila, columna)) d_.CambiaCelda(fila, columna, escrito);
    }
    Refresca();
    emit Revisada(e);
    return !e.rechazada;
}

// A different row count needs a model reset, which also clears the view's current cell. With the
// same count, dataChanged over the whole table is enough and leaves the cursor alone.
void ModeloRejillaConteo::Refresca()
{
    const int filas = rowCount();
    if (filas != filas_) {
        beginResetModel();
        filas_ = filas;
        endResetModel();
        return;
    }
    if (filas > 0) emit dataChanged(index(0, 0), index(filas - 1, kColumnasConteo - 1));
}

// --- Editor ---

QWidget* EditorRejillaConteo::createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const
{
    QWidget* w = QStyledItemDelegate::createEditor(padre, o, i);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (longitud > 0) e->setMaxLength(longitud);
        e->setFrame(false);
    }
    return w;
}

bool EditorRejillaConteo::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // The signal goes out before the base class handles Enter, so the view has set enter_ by
        // the time the editor closes. F3 stops here, since the view closes the editor itself.
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_F3) emit TeclaEditor(k);
        if (k == Qt::Key_F3) return true;
    }
    return QStyledItemDelegate::eventFilter(o, e);
}

// --- View ---

RejillaConteo::RejillaConteo(DocumentoConteo& d, QWidget* padre) : QTableView(padre), d_(d)
{
    setObjectName(QStringLiteral("FG"));
    modelo_ = new ModeloRejillaConteo(d, this);
    editor_ = new EditorRejillaConteo(this);
    setModel(modelo_);
    setItemDelegate(editor_);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(20);
    // Each column at least as wide as its heading.
    for (int c = 0; c < kColumnasConteo; ++c)
        setColumnWidth(c, std::max(kColumnas[c].ancho / kTwipsPorPixelConteo,
                                   fontMetrics().horizontalAdvance(QString::fromUtf8(kColumnas[c].titulo)) + 16));
    connect(modelo_, &ModeloRejillaConteo::Revisada, this, [this](const EfectoConteo& e) { revisada_ = e; });
    connect(editor_, &EditorRejillaConteo::TeclaEditor, this, [this](int tecla) {
        if (tecla == Qt::Key_F3) {
            // F3 works only on a code. The editor is closed without a commit, so the half-typed
            // code is dropped unchecked before the catalogue opens.
            if (Cursor().columna != kColClave) return;
            if (QWidget* w = indexWidget(currentIndex()) ? indexWidget(currentIndex()) : focusWidget())
                closeEditor(w, QAbstractItemDelegate::RevertModelCache);
            BuscaProducto();
            return;
        }
        enter_ = true;
    });
}

CeldaConteo RejillaConteo::Cursor() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? CeldaConteo{i.row() + 1, i.column()} : CeldaConteo{1, 0};
}

void RejillaConteo::PonCursor(CeldaConteo c)
{
    // Row 0 or below becomes row 1. For a row past the end, such as 8 in a grid of 5, the lines
    // are grown and the view told first, because the model has no valid index for it until then.
    c.fila = std::max(1, c.fila);
    if (c.fila > modelo_->rowCount()) {
        d_.lineas.AseguraFilas(c.fila);
        modelo_->Refresca();
    }
    setCurrentIndex(modelo_->index(c.fila - 1, std::clamp(c.columna, 0, kColumnasConteo - 1)));
}

void RejillaConteo::Aplica(const EfectoConteo& e)
{
    if (e.cursor) PonCursor(*e.cursor);
    else if (e.abajo) PonCursor({Cursor().fila + 1, Cursor().columna});
}

void RejillaConteo::SiguienteRenglon() { PonCursor({Cursor().fila + 1, kColClave}); }

void RejillaConteo::TecleaClave(int fila, const QString& codigo)
{
    PonCursor({fila, kColClave});
    // Clearing first makes sure that the answer read below comes from this setData, whose signal
    // arrives before the call returns.
    revisada_.reset();
    modelo_->setData(modelo_->index(fila - 1, kColClave), codigo);
    if (revisada_ && revisada_->rechazada) Aplica(*revisada_);
    else PonCursor({fila, kColFisica});
}

void RejillaConteo::BuscaProducto()
{
    const int fila = Cursor().fila;
    ui::LocalizarProd dlg(this);
    dlg.FldTxtBUS.clear();
    dlg.CodigoSalida = 0;
    dlg.exec();
    dlg.FldFind = 0;
    const QString codigo = dlg.CodigoSalida.toString().trimmed();
    // The choice is checked as a typed code: a product already counted is refused.
    if (!codigo.isEmpty() && codigo != QLatin1String("0")) TecleaClave(fila, codigo);
    if (isEnabled()) setFocus();
}

bool RejillaConteo::edit(const QModelIndex& i, EditTrigger t, QEvent* ev)
{
    // Qt also calls this for events that are no request to edit under the current triggers; those
    // go to the base class without running the checks. AllEditTriggers is what a direct
    // edit(index) call passes.
    const bool pedida = t == QAbstractItemView::AllEditTriggers || (editTriggers() & t);
    if (!i.isValid() || !pedida || state() == QAbstractItemView::EditingState) return QTableView::edit(i, t, ev);
    if (!(modelo_->flags(i) & Qt::ItemIsEditable)) return false;
    const EfectoConteo e =
        d_.lineas.AntesDeEditar(i.row() + 1, i.column(), int(Parametros().EMP_SegmentoProducto.size()));
    if (e.rechazada) {
        Aplica(e);
        return false;
    }
    editor_->longitud = e.longitudEditor;
    // Leftovers of an earlier edit would otherwise steer the cursor when this editor closes.
    enter_ = false;
    revisada_.reset();
    return QTableView::edit(i, t, ev);
}

void RejillaConteo::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const CeldaConteo c = Cursor();
    const bool enter = enter_;
    enter_ = false;
    // The move after Enter is decided below, so Qt gets NoHint; other ways of closing keep their
    // hint, such as Tab's step to the next cell.
    QTableView::closeEditor(editor, enter ? QAbstractItemDelegate::NoHint : hint);
    const std::optional<EfectoConteo> e = revisada_;
    revisada_.reset();
    // A refusal, or a cell named by the check, comes before the move of Enter. Otherwise Enter on
    // the code of row 3 goes to its count, and on that count to the code of row 4.
    if (e && (e->rechazada || e->cursor)) {
        Aplica(*e);
        return;
    }
    if (!enter) {
        if (e) Aplica(*e);
        return;
    }
    if (c.columna == kColFisica) SiguienteRenglon();
    else PonCursor({c.fila, c.columna == kColClave ? kColFisica : c.columna + 1});
}

void RejillaConteo::keyPressEvent(QKeyEvent* ev)
{
    if (state() == QAbstractItemView::EditingState) return QTableView::keyPressEvent(ev);
    const CeldaConteo c = Cursor();
    switch (ev->key()) {
    case Qt::Key_F3:
        if (c.columna == kColClave && d_.estado.RejillaEditable()) BuscaProducto();
        return;
    case Qt::Key_Delete:
        if (c.columna == kColClave && d_.estado.RejillaEditable() && d_.EliminaRenglon(c.fila)) modelo_->Refresca();
        setFocus();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With Total() at 4, Enter on the code of row 5 asks for the toolbar. With no lines yet it
        // moves on to the count instead.
        if (c.columna == kColClave && c.fila > d_.lineas.Total() && d_.lineas.Total() > 0) {
            emit ABarra();
            return;
        }
        if (c.columna == kColFisica) {
            // A row with a code and a blank count is taken as a count of zero, written through
            // setData so that it passes the same check as a typed one.
            if (d_.estado.RejillaEditable() && !d_.lineas.Texto(c.fila, kColClave).trimmed().isEmpty() &&
                d_.lineas.Texto(c.fila, kColFisica).trimmed().isEmpty())
                modelo_->setData(currentIndex(), QStringLiteral("0"));
            SiguienteRenglon();
            return;
        }
        PonCursor({c.fila, c.columna == kColClave ? kColFisica : std::min(c.columna + 1, kColumnasConteo - 1)});
        return;
    case Qt::Key_Right:
        if (c.columna == kColFisica) SiguienteRenglon();
        else PonCursor({c.fila, std::min(c.columna + (c.columna <= kColDescripcion ? 2 : 1), kColumnasConteo - 1)});
        return;
    case Qt::Key_Escape:
        if (c.columna > kColClave) PonCursor({c.fila, c.columna - 1});
        else if (c.fila > 1) PonCursor({c.fila - 1, kColFisica});
        return;
    case Qt::Key_Left:
        if (c.columna == kColClave) {
            if (c.fila > 1) PonCursor({c.fila - 1, kColFisica});
        } else {
            PonCursor({c.fila, std::max(0, c.columna - (c.columna == kColTeorica || c.columna == kColFisica ? 2 : 1))});
        }
        return;
    default: break;
    }
    QTableView::keyPressEvent(ev);
}

void RejillaConteo::focusInEvent(QFocusEvent* ev)
{
    QTableView::focusInEvent(ev);
    // Coming back from a menu or from another window is not a new entry into the grid, so the
    // header is not checked again.
    if (ev->reason() == Qt::PopupFocusReason || ev->reason() == Qt::ActiveWindowFocusReason) return;
    if (state() == QAbstractItemView::EditingState) return;
    if (const std::optional<FocoConteo> falta = d_.ValidaEncabezado()) {
        emit EncabezadoIncompleto(*falta);
        return;
    }
    if (!currentIndex().isValid()) PonCursor({1, kColClave});
}

void RejillaConteo::mousePressEvent(QMouseEvent* ev)
{
    QTableView::mousePressEvent(ev);
    const QModelIndex i = currentIndex();
    // These two columns cannot be edited, so a click on them lands on the code of the same row.
    if (i.isValid() && (i.column() == kColDescripcion || i.column() == kColTeorica)) PonCursor({i.row() + 1, kColClave});
}

}  // namespace provexa::conteo
