#pragma once
// The window of a stock document (other entries and exits, requisition returns): the widgets
// and wiring every such window has alike — the banner, the movement kind options, the folio,
// type and date fields, the ALTA / ACTUALIZADA / DADO DE BAJA banners, the lines grid, the line
// count and totals, Impimir, Procesar and the record toolbar — over the document's controller
// (inventory/documento_stock/control_documento_stock.h). A window adds its own header fields
// and where they go.

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "inventory/documento_stock/control_lineas_movimiento.h"
#include "ui/forms/activacion_ventana.h"

class QGridLayout;
class QRadioButton;
class QVBoxLayout;

namespace provexa::controles {
class NewSkin;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::ui {
class BtnBarra;
class BotonMultiEstilo;
class Localizar;
}  // namespace provexa::ui

namespace provexa::catalogos {
class RejillaDatos;
class VistaRejilla;
}  // namespace provexa::catalogos

namespace provexa::stock {

class VentanaDocumentoStock : public QWidget {
    Q_OBJECT
public:
    ~VentanaDocumentoStock() override;

    controles::NewSkin* NewSkin1 = nullptr;
    // (0) movement type, (1) origin/destination, (2) warehouse, (3) observations, (6) folio,
    // (7) date; 4 and 5 do not exist.
    std::array<controles::sText*, 8> stxtCES{};
    std::array<controles::sLabel*, 3> slblCES{};
    QRadioButton* opcENTRADA = nullptr;
    QRadioButton* opcSALIDA = nullptr;
    controles::sLabel* slabel1 = nullptr;  // "Tipo de Entrada:" / "Tipo de Salida:"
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

    bool Preparada() const { return preparada_; }
    // The first activation: the catalogue checks (the window closes without them), then the
    // latest document.
    void Form_Activate();

protected:
    // A window named `nombre`, titled `titulo`, with help topic `ayuda`, deleted when closed.
    VentanaDocumentoStock(const QString& nombre, const QString& titulo, int ayuda, QWidget* padre);

    // The document shown, owned by the window; the window is ready once Arma has run.
    void PonDocumento(std::unique_ptr<ControlLineasMovimiento> doc);
    // Prepares `doc`, takes it and builds the window (Arma); a document that cannot be prepared
    // leaves the window unready.
    void Inicia(std::unique_ptr<ControlLineasMovimiento> doc);
    ControlLineasMovimiento& Doc() { return *doc_; }
    const ControlLineasMovimiento& Doc() const { return *doc_; }

    // A field of the header: its index in stxtCES, its kind (sText) and its help line.
    struct CampoVentana {
        int indice;
        int tipo;
        const char* ayuda;
    };
    controles::sLabel* Etiqueta(const QString& texto, const QString& nombre = {});
    // The banner, the header fields and the first rows of the header frame (options and folio;
    // type and date): the frame's grid, for the window's own rows.
    QGridLayout* CreaEncabezado(QVBoxLayout* raiz, const QString& banner, const std::vector<CampoVentana>& campos);
    // The ALTA / ACTUALIZADA / DADO DE BAJA banners at rows `fila`.. of the header grid.
    void CreaBanners(QGridLayout* g, int fila, int filas);
    // The lines grid over the document's data.
    catalogos::VistaRejilla* CreaRejilla(catalogos::RejillaDatos& datos);
    // Line count, totals, Impimir, Procesar and the toolbar.
    void CreaPie(QVBoxLayout* raiz);
    // The wiring alike in every stock window; `campo` hands a header field's check and change to
    // the document.
    void ConectaComun();
    void ConectaCampo(controles::sText* t, const std::function<bool(const QVariant&)>& valida,
                      const std::function<void(const QVariant&)>& modificado);
    // Builds the window (Construye, Conecta) and shows the document; then waits for activation.
    void Arma();

    // What every stock window shows alike.
    void MuestraComun();
    void PonFocoEn(FocoStock foco);

    // The window's own parts.
    virtual void Construye() = 0;
    virtual void Conecta() = 0;
    virtual void Muestra() = 0;
    // The widget of a focus the common fields do not hold.
    virtual QWidget* CampoDeFoco(FocoStock) { return nullptr; }
    virtual void AlCerrar() {}
    // Guardar, the toolbar's or a key's: with its own context.
    void GuardaConContexto();

    std::optional<QString> BuscaProducto(bool numerico, const QString& texto);
    // A header catalogue of keys up to three digits, ordered by key when `numerico`.
    static void PreparaCatalogo(ui::Localizar& dlg, bool numerico);
    // The catalogue of the entry or exit types of the movement kind chosen.
    void PonCatalogoTipos(ui::Localizar& dlg) const;

    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    bool mostrando_ = false;  // the window writes its fields itself

private:
    std::unique_ptr<ControlLineasMovimiento> doc_;
    bool preparada_ = false;
    bool activada_ = false;
    // Last: it goes first, before anything its callback uses.
    std::unique_ptr<ui::ActivacionVentana> activacion_;
};

}  // namespace provexa::stock
