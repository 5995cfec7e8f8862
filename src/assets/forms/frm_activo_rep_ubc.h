/*
 * Declares a report window that keeps its result in two parts: the rows in modelo_, which the grid
 * displays, and the filter texts in instantanea_. Consulta fills both and Imprime reads both, so
 * Consulta has to come first for a printout with content.
 */
#pragma once
// frmActivo_Rep_Ubc: the asset situation report. Direction, department, holder and asset
// filters, the result grid and its landscape printout.

#include "assets/forms/modelo_reporte_activos.h"
#include "assets/forms/ventana_activos.h"
#include "assets/situacion_activos.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace provexa::controles {
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::activos {

class frmActivo_Rep_Ubc : public VentanaActivos {
    Q_OBJECT
public:
    explicit frmActivo_Rep_Ubc(QWidget* padre = nullptr);

    controles::sText* txtDireccion = nullptr;
    controles::sText* txtDepartamento = nullptr;
    controles::sText* txtUsuario = nullptr;
    controles::sText* txtNombre = nullptr;
    controles::sText* txtActivo = nullptr;
    controles::sLabel* lblDescripcion = nullptr;
    QCheckBox* chkMovimientos = nullptr;
    QLabel* lblF3 = nullptr;
    QTableView* FG = nullptr;
    QPushButton* cmdConsultar = nullptr;
    QPushButton* cmdImprimir = nullptr;
    QPushButton* cmdSalir = nullptr;

    ModeloReporteActivos& Modelo() { return modelo_; }
    // Gives read access only; within the class, Consulta is what writes it.
    const InstantaneaSituacionActivos& Instantanea() const { return instantanea_; }

    void Consulta();
    void Imprime();

private:
    ModeloReporteActivos modelo_;
    // Filter texts as they were at the last consultation, not as the fields read now.
    InstantaneaSituacionActivos instantanea_;
};

}  // namespace provexa::activos
