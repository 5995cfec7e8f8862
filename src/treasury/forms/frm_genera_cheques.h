#pragma once
// frmGeneraCheques, "Generación de cheques": pays documents of one supplier with one cheque or
// transfer. A new folio takes the bank and supplier accounts, the journal type and number, the
// concept and the documents; Generar saves it with its journal entry. A stored folio shows the
// cheque read-only: Generar writes its missing entry, Cancelar cancels it.

#include <memory>
#include <optional>

#include "treasury/pagos/cheque.h"
#include "treasury/forms/ventana_cheque_pago.h"
#include "treasury/pagos/rejilla_documentos.h"

namespace provexa::controles {
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::catalogos {
class VistaRejilla;
}

namespace provexa::pagos {

class frmGeneraCheques : public VentanaChequePago {
    Q_OBJECT
public:
    explicit frmGeneraCheques(QWidget* padre = nullptr);
    ~frmGeneraCheques() override;

    catalogos::VistaRejilla* fg = nullptr;
    controles::sLabel* lblTotal = nullptr;
    controles::sLabel* lblNuevo = nullptr;

    RejillaDocumentos& Rejilla() { return *rejilla_; }

    void LimpiarCampos();
    void Nuevo();
    // Leaving txtFolio: the stored cheque shown, or a new one under that folio.
    void SaleFolio();
    void Generar();
    void Cancelar();

private:
    void HabilitarControles(bool habilitar);
    void ProponeFolio();
    void Muestra(const ChequeGuardado& c);
    DatosCheque Datos() const;

    std::unique_ptr<RejillaDocumentos> rejilla_;
    std::optional<ChequeGuardado> mostrado_;
};

}  // namespace provexa::pagos
