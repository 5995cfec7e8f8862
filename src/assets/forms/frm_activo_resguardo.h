#pragma once
// frmActivo_Resguardo: replacing the holders of a custody receipt, for all its assets or some of
// them, over ReemplazoResguardo. Other windows open it by name and show a receipt on it with
// VerResguardo (also callable by name through the meta-object system).

#include "assets/forms/ventana_activos.h"
#include "assets/reemplazo_resguardo.h"

class QTableView;

namespace provexa::controles {
class sButton;
class sCheck;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::activos {

// The assets of the receipt: the six visible columns, the hidden "Tipo" and "ColEditado"; a
// selected row is drawn white on blue while "Seleccionar Todos" is not ticked.
class ModeloActivosReemplazo : public QAbstractTableModel {
public:
    ModeloActivosReemplazo(const ReemplazoResguardo& r, QObject* padre) : QAbstractTableModel(padre), r_(r) {}
    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
    void Recarga();
    void FilaCambio(int fila);

private:
    const ReemplazoResguardo& r_;
};

class ModeloResponsablesReemplazo : public ModeloFilasActivos<ResponsableReemplazo> {
public:
    using ModeloFilasActivos::ModeloFilasActivos;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
};

class frmActivo_Resguardo : public VentanaActivos {
    Q_OBJECT
public:
    explicit frmActivo_Resguardo(QWidget* padre = nullptr);

    controles::sText* txtResguardo = nullptr;       // "txtDato(0)"
    controles::sButton* btnBuscar = nullptr;
    controles::sText* txtNuevoResguardo = nullptr;  // "txtDato(6)"
    controles::sText* txtFecha = nullptr;           // "txtDato(1)"
    controles::sLabel* lblF3 = nullptr;
    QTableView* FGActivos = nullptr;
    controles::sCheck* chkSelActivos = nullptr;
    QTableView* FGResp = nullptr;
    QTableView* FGNvoResp = nullptr;
    controles::sText* txtClaveDire = nullptr;
    controles::sLabel* lblNomTitDire = nullptr;
    controles::sText* txtClaveDepa = nullptr;
    controles::sLabel* lblNomTitDepa = nullptr;
    controles::sText* txtClaveResp = nullptr;
    controles::sLabel* lblNombreResp = nullptr;
    controles::sButton* btnAsignar = nullptr;
    controles::sButton* btnQuita = nullptr;
    controles::sButton* btnGuardar = nullptr;
    controles::sButton* btnSalir = nullptr;

    ReemplazoResguardo& Reemplazo() { return r_; }

public slots:
    // Shows receipt `numero` as if the user had typed it.
    void VerResguardo(int numero);

public:
    void CambiaResguardo();
    void CambiaNuevoResguardo();
    void Buscar();
    void SeleccionarTodos();
    void ClicActivo(const QModelIndex& i);
    void Asignar();
    void Quitar();
    void Guardar();

private:
    void Muestra();
    void MuestraArea();

    ReemplazoResguardo r_;
    ModeloActivosReemplazo* activos_ = nullptr;
    ModeloResponsablesReemplazo* actuales_ = nullptr;
    ModeloResponsablesReemplazo* nuevos_ = nullptr;
};

}  // namespace provexa::activos
