#pragma once
// frmChequesEntregaProv, "Cheques entregados al proveedor": per calendar date, the cheques the
// cash desk handed to their suppliers. A date without a list searches the cheques at the cash
// desk; a date with one shows it, still open to changes. Grabar saves the day's list, giving
// the cheques taken out of it back to the cash desk.

#include <optional>
#include <vector>

#include "treasury/forms/frm_lista_cheques.h"

namespace provexa::pagos {

class frmChequesEntregaProv final : public frmListaCheques {
    Q_OBJECT
public:
    explicit frmChequesEntregaProv(QWidget* padre = nullptr);

    void LimpiarCampos();
    void HabilitarControles(bool habilitar);
    void CargaCheques();
    // Leaving txtFecha: the day's stored list shown, or a new one searched.
    void SaleFecha();
    void Nuevo();
    void Grabar();
    void Imprimir();

private:
    // The day shown and the cheques it held when loaded: what a save expects to replace.
    struct DiaCargado {
        QDate fecha;
        std::vector<int32_t> cheques;
    };
    std::optional<DiaCargado> cargado_;
};

}  // namespace provexa::pagos
