/*
 * Moves the current cell of a table one step and tells when a cell's text has reached the size its
 * column allows. The kind of a column lives in its heading item, so it must be set there before
 * the length check can use it.
 */
#include "core/forms/grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>

#include "core/teclas.h"

namespace provexa {
namespace {

constexpr int kRolTipoColumna = Qt::UserRole + 40;

}  // namespace

void MueveCeldaGrid(QTableWidget* grid, int direccion, int limite)
{
    if (!grid || grid->rowCount() == 0 || grid->columnCount() == 0) return;
    // With no current cell Qt gives -1, taken as 0 here: a first step right lands on row 0, column
    // 1.
    int fila = qMax(grid->currentRow(), 0);
    int columna = qMax(grid->currentColumn(), 0);
    switch (direccion) {
    case kDerecha:
        if (columna < (limite == -1 ? grid->columnCount() - 1 : limite)) ++columna;
        break;
    case kIzquierda:
        if (columna > 0) --columna;
        break;
    case kAbajo:
        if (fila < (limite == -1 ? grid->rowCount() - 1 : limite)) ++fila;
        break;
    case kArriba:
        if (fila > 0) --fila;
        break;
    default: return;
    }
    // A limit beyond the table can step outside it: with 5 columns and limit 10, column 4 becomes
    // 5 and the move is dropped.
    if (fila >= grid->rowCount() || columna >= grid->columnCount()) return;
    grid->setCurrentCell(fila, columna);
}

void EstableceTipoColumnaGrid(QTableWidget* grid, int columna, int tipo)
{
    if (!grid || columna < 0 || columna >= grid->columnCount()) return;
    QTableWidgetItem* encabezado = grid->horizontalHeaderItem(columna);
    if (!encabezado) {
        encabezado = new QTableWidgetItem(QString::number(columna + 1));
        grid->setHorizontalHeaderItem(columna, encabezado);
    }
    encabezado->setData(kRolTipoColumna, tipo);
}

int TipoColumnaGrid(const QTableWidget* grid, int columna)
{
    if (!grid) return 0;
    const QTableWidgetItem* encabezado = grid->horizontalHeaderItem(columna);
    // A heading without a stored kind also gives 0.
    return encabezado ? encabezado->data(kRolTipoColumna).toInt() : 0;
}

bool CeldaExcedeLongitud(QTableWidget* grid, int columna)
{
    if (!grid) return false;
    QString texto;
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // When the focus is elsewhere, a visible line edit inside the grid is taken as the open
    // editor; without one, the current row's cell is read.
    if (!editor || !grid->isAncestorOf(editor)) {
        editor = nullptr;
        for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
    }
    if (editor) {
        texto = editor->text();
    } else if (const QTableWidgetItem* celda = grid->item(grid->currentRow(), columna)) {
        texto = celda->text();
    }
    return ExcedeLongitudTipo(TipoColumnaGrid(grid, columna), texto);
}

}  // namespace provexa
