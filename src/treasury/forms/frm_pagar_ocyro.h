#pragma once
// frmPagarOCyRO, "Pagar ordenes de compra y recibos oficiales": the range of dates and the
// journal type of the exercised entries whose concepts name the orders and receipts to pay;
// "Procesar" runs the payment (marcas::PagarOCyRO) with the entry and the document being paid
// shown in the "Proceso:" panel.

#include <QWidget>

namespace provexa {
namespace controles {
class NewSkin;
class sButton;
class sLabel;
class sText;
}  // namespace controles

namespace marcas {

class frmPagarOCyRO : public QWidget {
    Q_OBJECT
public:
    explicit frmPagarOCyRO(QWidget* padre = nullptr);
    ~frmPagarOCyRO() override;

    // Handlers.
    void SaleTipo();
    void Procesar();

    controles::NewSkin* Encabezado1 = nullptr;
    controles::sText* txtFechaIni = nullptr;
    controles::sText* txtFechaFin = nullptr;
    controles::sText* txtTipoPoliza = nullptr;
    controles::sLabel* lblTipo = nullptr;
    controles::sButton* btnPROCESAR = nullptr;
    controles::sButton* btnCERRAR = nullptr;
    controles::sLabel* lblTipoPoliza = nullptr;
    controles::sLabel* lblNoPoliza = nullptr;
    controles::sLabel* lblFechaPoliza = nullptr;
    controles::sLabel* lblTipoDoc = nullptr;
    controles::sLabel* lblNoDoc = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool procesando_ = false;
    bool revisandoTipo_ = false;
};

void RegistraFrmPagarOCyRO();

}  // namespace marcas
}  // namespace provexa
