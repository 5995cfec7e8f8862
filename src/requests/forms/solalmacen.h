#pragma once
// SolAlmacen, "Solicitud de ALMACEN": a requesting area asks a warehouse for products. The
// window shows the warehouse request (solicitud_almacen.h) and calls its folio, checks, save,
// load and printout. Its header fields run the request form's header rules and its lines grid is
// the request form's grid, laid out for a warehouse and run by the request form's line rules in
// their warehouse variant, both over a lines host that carries the header keys they read.
//
// It honours the request form's opening modes (sub-direction, direction, purchasing, a folio
// handed in): the situations each mode may choose, the observations of an authoriser, and a
// grid that stays open for the direction and purchasing. Each time it becomes active coming from
// another window it takes up its mode again, frees this workstation's request folios and sets
// its row limit; its own message boxes and searches are no such activation.

#include "accountinglink/contexto_sesion.h"
#include <QList>
#include <QWidget>
#include <array>
#include <memory>

#include "requests/activacion_solicitud.h"
#include "requests/apertura_solicitud.h"
#include "requests/controlador_solicitud.h"
#include "requests/forms/rejilla_renglones.h"
#include "requests/reglas_encabezado.h"
#include "requests/solicitud_almacen.h"
#include "ui/forms/activacion_ventana.h"

class QRadioButton;
class QVBoxLayout;

namespace provexa::controles {
class NewSkin;
class sButton;
class sFrame;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::ui {
class BtnBarra;
}

namespace provexa::solicitudes {

class SolAlmacen : public QWidget {
    Q_OBJECT
public:
    explicit SolAlmacen(const AperturaSolicitud& apertura = AperturaSolicitud::Captura(), QWidget* padre = nullptr);
    ~SolAlmacen() override;

    controles::NewSkin* NewSkin1 = nullptr;
    controles::sText* txtConsecutivo = nullptr;
    controles::sLabel* MensajeALTA = nullptr;
    controles::sLabel* lblFechaCaptura = nullptr;
    controles::sText* txtClaveDire = nullptr;
    controles::sLabel* lblNomTitDire = nullptr;
    controles::sText* txtClaveSubDire = nullptr;
    controles::sLabel* lblNomTitSubDire = nullptr;
    controles::sText* txtClaveDepa = nullptr;
    controles::sLabel* lblNomTitDepa = nullptr;
    std::array<controles::sText*, 3> TxtSolicitud{};  // (1) warehouse, (2) who receives
    controles::sLabel* lblUsoEn = nullptr;
    controles::sText* stxtCES = nullptr;   // "stxtCES(1)"
    controles::sLabel* slblCES = nullptr;  // "slblCES(1)"
    QList<controles::sText*> txtCentroCOSTO;  // "txtCentroCOSTO(i)": one box per cost-centre level
    controles::sFrame* fraCentroCosto = nullptr;  // "Aplicación Contable"
    controles::sLabel* lblCentroCosto = nullptr;  // "Centro de Costo"
    controles::sLabel* lblNOMCTAS = nullptr;
    std::array<QRadioButton*, 6> Option3{};
    controles::sLabel* lblFechaSituacion = nullptr;
    controles::sLabel* lblHoraSituacion = nullptr;
    controles::sFrame* FraObervaciones = nullptr;
    controles::sText* txtObservaciones = nullptr;
    controles::sButton* BtnObservacionesDirector = nullptr;
    controles::sButton* btnIMPRIMIR = nullptr;
    RejillaSMS* FG = nullptr;
    ui::BtnBarra* BtnBarra1 = nullptr;

    almacen::SolicitudAlmacen& Solicitud() { return sol_; }
    ControladorSolicitud& Renglones() { return *lineas_; }
    const AperturaSolicitud& Apertura() const { return apertura_; }
    bool Preparada() const { return preparada_; }

    // The toolbar and the folio field, as the user drives them.
    void Alta();
    void Otro();
    bool Grabar();
    void BuscaFolio(int32_t folio);
    void Imprime();
    // The activation steps; run when the window comes active from another window.
    void Form_Activate();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The window's controls, top to bottom.
    void Construye(const QString& mascaraCCosto);
    void ConstruyeFolio(QVBoxLayout* raiz);
    void ConstruyeUnidades(QVBoxLayout* raiz);
    void ConstruyeCentroCosto(QVBoxLayout* raiz, const QString& mascaraCCosto);
    void ConstruyePie(QVBoxLayout* raiz);
    void Conecta();
    void ConectaEncabezado();
    void ConectaBusquedas();
    void ConectaNavegacion();
    void AlActivarse(bool activa);
    void AplicaCaptions();
    // The folio field entered by the user: a new folio is proposed. Left: its request is looked up.
    void EntraFolio();
    void SaleFolio();
    // The program (a toolbar button, a look-up, a load) puts the focus on the folio: no entry.
    void FocoAlFolio();
    // The next folio; false (its message shown) when it could not be read.
    bool ProponeFolio(int32_t& folio);
    void HabilitaRejilla();
    // After a load: the grid's first visible row is the line count minus 7.
    void DesplazaRejilla();
    void OrdenTabulacion();
    void Limpia();
    void Nueva(int32_t folio);
    // `cajas` false while a cost-centre box's own check runs: the boxes keep what is typed.
    void Muestra(bool cajas = true);
    void MuestraBarra();
    void MuestraSituaciones();
    void PintaSituacion(int i, bool enfocada);
    void Nombra();
    // The offer to save a changed request before clearing it: false while the request stays.
    bool PreguntaGuardar();
    // The checked save without what follows it on the toolbar (print question, next request).
    bool GuardaRevisada();
    void EligeSituacion(int i);
    void Navega(int tecla);
    // The header keys between the request and the lines host the rules work on.
    void AHost();
    void DeHost();
    void AplicaEfecto(const EfectoEncabezado& efecto);
    void EnfocaCampo(CampoEncabezado campo, int caja = 0);
    QStringList CajasCCosto() const;
    // The form acts for an authoriser or for purchasing.
    bool EnModo() const;
    // The request shown may be changed.
    bool Editable() const;

    ConexionRef con_;
    // Opens the context's accounting connection when the company works with the link.
    void AbreContableSiEnlace(ContextoSesion& ctx) const;
    AperturaSolicitud apertura_;
    almacen::ConfiguracionAlmacen config_;
    almacen::SolicitudAlmacen sol_;
    // The lines host: the grid and the rules work on its lines and header keys.
    std::unique_ptr<ControladorSolicitud> lineas_;
    std::unique_ptr<ReglasEncabezado> cabecera_;
    bool preparada_ = false;
    bool mostrando_ = false;
    bool cambios_ = false;
    bool escape_ = false;     // a field is being left with Esc
    bool buscar_ = false;     // the product code is being edited (Localizar enabled)
    int elegida_ = 0;         // the situation chosen by the user (painted green)
    // The stored situation's date and time of the request loaded.
    QDate fechaSituacionGuardada_;
    QString horaSituacionGuardada_;
    std::array<controles::sLabel*, 5> captions_{};  // direction, sub-direction, department, warehouse, destination
    GuardiaActivacion guardia_;
    bool navegacion_ = false;        // a navigation button was pressed: the next activation only resets the limit
    bool reservaApertura_ = false;   // the opening reserved the new request's folio (after freeing the rest)
    bool saltaEntradaFolio_ = false;
    bool buscandoFolio_ = false;
    bool cerrando_ = false;
    bool descarga_ = false;          // the form unloads without asking
    bool colaOculta_ = false;        // the purchasing queue was hidden while a folio it handed is shown
    int primeraVisible_ = 0;         // the grid's first visible row still to be set (from 1)
    // Last: it goes first, before anything its callback uses.
    std::unique_ptr<ui::ActivacionVentana> activacion_;
};

}  // namespace provexa::solicitudes
