#pragma once
// frmActivo, "Mantenimiento de Activos": the register of assets. Its decisions live in
// ControlActivo; the window shows that state, hands typed values to it and keeps the field
// helpers (subgroup restriction, apostrophes, account level boxes, help lines, searches).

#include <QList>
#include <memory>

#include "assets/control_activo.h"
#include "assets/forms/ventana_activos.h"

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QTableView;

namespace provexa::controles {
class sButton;
class sCheck;
class sLabel;
class sTabStrip;
class sText;
}  // namespace provexa::controles

namespace provexa::activos {

class ImagenActivo;
class ModeloReporteActivos;

class frmActivo : public VentanaActivos {
    Q_OBJECT
public:
    explicit frmActivo(QWidget* padre = nullptr);
    ~frmActivo() override;

    // The opening; false when the screen must close (no classifications).
    bool Abre();
    // Each activation: an asset picked in the search dialog, the buttons, the printer list.
    void Activa();
    void Nuevo();
    void Muestra();
    DatosActivo Lee() const;
    void VerResguardo(int32_t n);
    ControlActivo& Control() { return *control_; }

    controles::sTabStrip* TabStrip1 = nullptr;
    QWidget* fraActivo = nullptr;
    ImagenActivo* fraImagen = nullptr;
    controles::sText* txtClave = nullptr;
    controles::sText* txtFecha = nullptr;
    controles::sText* txtInven = nullptr;
    controles::sText* txtDesc = nullptr;
    controles::sText* txtMarca = nullptr;
    controles::sText* txtModelo = nullptr;
    controles::sText* txtSerie = nullptr;
    controles::sText* txtTipo = nullptr;
    controles::sText* txtGpo = nullptr;
    controles::sText* txtSGpo = nullptr;
    controles::sText* txtClasificacion = nullptr;
    controles::sText* txtProveedor = nullptr;
    controles::sText* txtUbicacion = nullptr;
    controles::sText* txtImporte = nullptr;
    controles::sText* txtResg = nullptr;
    QList<controles::sText*> txtCuenta;
    controles::sLabel* lblCuenta = nullptr;
    controles::sText* txtFactura = nullptr;
    controles::sText* txtOrdenCompra = nullptr;
    controles::sText* txtColor = nullptr;
    controles::sText* txtPzas = nullptr;
    controles::sText* txtPlacas = nullptr;
    controles::sText* txtAseguradora = nullptr;
    controles::sText* txtPoliza = nullptr;
    controles::sText* txtCobertura = nullptr;
    controles::sText* txtTelAsignado = nullptr;
    QPlainTextEdit* txtObs = nullptr;
    controles::sCheck* sCheck1 = nullptr;
    QTableView* FGResponsables = nullptr;
    QLabel* lblF3 = nullptr;
    QLabel* lblRequeridos = nullptr;
    QLabel* lblNuevo = nullptr;
    controles::sButton* btnNuevo = nullptr;
    controles::sButton* btnGrabar = nullptr;
    controles::sButton* btnModificar = nullptr;
    controles::sButton* btnBorrar = nullptr;
    controles::sButton* btnImprimir = nullptr;
    controles::sButton* btnSalir = nullptr;
    controles::sButton* btnBuscaCLAVE = nullptr;
    controles::sButton* btnBuscaINV = nullptr;
    QLabel* lblImpresora = nullptr;
    QComboBox* cboImpresoras = nullptr;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QHBoxLayout* CreaBotones();
    void ConectaBotones();
    // Builds the data tab: its rows, the custody frame and what the fields do.
    void ConstruyeDatos(QWidget* marco);
    void FilasClave(QGridLayout* g, QWidget* marco);
    void FilasDescripcion(QGridLayout* g, QWidget* marco);
    void FilasClasificacion(QGridLayout* g, QWidget* marco);
    void FilasComplementos(QGridLayout* g, QWidget* marco);
    QWidget* CreaResponsables(QWidget* marco);
    void ConectaClaves();
    void ConectaBusquedas();
    // The widgets of a new asset (the state is the control's).
    void VistaNueva();
    void PreparaCuentas(AperturaActivo apertura);
    void CambioNivel(int indice);
    void CambiaGrupo();
    void Localiza(int cual);
    void ImprimeEtiqueta();
    // Whether the typed amount fits its column; says why not when it does not.
    bool ImporteValido();
    void Graba();
    void Modifica();
    void Borra();

    std::unique_ptr<ControlActivo> control_;
    ModeloReporteActivos* responsables_ = nullptr;
    QWidget* areaCuenta_ = nullptr;
    bool enlace_ = false;
    bool mostrando_ = false;
};

}  // namespace provexa::activos
