#pragma once
// frmOrdenEnergeticos, "Orden de Energéticos": an order for fuel, lubricant or gas for one vehicle
// and its driver. The window shows the order (orden_energeticos.h) and calls its folio, load,
// checks, save and cancellation; its lines grid is the request forms' grid run by the energy
// order's line rules. Each time it becomes active coming from another window it takes the
// company's names of the units again and frees this workstation's folio reservations of kind 10.

#include <QList>
#include <QWidget>
#include <memory>
#include <vector>

#include "purchasing/orden_energeticos.h"
#include "purchasing/renglones_energeticos.h"

class QComboBox;

namespace provexa::controles {
class sButton;
class sCheck;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::ui {
class ActivacionVentana;
}

namespace provexa::solicitudes {
class RejillaSMS;
}

namespace provexa::compras {

class frmOrdenEnergeticos : public QWidget {
    Q_OBJECT
public:
    explicit frmOrdenEnergeticos(QWidget* padre = nullptr);
    ~frmOrdenEnergeticos() override;

    controles::sText* txtFolio = nullptr;
    controles::sText* txtFecha = nullptr;
    controles::sLabel* MensajeALTA = nullptr;
    controles::sLabel* MensajeCANCELA = nullptr;
    controles::sLabel* lblDireccion = nullptr;
    controles::sLabel* lblSubDireccion = nullptr;
    controles::sLabel* lblDepartamento = nullptr;
    controles::sText* txtClaveDire = nullptr;
    controles::sLabel* lblNomTitDire = nullptr;
    controles::sText* txtClaveSubDire = nullptr;
    controles::sText* txtClaveDepa = nullptr;
    controles::sLabel* lblNomTitDepa = nullptr;
    controles::sText* txtClavePROVEEDOR = nullptr;
    controles::sLabel* lblNombrePROVEEDOR = nullptr;
    controles::sCheck* chkParticular = nullptr;
    controles::sText* txtVehiculo = nullptr;
    controles::sLabel* lblNombreVehiculo = nullptr;
    controles::sText* txtConductor = nullptr;
    controles::sLabel* lblNombreConductor = nullptr;
    controles::sText* txtVehiculoDesc = nullptr;
    controles::sText* txtConductorNom = nullptr;
    QComboBox* txtTipo = nullptr;
    QComboBox* txtCuenta = nullptr;
    controles::sText* txtObservaciones = nullptr;
    controles::sText* txtObservaciones2 = nullptr;
    controles::sText* txtObservaciones3 = nullptr;
    QList<controles::sText*> txtCentroCOSTO;  // "txtCentroCOSTO(i)": one box per cost-centre level
    controles::sLabel* lblNOMCTAS = nullptr;
    solicitudes::RejillaSMS* FG = nullptr;
    controles::sLabel* lblSUBTOTAL = nullptr;
    controles::sLabel* lblIMPUESTO = nullptr;
    controles::sLabel* lblTOTAL = nullptr;
    controles::sButton* cmdNuevo = nullptr;
    controles::sButton* cmdGrabar = nullptr;
    controles::sButton* cmdEliminar = nullptr;
    controles::sButton* cmdImprimir = nullptr;
    controles::sButton* cmdSalir = nullptr;

    bool Preparada() const { return preparada_; }
    OrdenEnergeticos& Orden() { return orden_; }

    // A new order under the next folio.
    void Nuevo();
    // The order of the folio typed: loaded, or a new one under that folio.
    void BuscarFolio(int32_t folio);
    // cmdGrabar: the checks, the save; a new order asks whether to print and starts another.
    bool Grabar();
    void Eliminar();
    void Imprimir();

private:
    void Construye(const QString& mascaraCCosto);
    void Conecta();
    void Restaura();
    void ControlesHaDe(bool activos);
    void LeeEncabezado();
    void LeeEncabezadoEn(EncabezadoOE& e) const;
    // The order as stored, as the window shows it; printing waits while the screen differs.
    void RecuerdaGuardado();
    bool HayCambiosSinGuardar() const;
    void ActualizaImprimir();
    void MuestraOrden();
    void MuestraNombres();
    void MuestraTotales();
    void MuestraParticular(bool particular);
    void RotulaUnidades();
    void AlActivarse(bool activa);
    void AplicaEfecto(const EfectoRenglon& e);
    void BuscaCuenta(int nivel, const QString& superiores);
    void SaleCCosto();
    void MuestraCCostoOrden();
    void Enfoca(CampoOE campo);

    ConexionRef con_;
    ConfiguracionOE config_;
    OrdenEnergeticos orden_;
    std::unique_ptr<ReglasRenglonesOE> reglas_;
    std::unique_ptr<ui::ActivacionVentana> activacion_;
    EncabezadoOE encabezadoGuardado_;
    std::vector<LineaSolicitud> lineasGuardadas_;
    bool preparada_ = false;
    bool mostrando_ = false;  // the form writes its fields: their change handlers stay quiet
};

}  // namespace provexa::compras
