#pragma once
// frmCajaPagadoraReposicion, "Reposición de Caja Pagadora": refunds the paying cash office for
// paid days with one cheque or transfer from a bank account to the cash office's account. A
// new folio lists the days not yet replenished; double-clicks choose them and give them back;
// Generar saves the replenishment with its journal entry. A stored folio shows it read-only:
// Generar writes its missing entry, Cancelar cancels it and offers its days again.

#include <memory>
#include <optional>

#include "treasury/caja/reposicion_caja.h"
#include "treasury/forms/rejilla_lista.h"
#include "treasury/forms/ventana_cheque_pago.h"

namespace provexa::caja {

class frmCajaPagadoraReposicion final : public pagos::VentanaChequePago {
    Q_OBJECT
public:
    explicit frmCajaPagadoraReposicion(QWidget* padre = nullptr);
    ~frmCajaPagadoraReposicion() override;

    pagos::RejillaLista* fg = nullptr;
    pagos::RejillaLista* fgPagados = nullptr;
    controles::sLabel* lblTotal = nullptr;

    pagos::ListaDocumentos& PorReponer() { return *porReponer_; }
    pagos::ListaDocumentos& Elegidos() { return *elegidos_; }

    void LimpiarCampos();
    void Nuevo();
    // Leaving txtFolio: the stored replenishment shown, or a new one under that folio.
    void SaleFolio();
    // The days not yet replenished, into fg.
    void CargaDocumentos();
    void Generar();
    void Cancelar();

private:
    void HabilitarControles(bool habilitar);
    void ProponeFolio();
    void Muestra(const ReposicionGuardada& r);
    DatosReposicion Datos() const;

    std::unique_ptr<pagos::ListaDocumentos> porReponer_;
    std::unique_ptr<pagos::ListaDocumentos> elegidos_;
    std::optional<ReposicionGuardada> mostrado_;
    bool capturando_ = false;  // a new replenishment's days are listed
};

}  // namespace provexa::caja
