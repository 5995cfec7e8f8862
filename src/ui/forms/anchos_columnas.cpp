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
        QPointer<QTableView> vista(v);
        auto pide = [vista, pendiente, maximo] {
            if (*pendiente || !vista) return;
            *pendiente = true;
            QTimer::singleShot(0, vista, [vista, pendiente, maximo] {
                *pendiente = false;
                EnsanchaColumnas(vista, maximo);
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
