#pragma once
// frmCadenasProductivas, "Cadenas productivas": the documents the treasury uploads to a
// factoring programme on a date, with a due date. A new folio takes the dates and the documents;
// Grabar saves them. A stored folio shows the chain read-only; Cancelar cancels it.

#include <QWidget>
#include <memory>
#include <optional>

#include "treasury/pagos/cadena_productiva.h"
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

class frmCadenasProductivas : public QWidget {
    Q_OBJECT
public:
    explicit frmCadenasProductivas(QWidget* padre = nullptr);
    ~frmCadenasProductivas() override;

    controles::sText* txtFolio = nullptr;
    controles::sText* txtFecha = nullptr;
    controles::sText* txtFechaVence = nullptr;
    catalogos::VistaRejilla* fg = nullptr;
    controles::sLabel* lblTotal = nullptr;
    controles::sLabel* lblCancelado = nullptr;
    controles::sButton* btnNuevo = nullptr;
    controles::sButton* btnGrabar = nullptr;
    controles::sButton* btnCancelar = nullptr;
    controles::sButton* btnSalir = nullptr;

    RejillaDocumentos& Rejilla() { return *rejilla_; }

    void LimpiarCampos();
    void Nuevo();
    // Leaving txtFolio: the stored chain shown, or a new one under that folio.
    void SaleFolio();
    void Grabar();
    void Cancelar();

private:
    void HabilitarControles(bool habilitar);
    void ProponeFolio();
    void Muestra(const CadenaGuardada& c);

    std::unique_ptr<RejillaDocumentos> rejilla_;
    std::optional<CadenaGuardada> mostrada_;
};

}  // namespace provexa::pagos
