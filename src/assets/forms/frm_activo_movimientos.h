#pragma once
// frmActivo_Movimientos: moves an asset of the warehouse back to the warehouse as a fresh
// location, into storage or to another place, optionally changing its classification, over
// the movement rules.

#include "assets/forms/ventana_activos.h"
#include "assets/movimientos_activos.h"

class QButtonGroup;
class QRadioButton;

namespace provexa::controles {
class sButton;
class sCheck;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::activos {

class frmActivo_Movimientos : public VentanaActivos {
    Q_OBJECT
public:
    explicit frmActivo_Movimientos(QWidget* padre = nullptr);

    controles::sText* txtClave = nullptr;
    controles::sText* txtInven = nullptr;
    controles::sButton* btnBuscaCLAVE = nullptr;
    controles::sButton* btnBuscaINV = nullptr;
    controles::sLabel* lblDescripcion = nullptr;
    controles::sLabel* lblFecha = nullptr;
    controles::sLabel* lblClasificacionActual = nullptr;
    controles::sLabel* lblUbicacion = nullptr;
    QRadioButton* optAlmacen = nullptr;
    QRadioButton* optBodega = nullptr;
    QRadioButton* optOtro = nullptr;
    controles::sText* txtNuevaUbicacion = nullptr;
    controles::sCheck* chkClasificacion = nullptr;
    controles::sText* txtClasificacion = nullptr;
    controles::sLabel* lblClasificacion = nullptr;
    controles::sText* txtObservaciones = nullptr;
    controles::sButton* btnNuevo = nullptr;
    controles::sButton* btnGuardar = nullptr;
    controles::sButton* btnSalir = nullptr;

    // The handlers, as the fields and buttons run them.
    void CambiaClave();
    void CambiaInventario();
    void EligeDestino(DestinoMovimiento d);
    void CambiaClasificacion();
    void Guardar();
    void Nuevo();

private:
    DestinoMovimiento Destino() const;
    void SinDestino();
    void Limpia(controles::sText* foco, bool deshabilita);
    void Busca(bool porInventario);

    QButtonGroup* destinos_ = nullptr;
};

}  // namespace provexa::activos
