#pragma once
// frmActivos_Historial, "Historial Resguardos": one asset chosen by key or inventory number,
// its general data, its current holders with its receipt number and the holders of the
// receipts its receipt replaced; and their printout.

#include "assets/forms/ventana_activos.h"
#include "assets/historial_resguardo.h"

class QTableView;

namespace provexa::controles {
class sButton;
class sCheck;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::activos {

class ModeloReporteActivos;

class frmActivos_Historial : public VentanaActivos {
    Q_OBJECT
public:
    explicit frmActivos_Historial(QWidget* padre = nullptr);

    controles::sText* txtClave = nullptr;
    controles::sText* txtInventario = nullptr;
    controles::sButton* btnBuscaClave = nullptr;
    controles::sButton* btnBuscaInventario = nullptr;
    controles::sText* txtGrupo = nullptr;
    controles::sText* txtSubGrupo = nullptr;
    controles::sLabel* lblDescripcion = nullptr;
    controles::sLabel* lblMarca = nullptr;
    controles::sLabel* lblModelo = nullptr;
    controles::sLabel* lblSerie = nullptr;
    controles::sLabel* lblTipo = nullptr;
    controles::sLabel* lblPiezas = nullptr;
    controles::sLabel* lblUso = nullptr;
    controles::sCheck* chkConjunto = nullptr;
    controles::sLabel* lblResguardo = nullptr;
    QTableView* FGActuales = nullptr;
    QTableView* FGAnteriores = nullptr;
    controles::sButton* btnImprimir = nullptr;
    controles::sButton* btnSalir = nullptr;

    // Loads the asset of the key field (`porInventario` false) or of the inventory field.
    void Carga(bool porInventario);
    void Busca(bool porInventario);
    void Imprime();

private:
    void Limpia();
    void RestringeSubGrupo();
    ModeloReporteActivos* actuales_ = nullptr;
    ModeloReporteActivos* anteriores_ = nullptr;
    HistorialActivo historial_;
};

}  // namespace provexa::activos
