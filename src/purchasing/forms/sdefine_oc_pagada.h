#pragma once
// SDefineOCPagada, "ESTABLECER ESTATUS DE UNA ORDEN DE COMPRA COMO PAGADA": shows the order's
// current paid mark and takes the journal entry (number, type, date) of the accounting database
// that paid it. Recording the mark ("Pagar") and undoing it ("Cancelar") are actions set from
// outside (AccionPagar, AccionCancelarPago); the entry is checked against the accounting
// database before "Pagar" runs.

#include <functional>
#include <optional>

#include "purchasing/forms/marco_seguimiento_oc.h"

namespace provexa::compras {

class SDefineOCPagada : public MarcoSeguimientoOC {
    Q_OBJECT
public:
    explicit SDefineOCPagada(QWidget* padre = nullptr);

    using Accion = std::function<void(SDefineOCPagada&)>;
    static Accion AccionPagar;
    static Accion AccionCancelarPago;

    controles::sCheck* chkOrdenPagada = nullptr;
    controles::sText* txtPoliza = nullptr;
    controles::sText* txtTipo = nullptr;
    controles::sLabel* lblTipo = nullptr;
    controles::sText* txtFecha = nullptr;
    controles::sButton* btnGRABAR = nullptr;    // "Pagar"
    controles::sButton* btnCancelar = nullptr;  // "Cancelar"

    // The mark as loaded ("Pagar" compares the entry typed with it); none without a mark.
    const std::optional<seguimiento::MarcaPagada>& MarcaCargada() const { return marca_; }

    // The paid state of the order shown.
    void MuestraEstadoPagada();
    // Handlers.
    void ClickPagada(bool marcado);
    void SaleTipo();
    void SaleFecha();
    // The entry typed exists in the accounting database; otherwise the refusal and the three
    // fields emptied.
    bool VerificaPoliza();
    void Pagar();
    void CancelarPago();

protected:
    void TrasCargar() override { MuestraEstadoPagada(); }
    void LimpiaPropios() override;
    bool AntesDeDejar(bool salir) override;

private:
    void HabilitaPoliza(bool si);
    std::optional<seguimiento::MarcaPagada> marca_;
};

void RegistraSDefineOCPagada();

}  // namespace provexa::compras
