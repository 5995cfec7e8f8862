#pragma once
// VDfrmObrasXContrato: the capture of public-works contracts. A new contract is typed, checked
// against the available budget of its account and cost centre and saved; a saved one is shown
// read-only with its figures and may be cancelled while it has no active movement.

#include "works/forms/vd_frm_obras_base.h"

class QComboBox;

namespace provexa::obras {

class VDfrmObrasXContrato : public VDfrmObrasBase {
    Q_OBJECT
public:
    explicit VDfrmObrasXContrato(QWidget* padre = nullptr);

    void LimpiaContrato();
    // Shows the contract of the folio, or the active contract that already carries a typed number.
    bool CargaContrato(int32_t folio, const QString& numero) override;
    void GrabaContrato();
    void CancelaContrato();
    void CargarComboTipo();
    void CargarComboFondo();

    QComboBox* cboTipo = nullptr;
    QComboBox* cboFondo = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void Alta() override;
    void Otro() override;
    void Guardar() override;
    void Baja() override;
    void Navega(int modo) override;

private:
    void Construye();
    void Conecta();
    void SaleFolio();
    void EntraImporte();
    void SaleImporte();
    void MuestraFolioSiguiente();
    void HabilitaCaptura(bool si);
    DatosContrato LeeCaptura() const;
};

}  // namespace provexa::obras
