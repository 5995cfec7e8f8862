#pragma once
// frmCajaPagadoraPagar, "Caja pagadora - Pagar": per calendar date, the dispatched documents
// the paying cash office paid. A date without a list searches the documents waiting in live
// dispatch lists; a date with one shows it, still open to changes. Grabar saves the day's list,
// giving the documents taken out of it back to their dispatch lists; Imprimir prints it.

#include <QDate>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "treasury/caja/dia_pago_caja.h"
#include "treasury/forms/rejilla_lista.h"

class QComboBox;

namespace provexa::controles {
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::caja {

class frmCajaPagadoraPagar final : public QWidget {
    Q_OBJECT
public:
    explicit frmCajaPagadoraPagar(QWidget* padre = nullptr);
    ~frmCajaPagadoraPagar() override;

    controles::sText* txtFecha = nullptr;
    QComboBox* txtTipo = nullptr;
    controles::sText* txtNumero = nullptr;
    controles::sText* txtBeneficiario = nullptr;
    controles::sButton* btnBuscar = nullptr;
    pagos::RejillaLista* fg = nullptr;
    pagos::RejillaLista* fgPagados = nullptr;
    controles::sLabel* lblTotal = nullptr;
    controles::sButton* btnNuevo = nullptr;
    controles::sButton* btnGrabar = nullptr;
    controles::sButton* btnImprimir = nullptr;
    controles::sButton* btnSalir = nullptr;

    pagos::ListaDocumentos& Busqueda() { return *busqueda_; }
    pagos::ListaDocumentos& Pagados() { return *pagados_; }

    void LimpiarCampos();
    void HabilitarControles(bool habilitar);
    void CargaDocumentos();
    // Leaving txtFecha: the day's stored list shown, or a new one searched.
    void SaleFecha();
    void Nuevo();
    void Grabar();
    void Imprimir();

private:
    QDate Fecha() const;

    std::unique_ptr<pagos::ListaDocumentos> busqueda_;
    std::unique_ptr<pagos::ListaDocumentos> pagados_;
    // The day shown and the version it was loaded at (none: no list was stored for it).
    struct DiaCargado {
        QDate fecha;
        std::optional<int64_t> version;
    };
    std::optional<DiaCargado> cargado_;
};

}  // namespace provexa::caja
