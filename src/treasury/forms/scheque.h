#pragma once
// SCheque and SChequeD, "Solicitud de Cheque": the cheque request of the order shown in the
// purchase-order window (SCheque, an order from a quotation) or in the direct-order window
// (SChequeD, an order of a contract or assigned request). The request is filled once from the
// order window; folio and concept may be changed; it prints while its order window is open.

#include <QPointer>
#include <QWidget>

namespace provexa::controles {
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

class QPlainTextEdit;

namespace provexa::solicitudes_pago {

class SCheque : public QWidget {
    Q_OBJECT
public:
    // `directa`: the twin of the direct-order window (SChequeD).
    explicit SCheque(bool directa, QWidget* padre = nullptr);

    controles::sText* Text1_2 = nullptr;     // "Text1(2)", folio
    controles::sText* Text1_1 = nullptr;     // "Text1(1)", concept
    QPlainTextEdit* Text1_0 = nullptr;       // "Text1(0)", amount in words
    controles::sText* sText1[3] = {};        // beneficiary, amount, order folio
    controles::sText* sText2[3] = {};        // SMS folio, purchasing consecutive, date
    controles::sLabel* Label11 = nullptr;
    controles::sButton* btnIMPRIMIR = nullptr;
    controles::sButton* btnCANCELAR = nullptr;

    // Whether the load found the order window and filled the request.
    bool Cargada() const { return cargada_; }
    // Whether the load failed (told to the user): the request does not open.
    bool FallaCarga() const { return fallaCarga_; }
    void btnIMPRIMIR_Click();
    // The order window closed: the fields go blank and printing is disabled.
    void Blanquea();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Carga();

    bool directa_;
    bool cargada_ = false;
    bool fallaCarga_ = false;
    QPointer<QWidget> orden_;
};

void RegistraFormasSolicitudCheque();

}  // namespace provexa::solicitudes_pago
