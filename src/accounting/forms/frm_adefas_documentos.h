#pragma once
// frmADEFAS_Documentos, "ADEFAS Documentos": the previous year's unpaid orders, instalments and
// official receipts not imported yet, all ticked; Guardar copies the ticked ones into this
// year's prior-year tables, Cancelar opens the withdrawal dialog, Buscar finds a folio or a name,
// Imprimir prints everything imported. frmADEFAS_DocumentosBuscar is its search dialog.

#include <QDialog>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace provexa {

namespace controles {
class sButton;
}  // namespace controles
namespace ui {
class ActivacionVentana;
}  // namespace ui

class ModeloDocumentosADEFAS;

class frmADEFAS_Documentos : public QWidget {
    Q_OBJECT
public:
    explicit frmADEFAS_Documentos(QWidget* padre = nullptr);
    ~frmADEFAS_Documentos() override;

    // Lists the candidates of the configured prior year.
    void CargarDocumentos();
    // Imports the ticked documents (the list is reloaded by the button, not here).
    void GrabarDocs();
    void PoneTotales();
    // The search chosen in the dialog (mnTipoBusqueda, msBusqueda) applied to the grid.
    void Busca();

    ModeloDocumentosADEFAS* Modelo() const { return modelo_; }

    // 0 no search, 1 by folio, 2 by name; written by the search dialog.
    int mnTipoBusqueda = 0;
    QString msBusqueda;

    QTableView* fgDocs = nullptr;
    QLabel* lblTotalOC = nullptr;
    QLabel* lblTotalRO = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblTotalOCSel = nullptr;
    QLabel* lblTotalROSel = nullptr;
    controles::sButton* btnGUARDAR = nullptr;
    controles::sButton* btnCancelar = nullptr;
    controles::sButton* btnBUSCAR = nullptr;
    controles::sButton* btnImprimir = nullptr;
    controles::sButton* btnSeleccionar = nullptr;
    controles::sButton* btnQuitarSeleccion = nullptr;
    controles::sButton* btnCERRAR = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The checks of the opening and of each activation; false when the window closes.
    bool Verifica(bool alAbrir);
    void MueveA(int fila);

    ModeloDocumentosADEFAS* modelo_ = nullptr;
    std::unique_ptr<ui::ActivacionVentana> activacion_;
    bool mostrada_ = false;
    bool cerrando_ = false;
};

class frmADEFAS_DocumentosBuscar : public QDialog {
    Q_OBJECT
public:
    explicit frmADEFAS_DocumentosBuscar(frmADEFAS_Documentos* forma);

    QRadioButton* optFolio = nullptr;
    QRadioButton* optNombre = nullptr;
    QLineEdit* txtBusqueda = nullptr;
    controles::sButton* btnAceptar = nullptr;
    controles::sButton* btnCancelar = nullptr;
};

}  // namespace provexa
