#pragma once
// frmActivo_Personal: the personnel catalogue window over CatalogoPersonal. Three situations:
// idle (only the key), a new employee (after Yes to adding an unknown key: name, then direction
// and department, saved by btnGrabar) and an employee shown (by Enter on his key, a double-click
// in the list or a key that the list holds: renamed by Enter in the name box, his department
// saved by btnMODIFICAR, withdrawn by btnBorrar).

#include "assets/catalogo_personal.h"
#include "assets/forms/ventana_activos.h"

class QTableView;

namespace provexa::controles {
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::activos {

class ModeloPersonal : public ModeloFilasActivos<FilaPersonal> {
public:
    using ModeloFilasActivos::ModeloFilasActivos;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
};

class frmActivo_Personal : public VentanaActivos {
    Q_OBJECT
public:
    explicit frmActivo_Personal(QWidget* padre = nullptr);

    controles::sText* txtClave = nullptr;
    controles::sText* txtNombre = nullptr;
    controles::sText* txtClaveDire = nullptr;
    controles::sText* txtClaveDepa = nullptr;
    controles::sLabel* lblNomTitDire = nullptr;
    controles::sLabel* lblNomTitDepa = nullptr;
    QTableView* FG = nullptr;
    controles::sButton* btnGrabar = nullptr;
    controles::sButton* btnMODIFICAR = nullptr;
    controles::sButton* btnBorrar = nullptr;
    controles::sButton* btnImprimir = nullptr;
    controles::sButton* btnSalir = nullptr;

    ModeloPersonal& Modelo() { return *modelo_; }
    bool EmpleadoCargado() const { return cargado_; }

    // The handlers, as the keys and buttons run them.
    void LlenaListaPersonal();
    void EnterClave();
    void EnterNombre();
    void CargaPersonal(int32_t clave);
    void Grabar();
    void Modificar();
    void Borrar();

protected:
    // Tab on a new employee's name moves on as Enter does: the direction and department are
    // still disabled, and Tab would pass them by.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int32_t Clave() const;
    void PonDireccion(int direccion, const QString& nombre);
    void LimpiaAreas();
    void MuestraEnLista(int32_t clave);

    CatalogoPersonal catalogo_;
    ModeloPersonal* modelo_ = nullptr;
    bool cargado_ = false;
};

}  // namespace provexa::activos
