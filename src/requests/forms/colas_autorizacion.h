#pragma once
// The request queues: SolicAutSubDIRECCION ("Autorización SubDIRECCION") and SolicAutDIRECCION
// ("Autorización DIRECCION"), where a sub-direction or a direction opens its requests in the
// request form to authorise them after its password, and SolicAutCOMPRASSub ("Autorización
// COMPRAS"), the purchasing office's list of authorised requests, from which it attends them,
// names who attends each one, locates a folio and switches request capture off or on.
//
// The three are one window configured by its queue; what each decides lives in the rules of
// requests/colas_solicitudes and requests/condiciones_colas.

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <array>
#include <vector>

#include "requests/colas_solicitudes.h"
#include "requests/forms/filtro_area_sms.h"
#include "ui/forms/activacion_ventana.h"

class QGridLayout;
class QTableWidget;
class QVBoxLayout;
class QRadioButton;

namespace provexa::controles {
class NewSkin;
class sButton;
class sCheck;
class sFrame;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::solicitudes {

class SolicAutCOMPRAS1;

class ColaAutorizacion : public QWidget, public CamposAreaSMS {
    Q_OBJECT
public:
    ~ColaAutorizacion() override;

    controles::NewSkin* NewSkin1 = nullptr;
    FiltroAreaSMS* Area = nullptr;  // its fields are this window's own (CamposAreaSMS)
    std::array<controles::sCheck*, 6> Check1{};  // types, 1 to 5
    std::array<controles::sCheck*, 6> Check2{};  // statuses, 1 to 4 or 5
    controles::sText* txtFechaINI = nullptr;
    controles::sText* txtFechaFIN = nullptr;
    controles::sText* txtHoraINI = nullptr;
    controles::sText* txtHoraFIN = nullptr;
    QTableWidget* FG = nullptr;
    controles::sLabel* lblSolicitudes = nullptr;
    controles::sButton* btnPROCESAR = nullptr;
    controles::sButton* btnSALIR = nullptr;
    controles::sButton* btnGESTIONES = nullptr;
    // Purchasing queue only.
    controles::sCheck* Check3 = nullptr;  // "Sin Aceptar"
    controles::sCheck* Check4 = nullptr;  // "Aceptadas"
    controles::sText* txtClavePERSONA = nullptr;
    controles::sLabel* lblPERSONA = nullptr;
    controles::sButton* BtnLOCALIZAR = nullptr;
    controles::sButton* cmdSMS = nullptr;
    controles::sFrame* fraSMS = nullptr;
    controles::sCheck* chkNoPermititSMS = nullptr;
    controles::sText* txtMensajeNoPermitirSMS = nullptr;
    controles::sButton* cmdGrabarSMS = nullptr;

    ColaSolicitud Cola() const { return cola_; }
    const std::vector<FilaCola>& Filas() const { return filas_; }
    // The grid's current data row, 1 for the first; 0 none.
    int RenglonActual() const;
    void SeleccionaRenglon(int renglon);

    // "Procesar".
    void Procesar();
    // Double click or Enter on the grid: open (authorisation queues) or attend (purchasing).
    void AbreRenglonActual();
    // F9 or the right button on the grid (purchasing).
    void AsignaPersona(bool botonDerecho);
    // "Ver GESTIONES".
    void VerGestiones();
    // The window became active coming from another window: refreshes the list.
    void Activacion();
    // The purchasing queue's search of a folio: `tipo` 1 purchasing number, 2 request folio,
    // 3 order folio; the search stays in force until another one or an attended contract.
    void Localiza(int tipo, int32_t folio);
    // The capture switch.
    void MuestraPermisoSMS();
    void GrabaPermisoCaptura();

    // The purchasing password was given while this window stays open.
    bool ClaveComprasDada() const { return claveCompras_; }
    SolicAutCOMPRAS1* DialogoPersona() const;

protected:
    ColaAutorizacion(ColaSolicitud cola, QWidget* padre);
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The options (area, types, statuses and, for purchasing, attention), the list, the foot
    // and the handlers.
    void Construye();
    void ConstruyeArea(QGridLayout* go);
    void ConstruyeTipos(QGridLayout* go);
    void ConstruyeSituacion(QGridLayout* go);
    void ConstruyeAtencion(QGridLayout* go);
    void ConstruyeRejilla(QVBoxLayout* raiz);
    void ConstruyePie(QVBoxLayout* raiz);
    void ConectaControles();
    void AplicaCaptions();
    // The direction's sub-directions show the status box of their authorisations.
    void CajaSubdirecciones(int direccion, bool conSubdirecciones);
    FiltroCola Filtro() const;
    bool RevisaFiltros();
    void LlenaRejilla(const std::vector<FilaCola>& filas);
    void MarcaNegritas(int anterior, int nuevo);
    void Atiende();
    bool LocalizaFolio();
    const FilaCola* FilaActual() const;

    ColaSolicitud cola_;
    std::vector<FilaCola> filas_;
    AceptacionesCola aceptaciones_;
    FilaCola abierta_;  // the request last opened for authorisation, as the queue listed it
    int renglonRecordado_ = 0;  // the row of the last request opened, 1 for the first
    bool cargando_ = false;
    bool nadaEncontrado_ = false;
    bool claveCompras_ = false;
    int tipoBusqueda_ = 0;      // 0 none, 1 purchasing number, 2 request folio, 3 order folio
    int32_t folioBuscado_ = 0;
    QPointer<SolicAutCOMPRAS1> dialogoPersona_;
    std::unique_ptr<ui::ActivacionVentana> activacion_;
};

class SolicAutSubDIRECCION : public ColaAutorizacion {
    Q_OBJECT
public:
    explicit SolicAutSubDIRECCION(QWidget* padre = nullptr);
};

class SolicAutDIRECCION : public ColaAutorizacion {
    Q_OBJECT
public:
    explicit SolicAutDIRECCION(QWidget* padre = nullptr);
};

class SolicAutCOMPRASSub : public ColaAutorizacion {
    Q_OBJECT
public:
    explicit SolicAutCOMPRASSub(QWidget* padre = nullptr);
};

// "LOCALIZAR por..." of the purchasing queue.
class SolicAUTCOMPRASLocalizar : public QDialog {
    Q_OBJECT
public:
    SolicAUTCOMPRASLocalizar(bool conOrdenes, QWidget* padre = nullptr);
    std::array<QRadioButton*, 3> Option1{};
    controles::sText* stxtFOLIO = nullptr;
    controles::sButton* btnACEPTAR = nullptr;
    controles::sButton* btnCANCELAR = nullptr;
    // The search chosen: kind 1 to 3 and folio, once accepted.
    int Tipo() const;
    int32_t Folio() const;

private:
    void Elige(int i);
    void SaleFolio();
};

// Registers the three queues in the form registry and installs the stock-purchase dialog.
void RegistraColasAutorizacion();

}  // namespace provexa::solicitudes
