#pragma once
// SolAlmacen, "Solicitud de ALMACEN": a requesting area asks a warehouse for products. The
// window shows the warehouse request (solicitud_almacen.h) and calls its folio, checks, save,
// load and printout; the lines grid is the request form's grid, laid out for a warehouse and run
// by the request form's line rules over a lines host (no prices, no totals).

#include <QWidget>
#include <array>
#include <memory>

#include "requests/apertura_solicitud.h"
#include "requests/controlador_solicitud.h"
#include "requests/forms/rejilla_renglones.h"
#include "requests/solicitud_almacen.h"

class QRadioButton;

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
    explicit SolAlmacen(QWidget* padre = nullptr);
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
    controles::sText* txtCentroCOSTO = nullptr;  // "txtCentroCOSTO(0)", the whole cost centre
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
    bool Preparada() const { return preparada_; }

    // The toolbar and the folio field, as the user drives them.
    void Alta();
    void Otro();
    bool Grabar();
    void BuscaFolio(int32_t folio);
    void Imprime();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Construye();
    void Conecta();
    void Limpia();
    void Nueva(int32_t folio);
    void Muestra();
    void MuestraBarra();
    void CambioEncabezado();
    void Nombra();
    bool PreguntaGuardar();
    void EligeSituacion(int i);

    ConexionRef con_;
    AperturaSolicitud apertura_;
    almacen::ConfiguracionAlmacen config_;
    almacen::SolicitudAlmacen sol_;
    // The lines host: the grid and its rules work on its lines and header keys.
    std::unique_ptr<ControladorSolicitud> lineas_;
    bool preparada_ = false;
    bool mostrando_ = false;
    bool cambios_ = false;
};

}  // namespace provexa::solicitudes
