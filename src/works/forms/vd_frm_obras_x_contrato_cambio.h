#pragma once
// VDfrmObrasXContratoCambio: the changes of a registered works contract (a new execution period,
// an extension, a reduction, or a new period with either), each a movement of the contract saved
// against the budget, and their cancellation. The contract is shown read-only.

#include <array>
#include <optional>

#include "works/forms/vd_frm_obras_base.h"

class QCheckBox;

namespace provexa::obras {

// Indexes of the movement fields in txtDato.
namespace dato_cambio {
constexpr int kOficioModif = 20, kAcuerdo = 21, kFecha = 22, kInicio = 23, kFin = 24, kImporte = 25;
}

class VDfrmObrasXContratoCambio : public VDfrmObrasMovimiento {
    Q_OBJECT
public:
    explicit VDfrmObrasXContratoCambio(QWidget* padre = nullptr);

    // Shows the contract of the folio whatever its status, or the active one carrying the number.
    bool CargaContrato(int32_t folio, const QString& numero) override;
    int CargarDatosCambios(int32_t folio, int32_t interno) override;
    void LimpiaContrato() override;

    std::array<QCheckBox*, 3> CheckTipoCambio{};

protected:
    void Alta() override;
    void Guardar() override;
    void Baja() override;

private:
    void ClickCaja(int i);
    void SaleFin();
    void SaleImporte();
    // What the amount typed is refused with (empty when it is taken).
    QString AvisoImporte(const std::optional<Moneda>& importe) const;
    void GrabaCambio();
    void CancelaCambio();
    void AbreCampos();
    TipoMovimientoObra TipoDeCajas() const;
    bool Marcada(int i) const;

    bool cajas_ = false;  // the boxes react while a new change is captured
};

}  // namespace provexa::obras
