#pragma once
// SRepSolChequeOC, "Solicitudes de Cheques Por OC", and SRepEstadChequeOC, "Estadísticas de
// Cheques por OC": the windows of the cheque-request and cheque-stage reports. Both take a
// range of request dates, a supplier, an order and an invoice number; the first adds the
// requesting area, the second all stages or one stage and state. Imprimir prints; the window
// stays open.

#include <QWidget>
#include <array>
#include <functional>

#include "treasury/solicitudes_pago/reportes_cheques_oc.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QRadioButton;

namespace provexa::controles {
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::solicitudes {
class FiltroAreaSMS;
}

namespace provexa::solicitudes_pago {

// The fields both windows share, laid out in `Campos()`, and the buttons.
class VentanaReporteChequesOC : public QWidget {
    Q_OBJECT
public:
    controles::sText* txtFechaINI = nullptr;
    controles::sText* txtFechaFIN = nullptr;
    controles::sText* txtProv = nullptr;
    controles::sLabel* lblNomProv = nullptr;
    controles::sText* txtOC = nullptr;
    controles::sText* txtNFact = nullptr;
    controles::sButton* btnIMPRIMIR = nullptr;
    controles::sButton* btnSALIR = nullptr;

    // The filters as typed.
    virtual CriteriosChequesOC Criterios() const;
    virtual void Imprimir() = 0;

protected:
    // The captions that differ between the two windows.
    struct Rotulos {
        QString marco;    // the frame around the filters
        QString fechas;   // before the date range
        QString inicial;  // before the first date
        QString final_;   // between the two dates
        QString factura;  // before the invoice number
    };
    VentanaReporteChequesOC(const QString& nombre, const QString& titulo, const Rotulos& rotulos, QWidget* padre);
    // The fields' grid (dates, supplier, order, invoice in rows 0 to 3); the window adds its own
    // from row 4 and then calls Termina.
    QGridLayout* Campos() const { return campos_; }
    void Termina(QWidget* extra = nullptr);
    // The printout under the wait pointer; no row: the notice.
    void Imprime(const std::function<FinReporteChequesOC()>& imprime);

private:
    QGridLayout* campos_ = nullptr;
    QString marco_;
};

class SRepSolChequeOC final : public VentanaReporteChequesOC {
    Q_OBJECT
public:
    explicit SRepSolChequeOC(QWidget* padre = nullptr);

    solicitudes::FiltroAreaSMS* Area = nullptr;

    CriteriosChequesOC Criterios() const override;
    void Imprimir() override;
};

class SRepEstadChequeOC final : public VentanaReporteChequesOC {
    Q_OBJECT
public:
    explicit SRepEstadChequeOC(QWidget* padre = nullptr);

    std::array<QRadioButton*, 2> optTipoEt{};
    QComboBox* txtEtapa = nullptr;
    QComboBox* txtEstado = nullptr;
    QLabel* lblEtapa = nullptr;
    QLabel* lblEstado = nullptr;

    CriteriosChequesOC Criterios() const override;
    void Imprimir() override;
    // An option clicked: the stage fields shown and filled for one stage, hidden and emptied
    // for all.
    void EligeTipo(int opcion);
    // The stage chosen: "0_TODAS" and the stage's states.
    void CambiaEtapa();

private:
    void MuestraEtapas(bool mostrar);
};

void RegistraFormasReportesChequesOC();

}  // namespace provexa::solicitudes_pago
