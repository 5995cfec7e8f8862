#include "ui/forms/editor_abierto.h"

#include <QAbstractItemView>
#include <QMetaObject>

namespace provexa::ui {

void CierraEditorSinTomar(QAbstractItemView* vista)
{
    if (!vista) return;
    QWidget* editor = vista->indexWidget(vista->currentIndex());
    if (!editor) return;
    // The view's own way to end an edit: the editor stops answering to the delegate before it
    // gives up the focus, so nothing is committed.
    QMetaObject::invokeMethod(vista, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
}

}  // namespace provexa::ui
