/*
 * Shows the chooser's pictures in a small tool window from which one can be dragged out. The
 * window takes its own list of pictures from the chooser and LlenaListaIconos turns it into items
 * that hold the picture's key. A drag carries just that key, as UTF-8 text in the
 * kFormatoImagenEmpresa format, not the picture itself.
 */
#include "shell/forms/frm_cambia_icono.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QVBoxLayout>

#include "shell/forms/frm_empresas.h"
#include "shell/forms/vista_empresas.h"

namespace provexa {
namespace {

constexpr int kRolClave = Qt::UserRole + 1;

}  // namespace

ListaIconos::ListaIconos(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("ListView1"));
    setViewMode(QListView::IconMode);
    setIconSize(QSize(48, 48));
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

QStringList ListaIconos::mimeTypes() const { return {kFormatoImagenEmpresa}; }

QMimeData* ListaIconos::mimeData(const QList<QListWidgetItem*>& items) const
{
    // Qt starts no drag when the data is null.
    if (items.isEmpty()) return nullptr;
    auto* datos = new QMimeData;
    datos->setData(kFormatoImagenEmpresa, items.first()->data(kRolClave).toString().toUtf8());
    return datos;
}

void LlenaListaIconos(QListWidget* lista, const ListaImagenes& imagenes)
{
    // Positions count from 1 and the first is the default picture, so the loop starts at 2; a list
    // with one picture or none yields no items. Pictures without a key are skipped, as a drag
    // could not name them.
    for (int i = 2; i <= imagenes.Count(); ++i) {
        if (imagenes.Clave(i).isEmpty()) continue;
        auto* item = new QListWidgetItem(QIcon(imagenes.Imagen(i)), QString(), lista);
        item->setData(kRolClave, imagenes.Clave(i));
        item->setToolTip(imagenes.Clave(i));
    }
}

FrmCambiaIcono::FrmCambiaIcono(FrmEmpresas* selector, QWidget* propietario) : QWidget(propietario, Qt::Window | Qt::Tool)
{
    setObjectName(QStringLiteral("FrmCambiaIcono"));
    setWindowTitle(QStringLiteral("Iconos"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(220, 360);
    lista_ = new ListaIconos(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(lista_);
    AyudaFondo(textos::kArrastreIcono);
    // Without a chooser nothing is copied.
    if (selector) CopiaImagenes(selector->ImageList2(), imagenes_);
    LlenaListaIconos(lista_, imagenes_);
}

void FrmCambiaIcono::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void FrmCambiaIcono::closeEvent(QCloseEvent* e)
{
    AyudaFondo(QString());
    QWidget::closeEvent(e);
}

}  // namespace provexa
