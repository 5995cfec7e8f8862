#pragma once
// frmADEFAS_DocumentosCancelar, "Cancelar ADEFAS": every document imported from previous years,
// all ticked; its cancel button withdraws the ticked ones (each with all its rows) and closes.

#include <QDialog>

class QGridLayout;
class QLabel;
class QTableView;

namespace provexa {

namespace controles {
class sButton;
}  // namespace controles

class ModeloDocumentosADEFAS;

// The document grid of the prior-year windows: only the check box edits; the current row is
// painted by the model.
QTableView* CreaRejillaDocumentosADEFAS(QWidget* padre, ModeloDocumentosADEFAS* modelo);
// Their five totals in two rows: the listed orders, the listed receipts and the selected total,
// then the selected orders and the selected receipts; and the model's figures shown in them.
QGridLayout* CreaTotalesDocumentosADEFAS(QWidget* padre, QLabel*& oc, QLabel*& ro, QLabel*& total, QLabel*& ocSel,
                                         QLabel*& roSel);
void MuestraTotalesDocumentosADEFAS(const ModeloDocumentosADEFAS& m, QLabel* oc, QLabel* ro, QLabel* total,
                                    QLabel* ocSel, QLabel* roSel);

class frmADEFAS_DocumentosCancelar : public QDialog {
    Q_OBJECT
public:
    explicit frmADEFAS_DocumentosCancelar(QWidget* padre = nullptr);

    void CargarDocumentos();
    void PoneTotales();
    // Withdraws the ticked documents in grid order; false when one failed (the run ended there).
    bool CancelaDocs();

    ModeloDocumentosADEFAS* Modelo() const { return modelo_; }

    QTableView* fgDocs = nullptr;
    QLabel* lblTotalOC = nullptr;
    QLabel* lblTotalRO = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblTotalOCSel = nullptr;
    QLabel* lblTotalROSel = nullptr;
    controles::sButton* btnSeleccionar = nullptr;
    controles::sButton* btnQuitarSeleccion = nullptr;
    controles::sButton* btnCancelar = nullptr;
    controles::sButton* btnCERRAR = nullptr;

private:
    ModeloDocumentosADEFAS* modelo_ = nullptr;
};

}  // namespace provexa
