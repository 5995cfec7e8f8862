#pragma once
// SChequeLocalizar, "Localizar Solicitud de Cheque": the order folio typed finds its purchase
// order, opens the order window that owns it as a viewer of the issued order, and that window
// opens its cheque request. The window stays open for another search.

#include <QWidget>

class QRadioButton;

namespace provexa::controles {
class sButton;
class sText;
}  // namespace provexa::controles

namespace provexa::solicitudes_pago {

class SChequeLocalizar : public QWidget {
    Q_OBJECT
public:
    explicit SChequeLocalizar(QWidget* padre = nullptr);

    controles::sText* stxtFOLIO = nullptr;
    QRadioButton* optOrden = nullptr;  // "Orden de compra.", no action
    controles::sButton* btnACEPTAR = nullptr;
    controles::sButton* btnCANCELAR = nullptr;

    // The payment terms of the order last located; emptied at the start of every search.
    QString FormaPago;

    // The search (Aceptar).
    void btnACEPTAR_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

void RegistraSChequeLocalizar();

}  // namespace provexa::solicitudes_pago
