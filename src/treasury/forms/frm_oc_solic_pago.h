#pragma once
// frmOCSolicPago, "Marcar Orden de Compra con solicitud de pago": an order delivered directly to
// the requesting area, shown as the order follow-up windows show it, is marked with its payment
// request ("Grabar") or the mark is removed ("Cancelar"). With PAR_CapturaFacturas the mark goes
// with the order's invoices, typed in the "Facturas:" panel, which must add up to the TOTAL;
// otherwise with an invoice number and a request date. The rules are solicitud_pago_oc's.

#include <QWidget>
#include <memory>
#include <optional>

#include "catalogs/rejilla_datos.h"
#include "inventory/forms/vista_entrada.h"
#include "inventory/receipts/rejilla_facturas.h"
#include "purchasing/forms/marco_seguimiento_oc.h"
#include "treasury/solicitudes_pago/solicitud_pago_oc.h"

class QCheckBox;

namespace provexa::solicitudes_pago {

class frmOCSolicPago : public compras::MarcoSeguimientoOC, private entradas::AnfitrionFacturas {
    Q_OBJECT
public:
    explicit frmOCSolicPago(QWidget* padre = nullptr);
    ~frmOCSolicPago() override;

    QCheckBox* chkOrdenPagada = nullptr;
    controles::sLabel* lblFactura = nullptr;
    controles::sText* txtFactura = nullptr;
    controles::sLabel* lblFecha = nullptr;
    controles::sText* txtFecha = nullptr;
    controles::sLabel* lblFechaSolPago = nullptr;
    controles::sButton* cmdFacturas = nullptr;
    controles::sButton* btnGRABAR = nullptr;
    controles::sButton* btnCancelar = nullptr;
    controles::sFrame* fraFacturas = nullptr;
    catalogos::VistaRejilla* fgFacturas = nullptr;
    controles::sLabel* lblTotalFac = nullptr;
    controles::sLabel* lblNombreDirectorio = nullptr;
    controles::sButton* cmdAceptarFac = nullptr;

    catalogos::RejillaDatos& RejillaFacturasDatos() { return datosFacturas_; }
    entradas::RejillaFacturas& ReglasFacturas() { return *facturas_; }
    bool MarcaPendiente() const { return pendiente_; }

    // Handlers.
    void ClickMarca(bool marcado);
    void Grabar();
    void Cancelar();
    // "Relación de Facturas": the panel in front, the cursor on invoice `fila` (from 0).
    void MuestraFacturas(int fila = 0);

protected:
    bool AceptaFolio(const compras::seguimiento::FolioValidado& v) override;
    bool AceptaCargada() override;
    void AlCancelada() override;
    void TrasCargar() override;
    void LimpiaPropios() override;
    bool AntesDeDejar(bool salir) override;

private:
    void Rechaza(RechazoSolicitud r);
    bool ConFacturas() const { return conFacturas_; }
    void HabilitaAcciones(bool si);
    void AvisaFallaSolicitud();

    void MuestraTotal(const QString& total) override;
    void MuestraNombreDirectorio(const QString& nombre) override;
    QString NombreDirectorio(const entradas::FacturasEntrada& f, int factura, const QString& titulo) override;
    std::optional<std::pair<QString, QString>> BuscarDirectorio() override;

    const bool conFacturas_;
    catalogos::RejillaDatos datosFacturas_;
    std::unique_ptr<entradas::RejillaFacturas> facturas_;
    entradas::PanelFacturasEntrada panel_;
    std::optional<DatosSolicitud> datos_;
    bool pendiente_ = false;  // the box was ticked in this visit and not saved
    bool cargando_ = false;   // a click of the box while the order is shown does nothing
};

}  // namespace provexa::solicitudes_pago
