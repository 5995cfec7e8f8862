#pragma once
// frmCajaPagadoraEnviar, "Caja pagadora": the payable documents sent in a numbered list to the
// paying cash office. A new folio takes the date and the documents; Grabar saves them. A stored
// folio shows the list read-only; Cancelar cancels it while none of its documents is paid.

#include <QWidget>
#include <memory>
#include <optional>

#include "treasury/caja/envio_caja.h"
#include "treasury/pagos/rejilla_documentos.h"

namespace provexa::controles {
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::catalogos {
class VistaRejilla;
}

namespace provexa::caja {

class frmCajaPagadoraEnviar : public QWidget {
    Q_OBJECT
public:
    explicit frmCajaPagadoraEnviar(QWidget* padre = nullptr);
    ~frmCajaPagadoraEnviar() override;

    controles::sText* txtFolio = nullptr;
    controles::sText* txtFecha = nullptr;
    catalogos::VistaRejilla* fg = nullptr;
    controles::sLabel* lblTotal = nullptr;
    controles::sLabel* lblCancelado = nullptr;
    controles::sButton* btnNuevo = nullptr;
    controles::sButton* btnGrabar = nullptr;
    controles::sButton* btnCancelar = nullptr;
    controles::sButton* btnSalir = nullptr;

    pagos::RejillaDocumentos& Rejilla() { return *rejilla_; }

    void LimpiarCampos();
    void Nuevo();
    // Leaving txtFolio: the stored list shown, or a new one under that folio.
    void SaleFolio();
    void Grabar();
    void Cancelar();

private:
    void HabilitarControles(bool habilitar);
    void ProponeFolio();
    void Muestra(const EnvioCajaGuardado& e);

    std::unique_ptr<pagos::RejillaDocumentos> rejilla_;
    std::optional<EnvioCajaGuardado> mostrado_;
};

}  // namespace provexa::caja
