/*
 * Presents one two-column model through an icon view and a tree view stacked in the same widget,
 * and passes what the user does to the form through callbacks. Items are known by row number
 * alone, so a row number holds only until a row above it is removed. Dragged pictures are caught
 * by the event filter on the two viewports: a move records the row under the pointer in destino_,
 * and the drop delivers the picture's key for that recorded row.
 */
#include "shell/forms/vista_empresas.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QListView>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTreeView>

namespace provexa {
namespace {

// The picture's index is kept in the first column's item, next to the icon made from it, so the
// two must be changed together.
constexpr int kRolIndiceImagen = Qt::UserRole + 1;

}  // namespace

VistaEmpresas::VistaEmpresas(QWidget* parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("ListView1"));
    modelo_ = new QStandardItemModel(0, 2, this);
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Empresa"), QStringLiteral("Servidor / Base de datos")});

    iconos_ = new QListView(this);
    iconos_->setObjectName(QStringLiteral("ListView1Iconos"));
    iconos_->setModel(modelo_);
    iconos_->setMovement(QListView::Static);
    iconos_->setResizeMode(QListView::Adjust);
    iconos_->setWordWrap(true);

    detalles_ = new QTreeView(this);
    detalles_->setObjectName(QStringLiteral("ListView1Detalles"));
    detalles_->setModel(modelo_);
    // setModel gave the tree a selection model of its own, and setSelectionModel does not delete
    // the one it replaces. Calling setModel again on either view would create a new one and end
    // the shared selection.
    QItemSelectionModel* propia = detalles_->selectionModel();
    detalles_->setSelectionModel(iconos_->selectionModel());
    delete propia;
    detalles_->setRootIsDecorated(false);
    detalles_->setItemsExpandable(false);
    detalles_->setIconSize(QSize(16, 16));
    detalles_->header()->setStretchLastSection(true);
    detalles_->header()->resizeSection(0, 200);

    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(iconos_), static_cast<QAbstractItemView*>(detalles_)}) {
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setAcceptDrops(true);
        v->setDropIndicatorShown(false);
        v->viewport()->setAcceptDrops(true);
        // Qt delivers drag and drop events of a scrolling view to its viewport, so the filter has
        // to sit there and not on the view.
        v->viewport()->installEventFilter(this);
        v->setMouseTracking(true);
        // The callbacks are tested when the click arrives, so the form may assign them after
        // construction or leave them empty.
        connect(v, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
            if (alHacerClic) alHacerClic(i.row());
        });
        connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
            if (alAbrir) alAbrir(i.row());
        });
        addWidget(v);
    }
    MuestraVista(0);
}

// Modes 0 and 1 are two layouts of the same list widget, so each branch sets every property that
// the other one changes. A mode other than 1 or 2 gets the large icons.
void VistaEmpresas::MuestraVista(int modo)
{
    vista_ = modo;
    if (modo == 2) {
        setCurrentWidget(detalles_);
        return;
    }
    if (modo == 1) {
        iconos_->setViewMode(QListView::ListMode);
        iconos_->setFlow(QListView::TopToBottom);
        iconos_->setWrapping(true);
        iconos_->setIconSize(QSize(16, 16));
        // An empty size turns the grid off; without this the 110 x 90 cells of the large icons
        // would stay in the list mode.
        iconos_->setGridSize(QSize());
        iconos_->setSpacing(2);
    } else {
        iconos_->setViewMode(QListView::IconMode);
        iconos_->setFlow(QListView::LeftToRight);
        iconos_->setWrapping(true);
        iconos_->setIconSize(QSize(48, 48));
        iconos_->setGridSize(QSize(110, 90));
        iconos_->setSpacing(4);
    }
    // Items stay where they are (a static movement also turns drops off, so they are turned
    // on again: pictures are dropped on items).
    iconos_->setMovement(QListView::Static);
    iconos_->setDragEnabled(false);
    iconos_->viewport()->setAcceptDrops(true);
    setCurrentWidget(iconos_);
    iconos_->doItemsLayout();
}

QAbstractItemView* VistaEmpresas::VistaActual() const
{
    return vista_ == 2 ? static_cast<QAbstractItemView*>(detalles_) : static_cast<QAbstractItemView*>(iconos_);
}

// Removes the rows and not the whole model content, because clearing the model would also drop the
// column headings.
void VistaEmpresas::Limpia()
{
    modelo_->removeRows(0, modelo_->rowCount());
    destino_ = -1;
}

// Appends without looking for duplicates and scrolls to the new item without selecting it. With
// three items present, the new one gets row 3.
int VistaEmpresas::AgregaElemento(const QString& texto, const QString& detalle, const QPixmap& imagen, int indiceImagen)
{
    auto* item = new QStandardItem(QIcon(imagen), texto);
    item->setToolTip(texto);
    item->setData(indiceImagen, kRolIndiceImagen);
    auto* sub = new QStandardItem(detalle);
    sub->setToolTip(texto);
    modelo_->appendRow({item, sub});
    const int fila = modelo_->rowCount() - 1;
    VistaActual()->scrollTo(modelo_->index(fila, 0));
    return fila;
}

void VistaEmpresas::CambiaImagen(int fila, const QPixmap& imagen, int indiceImagen)
{
    if (QStandardItem* item = modelo_->item(fila, 0)) {
        item->setIcon(QIcon(imagen));
        item->setData(indiceImagen, kRolIndiceImagen);
    }
}

// Gives 0 for a row that does not exist, which cannot be told apart from a stored index of 0.
int VistaEmpresas::IndiceImagen(int fila) const
{
    const QStandardItem* item = modelo_->item(fila, 0);
    return item ? item->data(kRolIndiceImagen).toInt() : 0;
}

// The rows below move up by one: after removing row 2, the former row 3 answers to 2. A row out of
// range removes nothing, but the drop target is still forgotten.
void VistaEmpresas::QuitaElemento(int fila)
{
    if (fila >= 0 && fila < modelo_->rowCount()) modelo_->removeRow(fila);
    destino_ = -1;
}

int VistaEmpresas::Count() const { return modelo_->rowCount(); }

QString VistaEmpresas::Texto(int fila) const
{
    const QStandardItem* item = modelo_->item(fila, 0);
    return item ? item->text() : QString();
}

// The comparison is exact, case included, and the first of several equal texts wins.
int VistaEmpresas::Buscar(const QString& texto) const
{
    for (int i = 0; i < modelo_->rowCount(); ++i)
        if (modelo_->item(i, 0)->text() == texto) return i;
    return -1;
}

int VistaEmpresas::Seleccionado() const
{
    const QModelIndexList s = iconos_->selectionModel()->selectedRows();
    return s.isEmpty() ? -1 : s.first().row();
}

// A row out of range clears the selection. The Rows flag matters: selectedRows, which Seleccionado
// relies on, lists a row only when all its columns are selected.
void VistaEmpresas::Selecciona(int fila)
{
    if (fila < 0 || fila >= modelo_->rowCount()) {
        iconos_->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex i = modelo_->index(fila, 0);
    iconos_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    VistaActual()->scrollTo(i);
}

// Moves the highlight: going from row 2 to row 5 gives row 2 its plain background back, then
// colours row 5. Passing -1 only removes it, since the model has no item at that row.
void VistaEmpresas::ResaltaDestino(int fila)
{
    if (fila == destino_) return;
    const QBrush sinResalte;
    if (QStandardItem* anterior = modelo_->item(destino_, 0)) anterior->setBackground(sinResalte);
    destino_ = fila;
    if (QStandardItem* item = modelo_->item(fila, 0)) item->setBackground(palette().highlight().color().lighter(150));
}

int VistaEmpresas::FilaEn(QAbstractItemView* vista, const QPoint& pos) const
{
    const QModelIndex i = vista->indexAt(pos);
    return i.isValid() ? i.row() : -1;
}

// Returning true ends the event here; returning false lets the view handle it as usual. Positions
// come in viewport coordinates, which is what indexAt expects.
bool VistaEmpresas::eventFilter(QObject* objeto, QEvent* e)
{
    QAbstractItemView* vista = objeto == iconos_->viewport()     ? static_cast<QAbstractItemView*>(iconos_)
                               : objeto == detalles_->viewport() ? static_cast<QAbstractItemView*>(detalles_)
                                                                 : nullptr;
    if (!vista) return QStackedWidget::eventFilter(objeto, e);
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* d = static_cast<QDragMoveEvent*>(e);
        if (!d->mimeData()->hasFormat(kFormatoImagenEmpresa)) return false;
        const int fila = FilaEn(vista, d->position().toPoint());
        // The highlight changes only when the pointer reaches another item.
        if (fila >= 0) ResaltaDestino(fila);
        // Accepted over blank space too, where the last highlighted item remains the target of a
        // drop.
        d->acceptProposedAction();
        return true;
    }
    case QEvent::DragLeave: return true;
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        // destino_ is still negative when the drag never passed over an item; the drop is then
        // left to the view.
        if (!d->mimeData()->hasFormat(kFormatoImagenEmpresa) || destino_ < 0) return false;
        const QString clave = QString::fromUtf8(d->mimeData()->data(kFormatoImagenEmpresa));
        // Copied first because the callback may remove or clear items, and both reset destino_.
        const int fila = destino_;
        d->acceptProposedAction();
        if (alSoltarImagen) alSoltarImagen(fila, clave);
        ResaltaDestino(-1);
        return true;
    }
    default: return false;
    }
}

}  // namespace provexa
