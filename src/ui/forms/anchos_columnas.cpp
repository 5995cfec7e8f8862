#include "ui/forms/anchos_columnas.h"

#include <QHeaderView>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace provexa::ui {

void EnsanchaColumnas(QTableView* v, int maximo)
{
    if (!v || !v->model()) return;
    QHeaderView* h = v->horizontalHeader();
    for (int c = 0; c < v->model()->columnCount(); ++c) {
        if (v->isColumnHidden(c)) continue;
        const int actual = v->columnWidth(c);
        const int titulo = h->isHidden() ? 0 : h->sectionSizeHint(c);
        // Public on the item view, protected on the table view it overrides.
        const int valores = std::min(static_cast<const QAbstractItemView*>(v)->sizeHintForColumn(c), maximo);
        const int ancho = std::max({actual, titulo, valores});
        if (ancho > actual) v->setColumnWidth(c, ancho);
    }
}

void SigueAnchosColumnas(QTableView* v, int maximo)
{
    if (!v || !v->model()) return;
    static const char* const kMarca = "provexaSigueAnchos";
    if (!v->property(kMarca).toBool()) {
        v->setProperty(kMarca, true);
        auto pendiente = std::make_shared<bool>(false);
        // Held as an object and looked at as a view only while it still is one: a view being
        // destroyed resets its model on the way out, when it is no longer a view.
        QPointer<QObject> vista(v);
        auto pide = [vista, pendiente, maximo] {
            QTableView* t = qobject_cast<QTableView*>(vista.data());
            if (*pendiente || !t) return;
            *pendiente = true;
            QTimer::singleShot(0, t, [vista, pendiente, maximo] {
                *pendiente = false;
                if (QTableView* viva = qobject_cast<QTableView*>(vista.data())) EnsanchaColumnas(viva, maximo);
            });
        };
        QAbstractItemModel* m = v->model();
        QObject::connect(m, &QAbstractItemModel::modelReset, v, pide);
        QObject::connect(m, &QAbstractItemModel::rowsInserted, v, pide);
        QObject::connect(m, &QAbstractItemModel::dataChanged, v, pide);
        QObject::connect(m, &QAbstractItemModel::headerDataChanged, v, pide);
    }
    EnsanchaColumnas(v, maximo);
}

}  // namespace provexa::ui
