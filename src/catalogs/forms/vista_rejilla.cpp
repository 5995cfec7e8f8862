/*
 * Shows a RejillaDatos and passes keys and clicks to it instead of letting QTableView act on them.
 * The data object moves its own cursor, the model reports it through CursorMovido, and SigueCursor
 * makes the view's current cell match. Painting then frames that cell while the view has the
 * focus.
 */
#include "catalogs/forms/vista_rejilla.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "ui/forms/anchos_columnas.h"
#include "ui/twips.h"

namespace provexa::catalogos {
namespace {

// Returns 0 for a key with no grid code. keyPressEvent relies on that to go on and treat the key
// as typed text.
int CodigoTeclaRejilla(int qt)
{
    switch (qt) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return tecla::kEnter;
    case Qt::Key_Tab: return tecla::kTab;
    case Qt::Key_Escape: return tecla::kEsc;
    case Qt::Key_Left: return tecla::kIzquierda;
    case Qt::Key_Right: return tecla::kDerecha;
    case Qt::Key_Up: return tecla::kArriba;
    case Qt::Key_Down: return tecla::kAbajo;
    case Qt::Key_Delete: return tecla::kSuprimir;
    case Qt::Key_Backspace: return tecla::kRetroceso;
    case Qt::Key_F2: return tecla::kF2;
    default: return 0;
    }
}

}  // namespace

VistaRejilla::VistaRejilla(RejillaDatos& datos, QWidget* padre)
    : QTableView(padre), datos_(datos), modelo_(new ModeloRejilla(datos, this))
{
    setModel(modelo_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Every row is as high as the others: the view never measures a row's contents.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view selects nothing: the cursor in the data object is the one position that counts.
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    connect(modelo_, &ModeloRejilla::CursorMovido, this, &VistaRejilla::SigueCursor);
    SigueCursor();
}

VistaRejilla::~VistaRejilla()
{
    // The model is a child object, destroyed after this destructor's body, so its signals could
    // still arrive while the view is coming apart.
    disconnect(modelo_, nullptr, this, nullptr);
}

void VistaRejilla::AplicaColumnas()
{
    bool conTitulos = false;
    for (int c = 0; c < datos_.Columnas(); ++c) {
        const EncabezadoColumna e = datos_.Encabezado(c);
        // One column with a title is enough to show the heading row.
        conTitulos = conTitulos || !e.titulo.isEmpty();
        if (e.anchoTwips > 0) setColumnWidth(c, ui::Pixeles(e.anchoTwips));
        setColumnHidden(c, datos_.Columna(c).tipo == TipoColumna::Oculta);
    }
    horizontalHeader()->setVisible(conTitulos);
    ui::SigueAnchosColumnas(this);
}

void VistaRejilla::SigueCursor()
{
    // The cursor can stand outside what the model holds at this moment; the view then keeps its
    // current cell.
    if (datos_.Fila() >= modelo_->rowCount() || datos_.Col() >= modelo_->columnCount()) return;
    const QModelIndex i = modelo_->index(datos_.Fila(), datos_.Col());
    // The view's own handling of a new current cell brings it into sight, as a move in the grid does.
    if (currentIndex() != i) selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
}

bool VistaRejilla::MuestraLista()
{
    const int c = datos_.Col();
    // The column range is tested first, because the later tests use c as an index. Protected and
    // locked columns offer no list.
    if (c < 0 || c >= datos_.Columnas() || datos_.Columna(c).lista.isEmpty() || datos_.Protegida(c) ||
        datos_.Bloqueada(c))
        return false;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ListaColumna"));
    for (const QString& valor : datos_.Columna(c).lista) menu.addAction(valor);
    const QRect celda = visualRect(modelo_->index(datos_.Fila(), c));
    const QAction* elegida = menu.exec(viewport()->mapToGlobal(celda.bottomLeft()));
    if (elegida) datos_.EscribeEnCelda(elegida->text());
    // True even when the menu was closed without a choice: the list was offered, so the key or
    // double-click is used up.
    return true;
}

void VistaRejilla::keyPressEvent(QKeyEvent* e)
{
    // F4 or Alt+Down opens the drop-down list of a column that has one.
    if ((e->key() == Qt::Key_F4 || (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier))) &&
        MuestraLista()) {
        e->accept();
        return;
    }
    // F4 or Alt+Down on a column without a list arrives here too: Alt+Down then counts as a plain
    // Down, while F4 has no code and no text and goes to QTableView.
    const int codigo = CodigoTeclaRejilla(e->key());
    if (codigo != 0) {
        datos_.Tecla(codigo);
    } else if (e->key() == Qt::Key_Space) {
        datos_.Teclea(QLatin1Char(' '));
    } else if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
        // One event can carry several characters, so each is handed over in turn; only the first
        // is tested for being printable.
        for (QChar c : e->text()) datos_.Teclea(c);
    } else {
        QTableView::keyPressEvent(e);
        return;
    }
    e->accept();
    // Scrolls even if the cursor did not move, since SigueCursor does nothing when the current
    // cell is already right.
    if (datos_.Fila() < modelo_->rowCount()) scrollTo(modelo_->index(datos_.Fila(), datos_.Col()));
}

void VistaRejilla::mousePressEvent(QMouseEvent* e)
{
    // The focus is taken before the click is passed on, and a click outside the cells does no more
    // than this.
    setFocus(Qt::MouseFocusReason);
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid()) datos_.Clic(i.row(), i.column());
    e->accept();
}

void VistaRejilla::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    // The order matters: the form's handler goes first, then the drop-down list, and F2 is sent
    // only if neither took the double-click. An unset alDobleClic is skipped without being called.
    if (i.isValid() && i.row() == datos_.Fila() && i.column() == datos_.Col() && !(alDobleClic && alDobleClic()) &&
        !MuestraLista())
        datos_.Tecla(tecla::kF2);
    e->accept();
}

QColor VistaRejilla::ColorCursor() { return QColor(0, 0, 160); }

void VistaRejilla::paintEvent(QPaintEvent* e)
{
    QTableView::paintEvent(e);
    // The style marks the current cell only after keyboard navigation between controls, and
    // the cursor row may be as white as the rest: the grid draws its own cursor, and only while
    // the keys come here.
    if (!hasFocus()) return;
    const QModelIndex actual = currentIndex();
    if (!actual.isValid()) return;
    const QRect celda = visualRect(actual);
    if (celda.isEmpty() || !e->rect().intersects(celda)) return;
    QPainter p(viewport());
    p.setPen(QPen(ColorCursor(), 2));
    p.setBrush(Qt::NoBrush);
    // A pen 2 wide paints one pixel on each side of its line, so the inset of 1 keeps the frame
    // inside the cell: 100 by 20 is drawn as 98 by 18.
    p.drawRect(celda.adjusted(1, 1, -1, -1));
}

void VistaRejilla::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    // The cursor frame depends on the focus, so the cells are repainted here and again when the
    // focus is lost.
    viewport()->update();
    emit GanoFoco();
}

void VistaRejilla::focusOutEvent(QFocusEvent* e)
{
    QTableView::focusOutEvent(e);
    viewport()->update();
    emit PerdioFoco();
}

}  // namespace provexa::catalogos
