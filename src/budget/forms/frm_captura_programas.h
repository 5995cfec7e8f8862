#pragma once
// frmCapturaProgramas: the catalogue of programmes, sub-programmes and works, one level at a
// time in an editable grid. A row is saved as soon as its last needed cell is edited; rows are
// deleted from the record toolbar or by emptying their key; "Siguiente" and a double click go
// one level down, "Anterior" one level up.

#include <QTableWidget>
#include <QWidget>

#include "budget/programas.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace provexa {

namespace ui {
class BtnBarra;
}

// The level grid: tells its window when an edit starts and lets it veto typed keys.
class RejillaProgramas : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    bool Editando() const { return state() == EditingState; }

signals:
    void EdicionIniciada(int fila);

protected:
    bool edit(const QModelIndex& indice, EditTrigger disparo, QEvent* evento) override;
};

class frmCapturaProgramas : public QWidget {
    Q_OBJECT
public:
    explicit frmCapturaProgramas(QWidget* padre = nullptr);
    ~frmCapturaProgramas() override;

    CapturaProgramas& Captura() { return captura_; }

    // Loads the level shown into the grid (CargaListaProgramas).
    void CargaListaProgramas();
    // The toolbar's delete (BAJA) on the current row.
    void BorraActual();
    // Level buttons and double click.
    void NivelSiguiente();
    void NivelAnterior();

    QLabel* Encabezado = nullptr;
    ui::BtnBarra* BtnBarra1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    RejillaProgramas* Grid = nullptr;
    QPushButton* btnNivelSiguiente = nullptr;
    QPushButton* btnNivelAnterior = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Writes the model into the grid (rows, columns, widths, headings, banner and frame).
    void Pinta();
    void AlEditarCelda(QTableWidgetItem* item);
    void AlCambiarCelda(int fila, int columna, int filaAnterior, int columnaAnterior);
    void IrA(int renglon, int columna);
    bool PuedeTeclear() const;

    CapturaProgramas captura_;
    bool pintando_ = false;
    bool cargada_ = false;
};

}  // namespace provexa
