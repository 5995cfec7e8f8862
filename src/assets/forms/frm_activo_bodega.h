#pragma once
// frmActivo_Bodega: the assets in storage as a grid, the return of one to the warehouse and the
// report of the list, over the storage rules.

#include "assets/bodega_activos.h"
#include "assets/forms/ventana_activos.h"

class QTableView;

namespace provexa::controles {
class sButton;
class sCheck;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::activos {

class ModeloBodega : public ModeloFilasActivos<FilaBodega> {
public:
    using ModeloFilasActivos::ModeloFilasActivos;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
};

class frmActivo_Bodega : public VentanaActivos {
    Q_OBJECT
public:
    explicit frmActivo_Bodega(QWidget* padre = nullptr);

    controles::sText* txtClave = nullptr;
    controles::sLabel* lblDescripcion = nullptr;
    controles::sCheck* chkEnviar = nullptr;
    QTableView* FG = nullptr;
    controles::sButton* btnModificar = nullptr;
    controles::sButton* btnImprimir = nullptr;
    controles::sButton* btnSalir = nullptr;

    ModeloBodega& Modelo() { return *modelo_; }

    void Llena();
    // A double-click on the grid's row.
    void EligeFila(int fila);
    void CambiaClave();
    void Regresa();
    void Imprime();

private:
    void Reinicia();

    ModeloBodega* modelo_ = nullptr;
};

}  // namespace provexa::activos
