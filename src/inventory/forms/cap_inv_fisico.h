#pragma once
// CapInvFisico, "Captura de INVENTARIO FISICO": creates, corrects, cancels, browses and prints
// physical count documents. The window shows the count document (documento_conteo.h) and hands
// every field change, toolbar event and grid edit to it.

#include <QWidget>
#include <array>
#include <memory>

#include "inventory/physical/documento_conteo.h"
#include "ui/forms/activacion_ventana.h"

namespace provexa::controles {
class NewSkin;
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::ui {
class BtnBarra;
}

namespace provexa::conteo {

class RejillaConteo;

class CapInvFisico : public QWidget {
    Q_OBJECT
public:
    explicit CapInvFisico(QWidget* padre = nullptr);
    ~CapInvFisico() override;

    controles::NewSkin* NewSkin1 = nullptr;
    // (0) folio, (1) capture date, (2) warehouse, (3) observations.
    std::array<controles::sText*, 4> rtxtbox1{};
    controles::sLabel* slblALM_Descripcion = nullptr;
    controles::sLabel* MensajeALTA = nullptr;
    controles::sLabel* MensajeBaja = nullptr;
    controles::sLabel* MensajeACTUALIZADA = nullptr;
    controles::sLabel* TotalReg = nullptr;
    controles::sButton* btnIMPRIMIR = nullptr;
    RejillaConteo* FG = nullptr;
    ui::BtnBarra* BtnBarra1 = nullptr;

    DocumentoConteo& Documento() { return *doc_; }
    bool Preparada() const { return preparada_; }
    // The first activation: without warehouses the window closes; else the latest document shows.
    void Form_Activate();
    void Imprime();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Construye();
    void Conecta();
    void Muestra();
    void MuestraBarra();
    void PonFocoEn(FocoConteo foco);
    void BuscaAlmacen(bool porClave);

    std::unique_ptr<DocumentoConteo> doc_;
    bool preparada_ = false;
    bool mostrando_ = false;  // the window writes its fields itself
    bool activada_ = false;
    // Last: it goes first, before anything its callback uses.
    std::unique_ptr<ui::ActivacionVentana> activacion_;
};

}  // namespace provexa::conteo
