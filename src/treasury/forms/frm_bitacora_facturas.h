#pragma once
// The invoice log's windows: frmBitacoraFacturas, "Bitácora de Facturas", captures an invoice as
// it arrives (a new one, or a logged one loaded and updated), and frmBitacoraFacturasReporte,
// "Reporte de Facturas", prints the log filtered by dates, suppliers, folios and state.

#include <QWidget>
#include <array>

#include "purchasing/forms/forma_reporte_ordenes.h"
#include "treasury/solicitudes_pago/bitacora_facturas.h"

class QRadioButton;

namespace provexa::controles {
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::solicitudes_pago {

class frmBitacoraFacturas : public QWidget {
    Q_OBJECT
public:
    explicit frmBitacoraFacturas(QWidget* padre = nullptr);

    controles::sText* txtFecha = nullptr;
    controles::sText* txtProveedor = nullptr;
    controles::sLabel* lblProveedor = nullptr;
    controles::sText* txtFactura = nullptr;
    controles::sText* txtFechaFac = nullptr;
    controles::sText* txtTotalFac = nullptr;
    controles::sText* txtObservaciones = nullptr;
    controles::sText* txtEstado = nullptr;
    controles::sText* txtOC = nullptr;
    controles::sLabel* lblFechaSolPago = nullptr;
    controles::sLabel* lblNuevo = nullptr;
    controles::sButton* btnGrabar = nullptr;
    controles::sButton* btnNuevo = nullptr;
    controles::sButton* btnSalir = nullptr;

    bool EsNueva() const { return nueva_; }

    // Handlers.
    void SaleProveedor();
    bool ValidaFactura();  // false keeps the focus in the folio
    bool ValidaOrden();
    void Grabar();
    void Nuevo();
    void LimpiarCampos();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void PonNueva(bool nueva);
    void Carga(const FacturaBitacora& f);
    void MuestraFechaSolicitud();
    bool nueva_ = true;
};

class frmBitacoraFacturasReporte : public compras::FormaReporteOrdenes {
    Q_OBJECT
public:
    explicit frmBitacoraFacturasReporte(QWidget* padre = nullptr);

    std::array<controles::sText*, 2> txtFecha{};
    std::array<controles::sText*, 2> txtFechaFac{};
    controles::sText* txtProveedor = nullptr;
    controles::sText* txtFactura = nullptr;
    controles::sText* txtEstado = nullptr;
    QRadioButton* optFecha = nullptr;
    QRadioButton* optFactura = nullptr;

protected:
    void Imprime() override;
};

void RegistraFormasBitacoraFacturas();

}  // namespace provexa::solicitudes_pago
