#pragma once
// frmPRODUCTO: the product window. One product at a time with its classification levels,
// units, taxes, currency, grouper, supplier, stock limits and inventory account, and the record
// toolbar. The record, its states and the fields' rules are RegistroProducto's; the window
// copies its fields into it before each step and shows them after.

#include <QList>
#include <QWidget>

#include "catalogs/productos.h"

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace provexa {

namespace controles {
class NewSkin;
class sCheck;
class sFrame;
class sLabel;
class sText;
}  // namespace controles
namespace ui {
class BtnBarra;
}

class FrmProducto : public QWidget, private VentanaProducto {
    Q_OBJECT
public:
    explicit FrmProducto(QWidget* padre = nullptr);
    ~FrmProducto() override;

    // The purchase receipt's way in: a code the receipt does not know is read as if typed.
    void AbreConCodigo(const QString& codigo);

    RegistroProducto& Registro() { return registro_; }

    // Controls, by their names.
    controles::NewSkin* NewSkin1 = nullptr;
    ui::BtnBarra* BtnBarra1 = nullptr;
    controles::sText *RtxtPRD_Codigo = nullptr, *rtxtPRD_CodigoOLD = nullptr, *RtxtPRD_Clave = nullptr,
                     *RtxtPRD_Descripcion = nullptr, *TxtPRD_Observaciones = nullptr, *RtxtFechaAlta = nullptr,
                     *RtxtTIP_Clave = nullptr, *RtxtPRD_UnidadCompra = nullptr, *RtxtPRD_UnidadVenta = nullptr,
                     *RtxtPRD_UnidadEXC = nullptr, *RtxtPRD_Factor = nullptr, *RtxtPRD_TipoCosteo = nullptr,
                     *rtxtTIM_Clave = nullptr, *RtxtAGP_Clave = nullptr, *RtxtPRO_Clave = nullptr,
                     *RtxtPRD_CodigoProveedor = nullptr, *RtxtPRD_CodigoAlterno = nullptr,
                     *RtxtPRD_Ubicacion = nullptr;
    controles::sText* RtxtNivel[4] = {};  // RtxtLIN_Clave ... RtxtSSS_Clave
    controles::sText* RtxtTII_Clave[2] = {};
    controles::sText* MaxReoMin[3] = {};
    QList<controles::sText*> txtCuentaContable;
    controles::sLabel *sLabel2 = nullptr, *lblObservaciones = nullptr, *lblTIP_Descripcion = nullptr,
                      *lblUNI_DescripcionCompra = nullptr, *lblUNI_DescripcionVenta = nullptr,
                      *lblTIM_Descripcion = nullptr, *LblAGP_Descripcion = nullptr, *lblPRO_Nombre = nullptr,
                      *lblCuenta = nullptr, *MensajeALTA = nullptr, *TotalREG = nullptr, *lblFactor = nullptr;
    controles::sLabel* lblNivel[4] = {};       // the level descriptions
    controles::sLabel* lblTituloNivel[4] = {};  // the level captions
    controles::sLabel* lblTII_Descripcion[2] = {};
    controles::sCheck *chkACTIVO = nullptr, *chkPRD_UsaTipo = nullptr;
    controles::sCheck* chkNivel[4] = {};  // chkPRD_UsaLINEA ... chkPRD_UsaSSSLinea
    QRadioButton* OptEsProducto[2] = {};
    QRadioButton *rdoDividir = nullptr, *rdoMultiplicar = nullptr, *rdoNada = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // VentanaProducto
    void EscribeBarra(ui::BotonBarra boton, bool habilitado) override;
    void EscribeViCANCELAR(bool valor) override;
    void EscribeBtnDEFAULT(int boton) override;
    void Enfoca(FocoProducto foco, int indice) override;

    // The window's build, a step for each part from the top: the header rows, the
    // classification, the units, the additional data, and the toolbar's connections.
    void ConstruyeVentana();
    QGridLayout* ConstruyeCabeza();
    void ConstruyeFilaCodigo(QGridLayout* g);
    controles::sFrame* ConstruyeClasificacion();
    controles::sFrame* ConstruyeUnidades();
    controles::sFrame* ConstruyeDatosAdicionales();
    void ConstruyeClavesAdicionales(QWidget* otros, QGridLayout* go);
    void ConstruyeCodigosYLimites(QWidget* otros, QGridLayout* go);
    void ConectaBarra();
    void PreparaBusquedas();
    void ConectaCampos();
    void Carga();
    void LeePantalla();
    void MuestraPantalla(const controles::sText* aceptado = nullptr);
    // Runs a step between the two copies, with the window's own changes silenced, then
    // applies the focus it asked for.
    void Paso(const std::function<void()>& paso);
    void AplicaFoco();
    QWidget* ControlDe(FocoProducto foco) const;
    void Error(const QString& texto);
    void Revisa(controles::sText* texto, ClaveProducto campo, bool* cancelar);
    void CambiaCuenta(int indice);
    void ConectaCajaCuenta(controles::sText* caja, int indice);
    // The product search on the code field (F2 by description, F3 by code) and the account
    // search on the account boxes.
    void BuscaProducto(bool porClave);
    void BuscaCuenta();
    void Cerrar();

    // The session's company connection as the window found it when it opened: its look-ups and
    // its record routine run on it.
    sql::ConexionRef con_;
    RegistroProducto registro_;
    int silencio_ = 0;
    bool enlace_ = false;
    bool cerrando_ = false;
    bool ratonEnOpcion_ = false;
    FocoProducto focoPedido_ = FocoProducto::Ninguno;
    int indiceFoco_ = 0;
    QWidget* cajasCuenta_ = nullptr;
};

// Opens the product window (or brings it forward) with a code handed over by another window.
FrmProducto* AbreProductoConCodigo(const QString& codigo);

}  // namespace provexa
