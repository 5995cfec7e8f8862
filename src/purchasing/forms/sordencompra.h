#pragma once
// SOrdenCOMPRA, "Generación / Impresión de Orden de Compra": a supplier's quotation of an
// ordinary or urgent request shown as a purchase order. The three key fields (purchasing
// number, group, number) load the quotation with its request, supplier and, when it already
// has an order, that order; the user may lower quantities, correct the subtotal and tax by
// cents, choose "Compra" or "Trabajo" and the warehouse or direct charge. The cheque-request
// forms reopen it as a viewer of an issued order (AbreOrdenCompra) and read its summary.

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "platform/dialogs/dialogos.h"
#include "purchasing/forms/cabeza_orden.h"
#include "purchasing/llave_cotizacion.h"
#include "purchasing/orden_compra.h"
#include "purchasing/totales_orden.h"

class QCheckBox;
class QFrame;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;

namespace provexa::compras {

// What the cheque-request forms read of the order shown.
struct ResumenOrden {
    QString proveedor;      // the supplier's name
    QString folio;          // lblFolioORDEN
    QString solicitud;      // lblFolioSol
    QString consecutivo;    // txtConsecutivo
    QString total;          // lblTOTAL
    QString obseCuadro;
    QString observaciones;  // txtObservaciones of the direct order, as edited
};

// How the window is opened from outside: as a viewer of an issued order (no reprint question),
// on a quotation key, with the order folio to show; `alCerrar` is told when the window closes.
struct AperturaOrden {
    // Raised by the cheque request's order locator: the load skips the reprint question. It
    // travels with this one opening, so only the load it is meant for sees it.
    bool gDesdeSolicitudCheque = false;
    LlaveCotizacion llave;
    int32_t folio = 0;
    std::function<void()> alCerrar;
};

class SOrdenCOMPRA : public QWidget, public CamposCabezaOrden, public CamposOrdenEmitida {
    Q_OBJECT
public:
    explicit SOrdenCOMPRA(QWidget* padre = nullptr);
    ~SOrdenCOMPRA() override;

    static constexpr int kColumnasFG = 17;

    controles::sText* txtConsecutivo = nullptr;
    controles::sText* txtGRUPO = nullptr;
    controles::sText* txtNUMERO = nullptr;
    std::array<QRadioButton*, 3> Option1{};  // 1 "Ordinaria", 2 "Urgente"
    QFrame* Frame1 = nullptr;
    controles::sText* txtFechaElab = nullptr;
    std::array<QToolButton*, 2> udSubTotal{};  // up, down
    std::array<QToolButton*, 2> udIVA{};
    controles::sButton* btnIMPRIMIR = nullptr;
    controles::sButton* btnOTRO = nullptr;
    controles::sButton* btnSALIR = nullptr;
    controles::sButton* BtnImpSolChe = nullptr;

    // Clears the window for another quotation.
    void Restaura();
    // The checks of the key fields as each is left; the number's loads the quotation.
    void AceptaConsecutivo();
    void AceptaGrupo();
    void AceptaNumero();
    // Loads the quotation of the three key fields (txtNumero_LostFocus).
    void txtNumero_LostFocus();
    // Issues the order shown, or prints it again (btnIMPRIMIR).
    void btnIMPRIMIR_Click();
    // No action in this window; the cheque-request locator calls it.
    // Opens the cheque-request window for the order shown (a request already open is closed).
    void BtnImpSolChe_Click();
    // A quantity typed in row `fila` (from 1) of the grid.
    void CambiaCantidad(int fila, const QString& texto);
    // The cent corrections of the subtotal and the tax (`sentido` > 0 up).
    void CorrigeSubtotal(int sentido);
    void CorrigeImpuesto(int sentido);
    void CorrigeTotales(Moneda subtotal, Moneda impuesto);
    // Opens the window on an issued order (the cheque-request forms).
    void Abre(const AperturaOrden& apertura);

    // What the order's generation uses.
    const orden::OrdenCompraCargada& Orden() const { return orden_; }
    const orden::TotalesOrden& Totales() const { return totales_; }
    bool OrdenNueva() const { return ordenNueva_; }
    int RenglonesCargados() const { return int(orden_.renglones.size()); }
    bool VerificarPrecioCero() const;
    bool VerificarCantidadPedida() const;
    QString DatosBITdeOC() const { return orden::DatosBITdeOC(orden_.renglones); }
    ResumenOrden Resumen() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Construye();
    void LimpiaGrid();
    void MuestraOrden();
    void MuestraRenglon(int fila, const orden::RenglonOrden& r);
    void CalculaTotales();
    void MuestraTotales();
    void SeleccionaOpcion(std::array<QRadioButton*, 3>& o, int i);
    LlaveCotizacion Llave() const;
    // A key step's check answered: true when accepted; else false, a failure reported or the
    // refusal told under `titulo` with the focus back on `campo`.
    bool LlaveAceptada(const RevisionLlave& r, controles::sText* campo, Icono icono, const QString& titulo);
    void ImprimeNueva();
    void ImprimeExistente();
    void Reanuda();
    int TipoOrden() const;
    int32_t Entrega() const;

    orden::OrdenCompraCargada orden_;
    orden::TotalesOrden totales_;
    bool cargando_ = false;
    bool ordenNueva_ = false;
    bool visor_ = false;
    std::function<void()> alCerrar_;
};

// Opens the purchase-order window (or takes the one open) on an issued order.
SOrdenCOMPRA* AbreOrdenCompra(const AperturaOrden& apertura);

void RegistraSOrdenCOMPRA();

namespace textos::ordencompra {
inline const QString kTituloCompras = QStringLiteral("COMPRAS");
inline const QString kTituloError = QStringLiteral("ERROR");
inline const QString kTituloMensaje = QStringLiteral("MENSAJE");
}  // namespace textos::ordencompra

}  // namespace provexa::compras
