#pragma once
// The lines grid of the request forms (and of any document kept in their lines model): a table
// view over the lines. Every edit the user makes, and every cell the form writes outside a fill,
// goes through the lines rules; the
// view applies what they answer (cursor, focus, rows taken out or appended) and tells the form
// about the rest (toolbar, status line, the name under the grid, the searches).

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <memory>
#include <optional>
#include <utility>

#include "requests/reglas_renglones.h"

namespace provexa::solicitudes {

class ControladorSolicitud;

class ModeloRejillaSMS : public QAbstractTableModel {
    Q_OBJECT
public:
    // The request's lines under the request's rules.
    ModeloRejillaSMS(ControladorSolicitud& ctl, QObject* padre = nullptr);
    // Lines under rules of their own (kept by the caller, alive as long as the model).
    ModeloRejillaSMS(ReglasRejilla& reglas, QObject* padre = nullptr);
    ~ModeloRejillaSMS() override;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    // An edit of the view: validated, written and run through the rules (see Edita).
    bool setData(const QModelIndex& i, const QVariant& valor, int rol = Qt::EditRole) override;

    // The user's edit of a cell: validation, then the cell-changed rules. The answer carries the
    // effects; `rechazada` keeps the editor open, `cancelaEditor` drops its text.
    EfectoRenglon Edita(int fila, int columna, const QString& texto);
    // A cell written by the form: the rules run unless the form is filling the grid.
    EfectoRenglon Escribe(int fila, int columna, const QString& texto);

    ReglasRejilla& Reglas() { return reglas_; }
    // A handler's context: its accounting connection opened when the rules read that database.
    void AbreContable(ContextoSesion& ctx) const;
    ModeloLineasSMS& Lineas() { return reglas_.Lineas(); }
    // The lines changed outside the view: shown again.
    void Refresca();

signals:
    // An edit committed by the view's own editor handling (leaving the cell) and its effects.
    void Editada(const EfectoRenglon& e);
    // That edit refused, with the text refused, when the rules sent the cursor nowhere else.
    void Rechazada(CeldaRejilla celda, const QString& texto);

private:
    std::unique_ptr<ReglasRenglonesSMS> propias_;
    ReglasRejilla& reglas_;
    int filas_ = 0;
    int columnas_ = 0;
};

// The editor of a cell: its length limit comes from the rules before each edit, and Enter (Tab
// alike), the right arrow and F3 typed in it are the grid's own keys.
class EditorRejillaSMS : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int longitud = 0;
    // Set while the rules judge the editor's text: a message box they show takes the focus, and
    // the editor's loss of it must neither commit nor close the editor behind their back.
    bool enReglas = false;
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override;

signals:
    void TeclaEditor(QWidget* editor, int tecla);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

class RejillaSMS : public QTableView {
    Q_OBJECT
public:
    RejillaSMS(ControladorSolicitud& ctl, QWidget* padre = nullptr);
    RejillaSMS(ReglasRejilla& reglas, QWidget* padre = nullptr);

    ModeloRejillaSMS* Modelo() const { return modelo_; }
    // The grid's columns: hidden ones as laid out, widths in pixels.
    void Dispone();
    // Puts the cursor on a cell (row from 1); a move to the right passes over hidden columns, the
    // fixed description and the column the request type skips.
    void PonCursor(CeldaRejilla c, bool haciaDerecha = false);
    // A code chosen in a search (or a key level), typed into the cell followed by Enter.
    void TecleaEnCelda(int fila, int columna, const QString& texto);
    // A cell written by the form (a generated request's codes and quantities): the rules run
    // unless the form is filling the grid.
    void Escribe(int fila, int columna, const QString& texto);
    // The row and column (from 1 / 0) of the cursor.
    CeldaRejilla Cursor() const;
    // The product catalogue over `padre` (F3 on a code): the code chosen is typed into the cursor's row as the
    // user's own; the lines are not checked while the search is open.
    void BuscaProducto(QWidget* padre);

signals:
    void Efecto(const EfectoRenglon& e);
    // The grid refused the focus: the header field still missing, in the rules' own code.
    void EncabezadoIncompleto(int falta);

protected:
    bool edit(const QModelIndex& i, EditTrigger t, QEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void Aplica(const EfectoRenglon& e, bool haciaDerecha = false);
    void TeclaEditor(QWidget* editor, int tecla);
    void VuelveACelda(CeldaRejilla celda, const QString& texto);
    bool Oculta(int columna) const;
    void Prepara();
    ModeloLineasSMS& Lineas() const { return modelo_->Lineas(); }

    ModeloRejillaSMS* modelo_;
    EditorRejillaSMS* editor_;
    bool primeraEntrada_ = true;
    // An edit the editor committed and the rules refused: the cell to go back to once the
    // editor that committed it closes.
    std::optional<std::pair<CeldaRejilla, QString>> vuelta_;
};

}  // namespace provexa::solicitudes
