#pragma once
// The lines grid of the count capture window: a table view over the count document's lines.
// Every edit goes through the lines' checks and the document's cell rules; the view applies
// what they answer (cursor, rows) and gives the keys of the grid their meaning (Enter and the
// arrows move along a line, Delete takes a line out, F3 searches a product).

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include "inventory/physical/documento_conteo.h"

namespace provexa::conteo {

class ModeloRejillaConteo : public QAbstractTableModel {
    Q_OBJECT
public:
    ModeloRejillaConteo(DocumentoConteo& d, QObject* padre = nullptr);

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    // The user's edit: checked, then written through the document's rules.
    bool setData(const QModelIndex& i, const QVariant& valor, int rol = Qt::EditRole) override;

    // The lines changed outside the view.
    void Refresca();

signals:
    // The answer of the checks of an edit (the view moves the cursor as it says).
    void Revisada(const EfectoConteo& e);

private:
    DocumentoConteo& d_;
    int filas_ = 0;
};

class EditorRejillaConteo : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int longitud = 0;
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override;

signals:
    void TeclaEditor(int tecla);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

class RejillaConteo : public QTableView {
    Q_OBJECT
public:
    RejillaConteo(DocumentoConteo& d, QWidget* padre = nullptr);

    ModeloRejillaConteo* Modelo() const { return modelo_; }
    // Cursor on a cell (row from 1), the grid grown when the row is beyond it.
    void PonCursor(CeldaConteo c);
    CeldaConteo Cursor() const;
    // F3 on a code: the product catalogue; the chosen code is written into the row unchecked.
    void BuscaProducto();
    // A code written into a cell as the user's own (a search's choice, tests).
    void TecleaClave(int fila, const QString& codigo);

signals:
    // The grid took the focus with the header incomplete: the field to go back to.
    void EncabezadoIncompleto(FocoConteo foco);
    // Enter below the lines: the toolbar.
    void ABarra();

protected:
    bool edit(const QModelIndex& i, EditTrigger t, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void Aplica(const EfectoConteo& e);
    // Enter (or the right arrow) on the count: the code of the next row.
    void SiguienteRenglon();

    DocumentoConteo& d_;
    ModeloRejillaConteo* modelo_;
    EditorRejillaConteo* editor_;
    bool enter_ = false;            // the editor was closed by Enter
    std::optional<EfectoConteo> revisada_;  // the checks' answer to the last edit
};

}  // namespace provexa::conteo
