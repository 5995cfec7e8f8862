#pragma once
// SOrdenCOMPRAD, "Orden de COMPRA DIRECTA": the purchase order of a contract or assigned
// request, whose supplier and prices are the request's. The request form hands the request over
// (its number is never typed); the cheque-request locator opens it as a viewer of an issued
// order. Only the brand and the delivery days of the lines can be edited.

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "core/forms/registro_formas.h"
#include "purchasing/forms/cabeza_orden.h"
#include "purchasing/carga_solicitud_orden.h"
#include "purchasing/forms/sordencompra.h"
#include "purchasing/origen_solicitud_orden.h"
#include "purchasing/totales_orden.h"

class QRadioButton;
class QTableWidget;
class QTableWidgetItem;

namespace provexa::compras {

class SOrdenCOMPRAD : public QWidget, public FormaConContexto, public CamposCabezaOrden, public CamposOrdenEmitida {
    Q_OBJECT
public:
    explicit SOrdenCOMPRAD(QWidget* padre = nullptr);
    ~SOrdenCOMPRAD() override;

    static constexpr int kColumnasFG = 16;

    controles::sText* txtConsecutivo = nullptr;
    std::array<QRadioButton*, 4> Option1{};  // 1 "Contrato", 2 "Asignada Ordinaria", 3 "Asignada Urgente"
    controles::sText* txtObservaciones = nullptr;
    controles::sLabel* lblCentroCosto = nullptr;
    controles::sLabel* Label10 = nullptr;
    controles::sButton* btnIMPRIMIR = nullptr;
    controles::sButton* btnSALIR = nullptr;

    // The request handed over by the request form (after the window is shown).
    void AplicaDespuesDeMostrar(const ContextoApertura& contexto) override;
    // Opens the window on request `apertura.llave.consecCOM`: as a viewer (no question, no
    // budget check) or as the request form does. Another request replaces the one shown.
    void Abre(const AperturaOrden& apertura, bool asignada);
    // Clears the window; the request's labels, observations and terms stay.
    void Restaura();
    // Issues the order shown, or prints it again.
    void btnIMPRIMIR_Click();
    // Opens the cheque-request window for the order shown.
    void BtnImpSolChe_Click();
    // A brand or delivery time typed in row `fila` (from 1); false when refused.
    bool CambiaCelda(int fila, int columna, const QString& texto);

    const orden::SolicitudOrdenCargada& Solicitud() const { return solicitud_; }
    bool OrdenNueva() const { return ordenNueva_; }
    int RenglonesCargados() const { return int(solicitud_.orden.renglones.size()); }
    int32_t CLAVEPROV() const { return solicitud_.orden.proveedor.clave; }
    ResumenOrden Resumen() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Construye();
    void LimpiaGrid();
    void Muestra(bool visor);
    void CalculaTotales();
    void SeleccionaOpcion(QRadioButton* o);
    int TipoOrden() const;
    int32_t Entrega() const;
    void ImprimeNueva();
    void ImprimeExistente();
    orden::OrdenImpresa Impresa(int32_t folio, const orden::DatosAdicionalesOrden& datos) const;

    orden::SolicitudOrdenCargada solicitud_;
    orden::TotalesOrden totales_;
    orden::TerminosOrdenDirecta terminos_;
    bool cargando_ = false;
    bool ordenNueva_ = false;
    std::function<void()> alCerrar_;
};

void RegistraSOrdenCOMPRAD();

}  // namespace provexa::compras
