#pragma once
// MantProveedores: the supplier window. One supplier at a time on two pages (general data with
// the contact, payment terms with the discounts), the record toolbar, the save's checks, the
// fields' leave checks, the account boxes and the supplier search. The record itself is read
// and written by RegistroProveedor; the window copies its fields into it before each step and
// shows them again after.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "catalogs/proveedores.h"

class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QRadioButton;
class QStackedWidget;

namespace provexa {

namespace controles {
class NewSkin;
class sFrame;
class sLabel;
class sText;
}  // namespace controles
namespace ui {
class ActivacionVentana;
class BotonMultiEstilo;
class BtnBarra;
class RmFrame;
}  // namespace ui

class MantProveedores : public QWidget, private VentanaProveedor {
    Q_OBJECT
public:
    explicit MantProveedores(QWidget* padre = nullptr);
    ~MantProveedores() override;

    // Opened from the request-for-quotation window with a supplier key that is not stored: the
    // window becomes a new supplier with that key and the focus on the name (with a stored key
    // it shows that supplier).
    void AltaDesdeCotizacion(long clave);

    // The supplier's taxpayer-code check (see core/identidad.h).
    static bool VerificaRFC(QString& texto);

    RegistroProveedor& Registro() { return registro_; }
    const RegistroProveedor& Registro() const { return registro_; }

    bool GuardadoRechazado = false;
    bool OmitirValidacion = false;
    bool GuardarYOtro = false;
    bool FocoCiudad = false;
    // The window is changing its own values or showing a message: change and leave handlers
    // do nothing meanwhile.
    bool IgnorarEvento() const { return silencio_ > 0; }

    // Pages: 1 general data, 2 payments, 3 product families (no page of its own).
    void MuestraPagina(int pagina);
    int PaginaActual() const { return pagina_; }

    // The save (GUARDAR); GuardadoRechazado tells whether it was refused or failed.
    void Guarda();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // VentanaProveedor
    void EscribeBarra(ui::BotonBarra boton, bool habilitado) override;
    void EscribeViCANCELAR(bool valor) override;
    void EscribeBtnDEFAULT(int boton) override;
    void Enfoca(FocoProveedor foco) override;

    // The window's build, in the order its controls are made: the header, the tabs, the two
    // pages with their frames, and the toolbar's connections.
    void ConstruyeVentana();
    QHBoxLayout* ConstruyeCabeza();
    QHBoxLayout* ConstruyePestanas();
    QWidget* ConstruyePaginaGeneral();
    QGridLayout* RejillaDeDatos(QWidget* marco);
    int ConstruyeDomicilio(QWidget* marco, QGridLayout* g);
    int ConstruyeDatosFiscales(QWidget* marco, QGridLayout* g, int fila);
    void ConstruyeCajasCuenta(QWidget* marco, QGridLayout* g, int fila);
    controles::sFrame* ConstruyeContacto(QWidget* general);
    QWidget* ConstruyePaginaPagos();
    controles::sFrame* ConstruyeFormaPago(QWidget* pagos);
    controles::sFrame* ConstruyeDescuentos(QWidget* pagos);
    void ConectaBarra();
    void Carga();
    void Activacion();

    // Copies the fields into the record routine, and shows what it holds.
    void LeePantalla();
    void MuestraPantalla();
    // Runs a step of the record routine between the two copies, then applies the focus it
    // asked for.
    void Maneja(int accion);
    void AplicaFoco();
    QWidget* ControlDe(FocoProveedor foco) const;

    void MarcaCambio();
    // Asks to save a changed supplier before a step leaves it; false when the step is abandoned.
    bool PreguntaGuardar();
    void Aviso(const QString& texto);

    // Toolbar.
    void Alta();
    void Inicio();
    void Fin();
    void AnteriorSiguiente(int accion);
    void Baja();
    void Cambio();
    void Localizar();
    void Otro();
    void Cancelar();
    void Cerrar();
    // Asks about unsaved changes; false when the window must stay (the save was refused).
    bool PuedeCerrar();
    bool CierraVentana();

    // Fields.
    void ConectaCampos();
    bool SaltaRevision(const controles::sText* campo) const;
    void RevisaSalida(controles::sText* campo, const QVariant& valor, bool* cancelar);
    void BuscaProveedor();
    // The account boxes.
    bool Enlace() const;
    void ConectaCajaCuenta(int indice);
    void CambiaCajaCuenta(int indice);
    void BuscaCuenta();
    void LlenaListas();
    void CambiaEstado();
    int MonedasDisponibles(QString* primera, QString* descripcion);

    // The session's company connection as the window found it when it opened: every read and
    // write of the window and its record routine runs on it.
    sql::ConexionRef con_;
    RegistroProveedor registro_;
    int pagina_ = 1;
    int silencio_ = 0;
    FocoProveedor focoPedido_ = FocoProveedor::Ninguno;
    bool cerrando_ = false;
    bool cerrada_ = false;
    QWidget* cajasCuenta_ = nullptr;
    QList<controles::sText*> cajas_;  // the account boxes, txtCuentaContable first
    std::unique_ptr<ui::ActivacionVentana> activacion_;

public:
    // Controls, by their names.
    controles::NewSkin* NewSkin1 = nullptr;
    ui::BtnBarra* BtnBarra1 = nullptr;
    ui::RmFrame* BTNX[3] = {};
    QStackedWidget* paginas = nullptr;
    controles::sText* txtClave = nullptr;
    ui::BotonMultiEstilo* btnPROVEEDOR = nullptr;
    QRadioButton* optLocal = nullptr;
    QRadioButton* optNacional = nullptr;
    QRadioButton* optExtranjero = nullptr;
    QButtonGroup* grupoTipo = nullptr;
    controles::sText *txtNombre = nullptr, *txtCalle = nullptr, *txtNumExterior = nullptr, *txtNumInterior = nullptr,
                     *txtColonia = nullptr, *txtCiudad = nullptr, *txtMunicipio = nullptr, *txtEstado = nullptr,
                     *txtPais = nullptr, *txtCodigoPostal = nullptr, *txtTelefono = nullptr, *txtFax = nullptr,
                     *txtCorreo = nullptr, *txtWeb = nullptr, *txtRFC = nullptr, *txtCURP = nullptr,
                     *txtTipo = nullptr, *txtGrupo = nullptr, *txtMoneda = nullptr, *txtFechaAlta = nullptr,
                     *txtClabeBancaria = nullptr, *txtBanco = nullptr, *txtSucursal = nullptr,
                     *txtCuentaContable = nullptr;
    controles::sText *txtContactoNombre = nullptr, *txtContactoDomicilio = nullptr, *txtContactoColonia = nullptr,
                     *txtContactoCiudad = nullptr, *txtContactoMunicipio = nullptr, *txtContactoEstado = nullptr,
                     *txtContactoPais = nullptr, *txtContactoCodigoP = nullptr, *txtContactoTel = nullptr,
                     *txtContactoFax = nullptr, *txtContactoCorreo = nullptr, *txtContactoRFC = nullptr;
    controles::sLabel* Label2 = nullptr;  // the currency's description
    controles::sLabel* Label3 = nullptr;  // the state number (hidden)
    controles::sLabel* lblCuenta = nullptr;
    controles::sLabel* MensajeALTA = nullptr;
    controles::sLabel* TOTALREG = nullptr;
    controles::sLabel* lblClaveProveedor = nullptr;
    controles::sLabel* lblNombreProveeor = nullptr;
    QRadioButton* optContado = nullptr;
    QRadioButton* optCredito = nullptr;
    QButtonGroup* grupoPago = nullptr;
    controles::sText* txtDiasCredito = nullptr;
    controles::sText* txtTiempoEntrega = nullptr;
    controles::sText* txtDescuento[6] = {};
};

// The request-for-quotation window's way in: opens the supplier window (or brings it forward)
// as a new supplier with a key that is not stored.
MantProveedores* AbreAltaProveedor(long clave);

}  // namespace provexa
