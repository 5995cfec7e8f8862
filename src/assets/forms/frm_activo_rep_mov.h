#pragma once
// frmActivo_Rep_Mov: the asset movement report. A date range, one asset, an origin and a
// destination, the result grid and its landscape printout.

#include "assets/forms/modelo_reporte_activos.h"
#include "assets/forms/ventana_activos.h"
#include "assets/reporte_movimientos_activos.h"

class QPushButton;
class QTableView;

namespace provexa::controles {
class sText;
}  // namespace provexa::controles

namespace provexa::activos {

class frmActivo_Rep_Mov : public VentanaActivos {
    Q_OBJECT
public:
    explicit frmActivo_Rep_Mov(QWidget* padre = nullptr);

    controles::sText* txtClave = nullptr;
    controles::sText* txtInventario = nullptr;
    controles::sText* txtDesde = nullptr;
    controles::sText* txtHasta = nullptr;
    // Origin and destination: direction and department.
    controles::sText* txtDireOrigen = nullptr;
    controles::sText* txtDepaOrigen = nullptr;
    controles::sText* txtDireDestino = nullptr;
    controles::sText* txtDepaDestino = nullptr;
    QPushButton* cmdBuscaClave = nullptr;
    QPushButton* cmdBuscaInventario = nullptr;
    QTableView* FG = nullptr;
    QPushButton* cmdConsultar = nullptr;
    QPushButton* cmdImprimir = nullptr;
    QPushButton* cmdSalir = nullptr;

    ModeloReporteActivos& Modelo() { return modelo_; }
    FiltroMovimientosActivos Filtro() const;
    void Consulta();
    void Imprime();

protected:
    void changeEvent(QEvent* e) override;

private:
    void Busca(bool porInventario);
    ModeloReporteActivos modelo_;
};

}  // namespace provexa::activos
