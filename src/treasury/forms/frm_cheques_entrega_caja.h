#pragma once
// frmChequesEntregaCaja, "Cheques entregados a caja": issued cheques gathered into a numbered
// list for the cash desk. A new folio searches the issued cheques and builds the list; Grabar
// saves it and prints it for the cash desk's signature. A stored folio shows its list
// read-only: Grabar and Imprimir print it again, Cancelar cancels it.

#include "treasury/forms/frm_lista_cheques.h"

namespace provexa::pagos {

class frmChequesEntregaCaja final : public frmListaCheques {
    Q_OBJECT
public:
    explicit frmChequesEntregaCaja(QWidget* padre = nullptr);

    void LimpiarCampos();
    void HabilitarControles(bool habilitar);
    void CargaChequesGenerados();
    // Leaving txtFolio: the stored list shown, or a new one under that folio.
    void SaleFolio();
    void Nuevo();
    void Grabar();
    void Cancelar();
    void Imprimir();

private:
    void ProponeFolio();

    bool mostrada_ = false;  // a stored list is on screen
};

}  // namespace provexa::pagos
