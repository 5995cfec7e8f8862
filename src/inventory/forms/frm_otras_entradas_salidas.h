#pragma once
// frmOtrasEntradasSalidas, "Otras Entradas/Salidas": captures, saves, browses, cancels and
// processes the other stock entries and exits of a warehouse. The window shows the document
// (inventory/movements/documento_oes.h) and hands every field change, option, toolbar event and
// grid event to it; the lines are the shared editable grid, and FgALMACEN shows the existence
// of the product in every warehouse while a line is captured.

#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "inventory/movements/documento_oes.h"
#include "ui/forms/activacion_ventana.h"

class QRadioButton;
class QTableWidget;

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

namespace provexa::oes {

// Fills a warehouse panel (three columns, headings in its first row) with the rows of
// FgALMACEN: it is cleared, shown and given rows as needed. Any form with such a panel uses it.
void LlenaFgALMACEN(QTableWidget* panel, const std::vector<QStringList>& filas);
// A panel of three columns "Alm.", "Nombre" and "Exist.", hidden.
QTableWidget* CreaFgALMACEN(QWidget* padre);

// The product search of a stock movement's grid (F2 alphabetical from `texto`, F3 numeric): the
// code chosen, or nothing.
std::optional<QString> BuscaProductoMovimiento(QWidget* padre, bool numerico, const QString& texto);

class frmOtrasEntradasSalidas : public QWidget {
    Q_OBJECT
public:
    explicit frmOtrasEntradasSalidas(QWidget* padre = nullptr);
    ~frmOtrasEntradasSalidas() override;

    controles::NewSkin* NewSkin1 = nullptr;
    // (0) movement type, (1) origin/destination, (2) warehouse, (3) observations, (6) folio,
    // (7) date; 4 and 5 do not exist.
    std::array<controles::sText*, 8> stxtCES{};
    std::array<controles::sLabel*, 3> slblCES{};
    QRadioButton* opcENTRADA = nullptr;
    QRadioButton* opcSALIDA = nullptr;
    controles::sLabel* slabel1 = nullptr;  // "Tipo de Entrada:" / "Tipo de Salida:"
    controles::sLabel* Label6 = nullptr;   // "Label6(1)": "Clave de ORIGEN" / "Clave de DESTINO"
    controles::sLabel* MensajeALTA = nullptr;
    controles::sLabel* MensajeACTUALIZADA = nullptr;
    controles::sLabel* MensajeBAJA = nullptr;
    catalogos::VistaRejilla* dtb = nullptr;
    QTableWidget* FgALMACEN = nullptr;
    controles::sLabel* lblRenglones = nullptr;
    controles::sLabel* lblTCant = nullptr;  // "lblTCant(0)"
    controles::sLabel* TOTAL = nullptr;
    ui::BotonMultiEstilo* btnIMPRIMIR = nullptr;
    ui::BotonMultiEstilo* btnPROCESAR = nullptr;
    ui::BtnBarra* BtnBarra1 = nullptr;

    DocumentoOES& Documento() { return *doc_; }
    bool Preparada() const { return preparada_; }
    // The first activation: the catalogue checks (the window closes without them), then the
    // company's latest document.
    void Form_Activate();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Construye();
    void Conecta();
    void Muestra();
    void PonFocoEn(FocoOES foco);
    void Busca(CampoOES campo, bool numerico);
    std::optional<QString> BuscaProducto(bool numerico, const QString& texto);

    std::unique_ptr<DocumentoOES> doc_;
    bool preparada_ = false;
    bool mostrando_ = false;  // the window writes its fields itself
    bool activada_ = false;
    // Last: it goes first, before anything its callback uses.
    std::unique_ptr<ui::ActivacionVentana> activacion_;
};

}  // namespace provexa::oes
