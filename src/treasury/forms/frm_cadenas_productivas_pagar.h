#pragma once
// frmCadenasProductivasPagar, "Pago de Cadenas Productivas": pays documents that stand in live
// factoring chains. A new folio takes the dates, the journal type and number, the accounting
// user, the bank account, the concept and the documents; Generar saves it with its journal
// entry. A stored folio shows the payment read-only: Generar writes its missing entry, Cancelar
// cancels it.

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

#include "treasury/pagos/pago_cadena.h"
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

class frmCadenasProductivasPagar : public QWidget {
    Q_OBJECT
public:
    explicit frmCadenasProductivasPagar(QWidget* padre = nullptr);
    ~frmCadenasProductivasPagar() override;

    // False when the company has no accounting database (told): the window does not open.
    bool Preparada() const { return preparada_; }

    controles::sText* txtFolio = nullptr;
    controles::sText* txtFecha = nullptr;
    controles::sText* txtFechaVen = nullptr;
    controles::sText* txtTipo = nullptr;
    controles::sLabel* lblTipo = nullptr;
    controles::sText* txtNumero = nullptr;
    controles::sText* txtConcepto = nullptr;
    controles::sText* txtUsuario = nullptr;
    QList<controles::sText*> txtCtaBanco;
    controles::sLabel* lblCuentaBanco = nullptr;
    catalogos::VistaRejilla* fg = nullptr;
    controles::sLabel* lblTotal = nullptr;
    controles::sLabel* lblCancelado = nullptr;
    controles::sButton* btnNuevo = nullptr;
    controles::sButton* btnGenerar = nullptr;
    controles::sButton* btnCancelar = nullptr;
    controles::sButton* btnSalir = nullptr;

    RejillaDocumentos& Rejilla() { return *rejilla_; }

    void LimpiarCampos();
    void Nuevo();
    // Leaving txtFolio: the stored payment shown, or a new one under that folio.
    void SaleFolio();
    void CambiaTipo();
    void Generar();
    void Cancelar();

private:
    void HabilitarControles(bool habilitar);
    void ProponeFolio();
    void Muestra(const PagoCadenaGuardado& p);
    DatosPagoCadena Datos() const;

    std::unique_ptr<RejillaDocumentos> rejilla_;
    std::optional<PagoCadenaGuardado> mostrado_;
    bool preparada_ = true;
    bool silencio_ = false;
};

}  // namespace provexa::pagos
