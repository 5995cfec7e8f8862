#pragma once
// SReporteRecibosOficiales, "Recibos Oficiales": the criteria of the official-receipts report
// (statuses, commitment dates, account and cost-centre levels, folios, type, beneficiary and the
// layout) and its print button, which does nothing while a print of the window is running.

#include <QList>
#include <array>
#include <memory>

#include "purchasing/forms/forma_reporte_ordenes.h"
#include "treasury/reporte_recibos_oficiales.h"

class QLabel;

namespace provexa::controles {
class sButton;
class sCheck;
class sText;
}  // namespace provexa::controles

namespace provexa::ui {
class ActivacionVentana;
}

namespace provexa::recibos {

class SReporteRecibosOficiales : public compras::FormaReporteOrdenes {
    Q_OBJECT
public:
    explicit SReporteRecibosOficiales(QWidget* padre = nullptr);
    ~SReporteRecibosOficiales() override;

    // What the report is handed.
    CriteriosRecibosOficiales Criterios() const;

    std::array<controles::sCheck*, 4> Check1{};  // 1 committed, 2 exercised, 3 cancelled
    controles::sText* txtFechaINI = nullptr;
    controles::sText* txtFechaFIN = nullptr;
    QList<controles::sText*> sTxtCuenta;
    QList<QLabel*> lblCuenta;
    QList<controles::sText*> sTxtCentroCosto;
    QList<QLabel*> lblCCosto;
    controles::sText* txtFolio = nullptr;
    controles::sText* txtBeneficiario = nullptr;
    controles::sText* cboTipo = nullptr;
    controles::sCheck* CheckDetalle = nullptr;
    controles::sCheck* CheckSoporte = nullptr;
    controles::sButton* btnIMPRIMIR = nullptr;  // the frame's buttons by their names here
    controles::sButton* btnSALIR = nullptr;

protected:
    void Imprime() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void PintaEstatus();
    void CambioCuenta(int nivel);

    std::unique_ptr<ui::ActivacionVentana> activacion_;
};

}  // namespace provexa::recibos
