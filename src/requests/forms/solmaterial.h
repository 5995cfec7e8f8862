#pragma once
// Solmaterial, "Solicitud de MATERIALES y SERVICIOS": the one window in which a material and
// service request is captured, reopened, authorised by the sub-direction and the direction,
// completed by purchasing and printed. What it allows depends on the opening context its
// opener hands over; its rules live in ControladorSolicitud, and the window shows the state
// the controller holds and calls it from its handlers.

#include <QList>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <type_traits>

#include "accountinglink/contexto_sesion.h"
#include "core/forms/registro_formas.h"
#include "requests/activacion_solicitud.h"
#include "requests/controlador_solicitud.h"
#include "requests/guardado_solicitud.h"
#include "requests/forms/rejilla_renglones.h"
#include "requests/reglas_encabezado.h"
#include "ui/forms/activacion_ventana.h"

class QRadioButton;
class QVBoxLayout;

namespace provexa::controles {
class NewSkin;
class sButton;
class sCheck;
class sFrame;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::ui {
class BtnBarra;
}

namespace provexa::solicitudes {

class Solmaterial : public QWidget, public FormaConContexto {
    Q_OBJECT
public:
    explicit Solmaterial(const AperturaSolicitud& apertura, QWidget* padre = nullptr);
    ~Solmaterial() override;

    controles::NewSkin* NewSkin1 = nullptr;
    controles::sText* txtConsecutivo = nullptr;
    controles::sLabel* MensajeALTA = nullptr;
    controles::sLabel* lblFechaCaptura = nullptr;
    std::array<controles::sText*, 6> TxtSolicitud{};  // "TxtSolicitud(0)" .. "(5)"
    std::array<QRadioButton*, 6> Option1{};           // type, 1 to 5
    std::array<QRadioButton*, 4> Option2{};           // class, 1 to 3
    std::array<QRadioButton*, 6> Option3{};           // status, 1 to 5
    controles::sText* txtClaveDire = nullptr;
    controles::sLabel* lblNomTitDire = nullptr;
    controles::sText* txtClaveSubDire = nullptr;
    controles::sLabel* lblNomTitSubDire = nullptr;
    controles::sText* txtClaveDepa = nullptr;
    controles::sLabel* lblNomTitDepa = nullptr;
    controles::sLabel* lblUsoEn = nullptr;
    controles::sText* stxtCES = nullptr;   // "stxtCES(1)", "Para usar en"
    controles::sLabel* slblCES = nullptr;  // "slblCES(1)"
    controles::sText* txtCuentaMAYOR = nullptr;
    controles::sLabel* lblNOMCTAS = nullptr;
    QList<controles::sText*> txtCentroCOSTO;
    controles::sLabel* lblCCosto = nullptr;
    controles::sLabel* lblNomCCosto = nullptr;  // the header cost centre's name
    controles::sText* txtClavePROVEEDOR = nullptr;
    controles::sLabel* lblNombrePROVEEDOR = nullptr;
    controles::sText* txtAgrupador = nullptr;
    controles::sLabel* lblNomAgrupador = nullptr;
    controles::sCheck* chkValidaPresupuesto = nullptr;
    controles::sLabel* sLabel2 = nullptr;
    controles::sLabel* lblFechaSituacion = nullptr;
    controles::sLabel* lblHoraSituacion = nullptr;
    controles::sLabel* lblConsecutivoCompras = nullptr;
    controles::sFrame* FraObervaciones = nullptr;
    controles::sText* txtObservaciones = nullptr;
    controles::sButton* BtnObservacionesDirector = nullptr;
    controles::sButton* btnIMPRIMIR = nullptr;
    controles::sButton* btnOrdenCOMPRA = nullptr;
    controles::sButton* btnCONCLUIDA = nullptr;
    controles::sButton* btnCUADRO = nullptr;
    controles::sButton* BtnEnviarACompras = nullptr;
    controles::sButton* btnSalir = nullptr;  // the look-up form's way out
    controles::sFrame* FrameDESCRIPCION = nullptr;  // a long description above the grid
    controles::sLabel* lblDESCRIPCION = nullptr;
    RejillaSMS* FG = nullptr;
    controles::sLabel* lblSUBTOTAL = nullptr;
    controles::sLabel* lblIMPUESTO = nullptr;
    controles::sLabel* lblTOTAL = nullptr;
    controles::sLabel* lblPASSWORD = nullptr;  // hidden: "OK" from the stock-purchase dialog
    ui::BtnBarra* BtnBarra1 = nullptr;

    // The document engine of the request tables; openers look a request up with Buscar.
    cCuerpoDetalle& Documento() { return ctl_->Documento; }
    ControladorSolicitud& Controlador() { return *ctl_; }
    ReglasEncabezado& Cabecera() { return *cabecera_; }
    GuardadoSolicitud& Guardado() { return *guardado_; }
    const DisposicionRejilla& Rejilla() const { return rejilla_; }
    // False when the form could not be prepared (it closes itself).
    bool Preparada() const { return preparada_; }

    // The activation steps; run when the form comes active from another window.
    void Form_Activate();
    // Loads the request and shows it with nothing enabled (the reorder report's view).
    void MuestraSolicitudInhabilitada(int32_t folio, const QString& codigo);
    // A new request filled from the products to request of a reorder pre-request.
    void GeneraSolicitud(const RecordsetRef& lrstAdo, int32_t lnSolAuto);
    // A new opener's context for the form already open: its folio is looked up.
    void Reabre(const AperturaSolicitud& apertura);

    // The grid's searches: a product for the code cell, an account level for the line (its
    // higher levels joined by blanks narrow the list). A choice is typed into the cell.
    void BuscaProductoSMS();
    void BuscaCuentaNivelSMS(int nivel, const QString& superiores);

    void AplicaAntesDeMostrar(const ContextoApertura& contexto) override;

    // "Imp.SMS": prints the request shown through a layout the user chooses.
    void ImprimeSMS();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The window's controls, top to bottom, and the handlers of the folio, toolbar, grid and
    // buttons.
    void Construye();
    void ConstruyeFolio(QVBoxLayout* raiz);
    void ConstruyeUnidades(QVBoxLayout* raiz);
    void ConstruyeCuentas(QVBoxLayout* raiz);
    void ConstruyeLineas(QVBoxLayout* raiz);
    void ConstruyePie(QVBoxLayout* raiz);
    void ConstruyeBotones(QVBoxLayout* raiz);
    void ConectaControles();
    // A handler as the form's own: the activations its message boxes cause are not taken for
    // the user coming back from another window. It takes the signal's arguments when it can.
    template <typename F>
    auto Propio(F f)
    {
        return [this, f](auto&&... a) {
            EnManejadorPropio g(guardia_);
            if constexpr (std::is_invocable_v<decltype(f), decltype(a)...>) f(a...);
            else f();
        };
    }
    // A handler whose rules read the accounting database: the handler's own context, with the
    // accounting connection open for its length when the request works with the link, handed to
    // `f` first.
    template <typename F>
    auto ConContable(F f)
    {
        return [this, f](auto&&... a) {
            EnManejadorPropio g(guardia_);
            ContextoSesion ctx;
            AbreContableSiEnlace(ctx);
            if constexpr (std::is_invocable_v<decltype(f), const ContextoSesion&, decltype(a)...>) f(ctx, a...);
            else f(ctx);
        };
    }
    void AbreContableSiEnlace(ContextoSesion& ctx) const;
    void ConfiguraConsulta();
    void ConstruyeRejilla();
    void OrdenTabulacion();
    void Muestra();
    void MuestraBarra();
    void MuestraTotales();
    void MuestraRejilla();
    void EfectoRejilla(const EfectoRenglon& e);
    void FaltaEncabezado(ReglasRenglonesSMS::FaltaEncabezado falta);
    void AplicaCaptions();
    void Enfoca(FocoSolicitud foco);
    void FolioAceptado();
    void EntraFolio();
    void OrdenCompra();
    // "Cuadro de Asignación": the assignment dialog over the request shown.
    void AbreCuadro();
    CuadroAsignacion PideCuadro(const CuadroAsignacion& actual, Moneda monto);
    void Descarga();
    void AlActivarse(bool activa);
    // The header fields' handlers (solmaterial_encabezado.cpp).
    void ConectaEncabezado();
    void AyudasEncabezado();
    void ConectaAreas();
    void ConectaTextos();
    void ConectaClaves();
    void ConectaCuentas();
    void ConectaStock();
    void ConectaOpciones();
    void ValidaEfecto(const EfectoEncabezado& ef, bool* cancel);
    void AplicaCambio(const EfectoEncabezado& ef);
    // Whether the field was left with Esc: its change is not taken.
    static bool SaleConEsc(const controles::sText* t);
    // `cajas` false while a field's check runs: the cost-centre boxes keep what is being typed.
    void MuestraEncabezado(bool cajas = true);
    void AplicaEfecto(const EfectoEncabezado& efecto);
    void EnfocaCampo(CampoEncabezado campo, int caja = 0);
    QStringList CajasCCosto() const;
    // F2 (by name) and F3 (by key) on the header's key fields (solmaterial_busquedas.cpp).
    void ConectaBusquedasEncabezado();
    void BuscaCatalogoEncabezado(controles::sText* campo, bool porClave);

    std::unique_ptr<ControladorSolicitud> ctl_;
    std::unique_ptr<ReglasEncabezado> cabecera_;
    std::unique_ptr<GuardadoSolicitud> guardado_;
    DisposicionRejilla rejilla_;
    GuardiaActivacion guardia_;
    bool preparada_ = false;
    bool descargada_ = false;
    bool buscandoFolio_ = false;  // the folio field's load is running
    bool vistaBloqueada_ = false;  // the read-only view's locks are applied
    std::unique_ptr<ui::ActivacionVentana> activacion_;
};

// Opens the request form for an opener (the queues, the quotation-request form): the form
// already open takes the new context and looks the folio up; otherwise a new one is made with
// it. nullptr when it could not be opened.
Solmaterial* AbreSolmaterial(const AperturaSolicitud& apertura);
// The context AbreSolmaterial left for the form it is making (taken once).
std::optional<AperturaSolicitud> TomaAperturaPendiente();

}  // namespace provexa::solicitudes
