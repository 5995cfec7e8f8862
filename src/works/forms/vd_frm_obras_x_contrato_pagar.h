#pragma once
// VDfrmObrasXContratoPagar: the advance and the estimates paid on a registered works contract.
// A payment is registered first (within the contract balance, nothing committed); its payment
// order number, stored later on the shown payment, posts it as exercised and releases its
// commitment. A payment is cancelled with its posting reversed. The contract is shown read-only.

#include "works/forms/vd_frm_obras_base.h"

namespace provexa::obras {

// Indexes of the movement fields in txtDato.
namespace dato_pago {
constexpr int kOrden = 20, kAutorizacion = 21, kReferencia = 22, kFecha = 23, kConcepto = 24, kImporte = 25;
}

class VDfrmObrasXContratoPagar : public VDfrmObrasMovimiento {
    Q_OBJECT
public:
    explicit VDfrmObrasXContratoPagar(QWidget* padre = nullptr);

    // Shows the active contract of the folio or of the number.
    bool CargaContrato(int32_t folio, const QString& numero) override;
    int CargarDatosCambios(int32_t folio, int32_t interno) override;
    void LimpiaContrato() override;

protected:
    void Alta() override;
    void Guardar() override;
    void Cambio() override;
    void Baja() override;

private:
    void SaleImporte();
    void CambioOrden();
    void GrabaPago();
    void CancelaPago();
    PagoObra LeePago() const;

    bool nuevo_ = false;  // a new payment is being typed
};

}  // namespace provexa::obras
