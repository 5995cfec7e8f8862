#pragma once
// frmDEVREQUISICIONES, "DEVOLUCIÓN de REQUISICIONES al ALMACEN": captures, saves, browses,
// cancels and processes the returns of processed requisitions. The window shows the return
// (inventory/devoluciones/documento_devrq.h) and hands every field change, option, toolbar
// event and grid event to it; the lines are the shared editable grid, with one column per
// account and cost-centre level when the company has the accounting link.

#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "inventory/devoluciones/documento_devrq.h"
#include "ui/forms/activacion_ventana.h"

class QRadioButton;

namespace provexa::controles {
class NewSkin;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::ui {
class BtnBarra;
class BotonMultiEstilo;
}  // namespace provexa::ui

namespace provexa::catalogos {
class VistaRejilla;
}

namespace provexa::devrq {

class frmDEVREQUISICIONES : public QWidget {
    Q_OBJECT
public:
    explicit frmDEVREQUISICIONES(QWidget* padre = nullptr);
    ~frmDEVREQUISICIONES() override;

    controles::NewSkin* NewSkin1 = nullptr;
    // (0) movement type, (1) origin/destination, (2) warehouse, (3) observations, (6) folio,
    // (7) date; 4 and 5 do not exist.
    std::array<controles::sText*, 8> stxtCES{};
    std::array<controles::sLabel*, 3> slblCES{};
    controles::sText* txtFolREQUISICION = nullptr;
    controles::sText* txtClaveDire = nullptr;
    controles::sText* txtClaveDepa = nullptr;
    controles::sText* txtCuentaMAYOR = nullptr;
    std::vector<controles::sText*> txtCentrodeCostos;
    controles::sLabel* lblNomTitDire = nullptr;
    controles::sLabel* lblNomTitDepa = nullptr;
    QRadioButton* opcENTRADA = nullptr;
    QRadioButton* opcSALIDA = nullptr;
    controles::sLabel* slabel1 = nullptr;
    controles::sLabel* MensajeALTA = nullptr;
    controles::sLabel* MensajeACTUALIZADA = nullptr;
    controles::sLabel* MensajeBAJA = nullptr;
    catalogos::VistaRejilla* dtb = nullptr;
    controles::sLabel* lblRenglones = nullptr;
    controles::sLabel* lblTCant = nullptr;  // "lblTCant(0)"
    controles::sLabel* TOTAL = nullptr;
    ui::BotonMultiEstilo* btnIMPRIMIR = nullptr;
    ui::BotonMultiEstilo* btnPROCESAR = nullptr;
    ui::BtnBarra* BtnBarra1 = nullptr;

    DocumentoDevRq& Documento() { return *doc_; }
    bool Preparada() const { return preparada_; }
    void Form_Activate();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Construye();
    void Conecta();
    void Muestra();
    void PonFocoEn(FocoDevRq foco);
    void BuscaTipo(bool numerico);
    std::optional<QString> BuscaProducto(bool numerico, const QString& texto);

    std::unique_ptr<DocumentoDevRq> doc_;
    bool preparada_ = false;
    bool mostrando_ = false;
    bool activada_ = false;
    std::unique_ptr<ui::ActivacionVentana> activacion_;
};

}  // namespace provexa::devrq
