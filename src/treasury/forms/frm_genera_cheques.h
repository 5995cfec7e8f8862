#pragma once
// frmGeneraCheques, "Generación de cheques": pays documents of one supplier with one cheque or
// transfer. A new folio takes the bank and supplier accounts, the journal type and number, the
// concept and the documents; Generar saves it with its journal entry. A stored folio shows the
// cheque read-only: Generar writes its missing entry, Cancelar cancels it.

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

#include "treasury/pagos/cheque.h"
#include "treasury/pagos/rejilla_documentos.h"

class QCheckBox;

namespace provexa::controles {
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::catalogos {
class VistaRejilla;
}

namespace provexa::pagos {

class frmGeneraCheques : public QWidget {
    Q_OBJECT
public:
    explicit frmGeneraCheques(QWidget* padre = nullptr);
    ~frmGeneraCheques() override;

    // False when the company has no accounting database (told): the window does not open.
    bool Preparada() const { return preparada_; }

    controles::sText* txtFolio = nullptr;
    controles::sText* txtFecha = nullptr;
    controles::sText* txtTipo = nullptr;
    controles::sLabel* lblTipo = nullptr;
    controles::sText* txtNumero = nullptr;
    controles::sText* txtUsuario = nullptr;
    QList<controles::sText*> txtCtaBanco;
    controles::sLabel* lblCuentaBanco = nullptr;
    controles::sText* txtCheque = nullptr;
    QList<controles::sText*> txtCtaProveedor;
    controles::sLabel* lblCuentaProveedor = nullptr;
    controles::sText* txtBeneficiario = nullptr;
    controles::sText* txtConcepto = nullptr;
    QCheckBox* chkTransferencia = nullptr;
    QCheckBox* chkParaAbono = nullptr;
    catalogos::VistaRejilla* fg = nullptr;
    controles::sLabel* lblTotal = nullptr;
    controles::sButton* btnGenerar = nullptr;
    controles::sButton* btnCancelar = nullptr;
    controles::sButton* btnNuevo = nullptr;
    controles::sButton* btnSalir = nullptr;
    controles::sLabel* lblNuevo = nullptr;
    controles::sLabel* lblCancelado = nullptr;

    RejillaDocumentos& Rejilla() { return *rejilla_; }

    void LimpiarCampos();
    void Nuevo();
    // Leaving txtFolio: the stored cheque shown, or a new one under that folio.
    void SaleFolio();
    void CambiaTipo();
    void CambiaTransferencia();
    void Generar();
    void Cancelar();

private:
    void HabilitarControles(bool habilitar);
    void ModificadoNivel(bool banco, int i);
    void BuscaCuentaProveedor(int i);
    QString CuentaBanco() const;
    QString CuentaProveedor() const;
    bool ParaAbonoInicial() const;
    void ProponeFolio();
    void Muestra(const ChequeGuardado& c);
    DatosCheque Datos() const;

    std::unique_ptr<RejillaDocumentos> rejilla_;
    std::optional<ChequeGuardado> mostrado_;
    bool preparada_ = true;
    bool silencio_ = false;
};

}  // namespace provexa::pagos
