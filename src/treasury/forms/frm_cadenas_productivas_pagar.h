#pragma once
// frmCadenasProductivasPagar, "Pago de Cadenas Productivas": pays documents that stand in live
// factoring chains. A new folio takes the dates, the journal type and number, the accounting
// user, the bank account, the concept and the documents; Generar saves it with its journal
// entry. A stored folio shows the payment read-only: Generar writes its missing entry, Cancelar
// cancels it.

#include <memory>
#include <optional>

#include "treasury/forms/ventana_poliza_banco.h"
#include "treasury/pagos/pago_cadena.h"
#include "treasury/pagos/rejilla_documentos.h"

namespace provexa::catalogos {
class VistaRejilla;
}

namespace provexa::pagos {

class frmCadenasProductivasPagar : public VentanaPolizaBanco {
    Q_OBJECT
public:
    explicit frmCadenasProductivasPagar(QWidget* padre = nullptr);
    ~frmCadenasProductivasPagar() override;

    controles::sText* txtFechaVen = nullptr;
    catalogos::VistaRejilla* fg = nullptr;
    controles::sLabel* lblTotal = nullptr;
    controles::sButton* btnNuevo = nullptr;
    controles::sButton* btnGenerar = nullptr;
    controles::sButton* btnCancelar = nullptr;
    controles::sButton* btnSalir = nullptr;

    RejillaDocumentos& Rejilla() { return *rejilla_; }

    void LimpiarCampos();
    void Nuevo();
    // Leaving txtFolio: the stored payment shown, or a new one under that folio.
    void SaleFolio();
    void Generar();
    void Cancelar();

private:
    void HabilitarControles(bool habilitar);
    void ProponeFolio();
    void Muestra(const PagoCadenaGuardado& p);
    DatosPagoCadena Datos() const;

    std::unique_ptr<RejillaDocumentos> rejilla_;
    std::optional<PagoCadenaGuardado> mostrado_;
};

}  // namespace provexa::pagos
