#pragma once
// VDfrmReporteSolicPago: prints the commitment ledger of the account (and cost centre) typed
// in the level boxes for the period given.

#include <QList>
#include <QWidget>

namespace provexa {

namespace controles {
class NewSkin;
class sButton;
class sLabel;
class sText;
}  // namespace controles

class VDfrmReporteSolicPago : public QWidget {
    Q_OBJECT
public:
    explicit VDfrmReporteSolicPago(QWidget* padre = nullptr);
    ~VDfrmReporteSolicPago() override;

    // btnIMPRIMIR.
    void Imprime();

    controles::NewSkin* NewSkin1 = nullptr;
    controles::sText* txtFechaIni = nullptr;
    controles::sText* txtFechaFin = nullptr;
    QList<controles::sText*> sText2;
    QList<controles::sText*> CentroCosto;
    controles::sLabel* lblCuenta = nullptr;
    controles::sLabel* lblCCosto = nullptr;
    controles::sButton* btnIMPRIMIR = nullptr;
    controles::sButton* btnSALIR = nullptr;
};

}  // namespace provexa
