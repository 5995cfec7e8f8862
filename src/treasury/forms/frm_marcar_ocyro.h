#pragma once
// The four day-list screens of paid and exercised marks and of their withdrawals
// (frmMarcarPagoOCyRO, frmMarcarEjercidoOCyRO, frmMarcarPagoOCyROCancela,
// frmMarcarEjercidoOCyROCancela): one window, configured by its screen. "Fecha" loads the day
// when it is left; the grid takes a type and a number per row, each number checked and looked
// up; "Procesar" saves the day whole, "Imprimir" prints the grid as it stands.

#include <QStyledItemDelegate>
#include <QWidget>
#include <vector>

#include "treasury/marcas/marcas_del_dia.h"

class QTableWidget;

namespace provexa {
namespace controles {
class NewSkin;
class sButton;
class sText;
}  // namespace controles

namespace marcas {

class frmMarcarOCyRO;

// The cell editors: the type's list on column 0, at most 10 characters on column 1; a typed
// cell is checked before it is taken.
class EditorMarcasDia : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit EditorMarcasDia(frmMarcarOCyRO* forma);
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;

private:
    frmMarcarOCyRO* forma_;
};

class frmMarcarOCyRO : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRenglonesMinimos = 21;  // data rows below the heading

    explicit frmMarcarOCyRO(PantallaMarcas pantalla, QWidget* padre = nullptr);
    ~frmMarcarOCyRO() override;

    const MarcasDelDia& Reglas() const { return reglas_; }
    bool Cambiado() const { return cambiado_; }
    int RenglonesCargados() const { return cargados_; }

    // Handlers.
    void SaleFecha();
    void Procesar();
    void Imprimir();
    // Empties every row (the number of rows stays) and clears the changed flag.
    void LimpiaGrid();
    // The checks of a typed cell (false: refused, told); a taken number fills its row.
    bool AceptaTipo(int fila, const QString& texto);
    bool AceptaNumero(int fila, const QString& texto);
    // Delete on column 0: asks, then removes the row.
    void EliminaRenglon(int fila);
    // The grid's rows as the rules read them.
    std::vector<RenglonMarca> Rejilla() const;

    controles::NewSkin* Encabezado1 = nullptr;
    controles::sText* txtFecha = nullptr;
    QTableWidget* fg = nullptr;
    controles::sButton* btnPROCESAR = nullptr;
    controles::sButton* btnCERRAR = nullptr;
    controles::sButton* btnIMPRIMIR = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void PonRenglon(int fila, const RenglonMarca& r);
    void AseguraRenglones(int filas);
    QString Celda(int fila, int columna) const;
    void PonCelda(int fila, int columna, const QString& texto);

    MarcasDelDia reglas_;
    bool cambiado_ = false;
    bool cargando_ = false;
    int cargados_ = 0;
};

void RegistraFormasMarcasDelDia();

}  // namespace marcas
}  // namespace provexa
