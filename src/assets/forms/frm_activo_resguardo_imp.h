#pragma once
// frmActivo_ResguardoImp, "Impresión de Resguardos": loads one custody receipt (its assets,
// holders, direction, department and use) and prints it once "Elaboró:" holds a name.

#include <array>

#include "assets/forms/ventana_activos.h"
#include "assets/impresion_resguardo.h"

class QRadioButton;
class QTableView;

namespace provexa::controles {
class sButton;
class sCheck;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::activos {

class ModeloReporteActivos;

class frmActivo_ResguardoImp : public VentanaActivos {
    Q_OBJECT
public:
    explicit frmActivo_ResguardoImp(QWidget* padre = nullptr);

    controles::sText* txtDato = nullptr;  // "txtDato(0)"
    controles::sButton* sButton3 = nullptr;
    controles::sLabel* lblFecha = nullptr;
    controles::sText* txtClaveDire = nullptr;
    controles::sText* txtClaveDepa = nullptr;
    controles::sLabel* lblNomTitDire = nullptr;
    controles::sLabel* lblNomTitDepa = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    QTableView* FGActivos = nullptr;
    QTableView* FGResp = nullptr;
    controles::sText* txtElaboro = nullptr;
    controles::sCheck* chkObs = nullptr;
    controles::sCheck* chkHistorial = nullptr;
    controles::sButton* btnImprimir = nullptr;
    controles::sButton* btnSalir = nullptr;

    // The receipt of the field: loaded, or every list cleared ("No existe el resguardo
    // especificado") when it has no asset in custody.
    void CargaResguardo();
    void Imprime();
    void BuscaResguardo();
    const ResguardoImp& Resguardo() const { return resguardo_; }

protected:
    bool event(QEvent* e) override;

private:
    void Limpia();
    ModeloReporteActivos* activos_ = nullptr;
    ModeloReporteActivos* responsables_ = nullptr;
    ResguardoImp resguardo_;
};

}  // namespace provexa::activos
