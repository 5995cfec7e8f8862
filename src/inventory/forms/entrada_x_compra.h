#pragma once
// EntradaXCompra, "Entrada Por Compra": the warehouse receives goods against a purchase order.
// The window shows the receipt model (inventory/receipts) and runs its record operations: the
// last receipt on opening, New with a reserved folio, a folio typed, the navigation, Cancel,
// Other and Close. Its line grid is the shared editable grid driven by the receipt's grid rules;
// the totals come from CalculaTotales. Its marks belong to the window: a new window starts clean.

#include <QWidget>
#include <array>
#include <memory>

#include "catalogs/rejilla_datos.h"
#include "inventory/receipts/entrada_compra.h"
#include "inventory/receipts/estado_entrada.h"
#include "inventory/receipts/facturas_entrada.h"
#include "inventory/receipts/rejilla_entrada.h"
#include "inventory/receipts/rejilla_facturas.h"
#include "inventory/forms/vista_entrada.h"

class QRadioButton;

namespace provexa::controles {
class NewSkin;
class sButton;
class sFrame;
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

namespace provexa::entradas {

// The figures under the grid (lblTCant, lblDescuento, SubTotal, Impuestos, TOTAL) are
// FigurasEntrada's.
class EntradaXCompra : public QWidget, private AnfitrionRejillaEntrada, private AnfitrionFacturas, public FigurasEntrada {
    Q_OBJECT
public:
    explicit EntradaXCompra(QWidget* padre = nullptr);
    ~EntradaXCompra() override;

    controles::NewSkin* NewSkin1 = nullptr;
    std::array<controles::sText*, kCamposEntrada> rtxtbox1{};  // "rtxtbox1(i)"
    std::array<QRadioButton*, 2> Option1{};                    // "Flete Facturado", "Flete Por Pagar"
    std::array<controles::sLabel*, 7> Label3{};                // expense totals, total, discount
    controles::sLabel* lblProveedor = nullptr;                 // the supplier's name
    controles::sFrame* Frame2 = nullptr;  // "Gastos"
    controles::sFrame* MensajeALTA = nullptr;
    controles::sFrame* Frame5 = nullptr;
    controles::sLabel* MensajeBAJA = nullptr;
    controles::sLabel* lblReferencia = nullptr;
    controles::sButton* cmdFacturas = nullptr;
    ui::BotonMultiEstilo* Command5 = nullptr;     // "Procesar"
    ui::BotonMultiEstilo* btnIMPRIMIR = nullptr;  // "Impimir"
    catalogos::VistaRejilla* dtb = nullptr;
    ui::BtnBarra* BtnBarra1 = nullptr;
    // The invoice panel.
    controles::sFrame* fraFacturas = nullptr;
    catalogos::VistaRejilla* fgFacturas = nullptr;
    controles::sLabel* lblNombreDirectorio = nullptr;
    controles::sLabel* lblTotalFac = nullptr;
    controles::sButton* cmdAceptarFac = nullptr;

    // The record operations: 5 new folio, 6 first, 7 previous, 8 next, 9 last; any other loads
    // the folio of field 0.
    void EjecutaOperacion(int op);
    catalogos::RejillaDatos& Rejilla() { return datos_; }
    RejillaEntrada& ReglasRejilla() { return *rejilla_; }
    bool Cambiado() const { return cambios_; }
    // The toolbar's handlers, as its buttons raise them.
    void Alta();
    void Cambio();
    void Navega(int op);
    void Cancelar();
    void Otro();
    void Cerrar();
    // Leaving the folio field: the receipt of the folio typed, or a new one under it.
    void SaleFolio();
    // Leaving the order field: its checks, and with a new order its lines copied.
    void SaleOrden();
    // Leaving the date field: the process-date rule.
    void SaleFecha();
    // Leaving the supplier field (a captured receipt's, once edited): an unknown key told and
    // the focus kept; a known one named, its discounts proposed and its expense fields set.
    void SaleProveedor();
    // The supplier search (F2 alphabetical, F3 numeric); a chosen key is checked as on leaving.
    void CatalogoProveedores(bool numerico);
    // Save: the button's checks, then the receipt saved (op 3). True when the receipt shown is
    // stored as it stands (saved now or nothing to save).
    bool Guardar();
    // "Procesar": the warehouses, the confirmation, the save of pending changes, then the stored
    // receipt posted to stock and shown again.
    void Procesar();
    // Cancel the receipt (op 4 after its questions).
    void Baja();
    // The receipt as the controls hold it.
    EntradaCompra Lee() const;
    catalogos::RejillaDatos& RejillaFacturasDatos() { return datosFacturas_; }
    RejillaFacturas& ReglasFacturas() { return *facturas_; }
    // "Relación de Facturas": the panel shown on its first invoice.
    void MuestraFacturas(int fila = 0);
    // "Impimir": the receipt printed as the window shows it.
    void Imprime();
    // The receipt's figures from the grid and the header as they stand.
    void CalculaTotales() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Construye();
    void Conecta();
    void ConectaGastos();
    void Muestra(const EntradaCompra& e);
    void AplicaEstado(const EstadoEntrada& s);
    void LimpiaPantalla();
    void PonBarra(const ui::EstadoBarra& barra);
    ui::EstadoBarra Barra() const;
    void MuestraEtiquetas(const EtiquetasEntrada& et);
    // With changes, asks whether to save them: false when the user wants them kept (the
    // operation stops); otherwise the changed mark is cleared.
    bool PreguntaCambios(const QString& texto);
    // Leaving an expense field does nothing while closing or once after a skip-once mark.
    bool SaltaSalidaGasto();
    // The same for the date, order and supplier fields, which also do nothing while the window
    // fills its controls.
    bool SaltaSalidaCampo();
    void SaleGastoImporte(int k);
    void SaleGastoImpuesto(int k);
    void EntraGastoImpuesto(int k);
    void EnfocaCampo(int i);

    // The grid's requests.
    void MarcaCambio() override;
    std::optional<QString> BuscaAlmacen(bool numerico, const QString& texto) override;
    std::optional<QString> BuscaProducto(bool numerico, const QString& texto) override;
    void EnviaAtras() override;
    void AbreProducto(const QString& codigo) override;
    void FocoABarra() override;
    void FocoAReferencia() override;
    void LineaAyuda(const QString& texto) override;
    // The invoice panel's requests.
    void MuestraTotal(const QString& total) override;
    void MuestraNombreDirectorio(const QString& nombre) override;
    QString NombreDirectorio(const FacturasEntrada& f, int factura, const QString& titulo) override;
    std::optional<std::pair<QString, QString>> BuscarDirectorio() override;
    void ConstruyeFacturas();

    ConexionRef con_;
    PanelFacturasEntrada panelFacturas_;
    catalogos::RejillaDatos datos_;
    std::unique_ptr<RejillaEntrada> rejilla_;
    EntradaCompra entrada_;       // the receipt last shown
    Moneda porcentajeIva_;        // the default tax of an expense (tax type 1)
    bool cambios_ = false;        // changed mark
    bool raton_ = false;          // mouse-press mark
    bool cerrando_ = false;       // closing mark
    bool fallo_ = false;          // last operation failed
    bool tablaVacia_ = false;     // Last found no receipt
    bool regresaAlta_ = false;    // return-to-New mark
    bool mostrando_ = false;      // the window fills its controls: no edit marks
    bool folioTecleado_ = false;  // the user typed in the folio field since it was last left
    bool ordenCambiada_ = false;  // order-changed mark
    bool proveedorCambiado_ = false;  // the supplier field was edited since it was last checked
    bool totalesExcedidos_ = false;  // a figure shown is blank, past the money type (told once)
    QString ordenRecordada_;      // the order field's text when it last took the focus unchanged
    catalogos::RejillaDatos datosFacturas_;
    std::unique_ptr<RejillaFacturas> facturas_;
};

}  // namespace provexa::entradas
