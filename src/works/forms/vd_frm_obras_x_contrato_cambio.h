#pragma once
// VDfrmObrasXContratoCambio: the changes of a registered works contract (a new execution period,
// an extension, a reduction, or a new period with either), each a movement of the contract saved
// against the budget, and their cancellation. The contract is shown read-only.

#include <array>
#include <optional>

#include "works/forms/vd_frm_obras_base.h"
#include "works/movimiento_obra.h"

class QCheckBox;

namespace provexa::obras {

// Indexes of the movement fields in txtDato.
namespace dato_cambio {
constexpr int kOficioModif = 20, kAcuerdo = 21, kFecha = 22, kInicio = 23, kFin = 24, kImporte = 25;
}

class VDfrmObrasXContratoCambio : public VDfrmObrasBase {
    Q_OBJECT
public:
    explicit VDfrmObrasXContratoCambio(QWidget* padre = nullptr);

    // Shows the contract of the folio whatever its status, or the active one carrying the number.
    bool CargaContrato(int32_t folio, const QString& numero);
    // Shows the change of the contract's internal folio; a payment leaves the movement frame empty.
    int CargarDatosCambios(int32_t folio, int32_t interno);
    void LimpiaContrato();

    std::array<QCheckBox*, 3> CheckTipoCambio{};
    controles::sLabel* lblFolioInterno = nullptr;

protected:
    void Alta() override;
    void Otro() override;
    void Guardar() override;
    void Baja() override;
    void Navega(int modo) override;

private:
    void ClickCaja(int i);
    void SaleFin();
    void SaleImporte();
    void GrabaCambio();
    void CancelaCambio();
    void TerminaCaptura();
    void AbreCampos();
    TipoMovimientoObra TipoDeCajas() const;
    bool Ticked(int i) const;
    int32_t InternoEnPantalla() const;

    bool cajas_ = false;  // the boxes react while a new change is captured
    std::optional<MovimientoLeido> mostrado_;
};

}  // namespace provexa::obras
