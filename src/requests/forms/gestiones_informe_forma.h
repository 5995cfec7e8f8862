#pragma once
// The two request report windows, one window configured by its report: SImpGestiones
// ("Impresión/Consulta de Gestiones de SOLICITUDES"), the tracking report, and SImpTiemposG
// ("Impresión/Consulta de Tiempos de Gestiones de SOLICITUDES"), the timing report. What they
// select and print lives in requests/gestiones_informe and requests/tiempos_gestiones.

#include <QWidget>
#include <array>

#include "requests/forms/filtro_area_sms.h"
#include "requests/gestiones_informe.h"

namespace provexa::controles {
class NewSkin;
class sButton;
class sCheck;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::solicitudes {

class FormaGestionesInforme : public QWidget, public CamposAreaSMS {
    Q_OBJECT
public:
    controles::NewSkin* NewSkin1 = nullptr;
    controles::sText* txtSOLICITUD = nullptr;
    FiltroAreaSMS* Area = nullptr;  // its fields are this window's own (CamposAreaSMS)
    std::array<controles::sCheck*, 6> Check1{};  // types 1 to 5
    std::array<controles::sCheck*, 6> Check2{};  // statuses 1 to 5 (the timing report 1 to 4)
    controles::sText* txtFechaINI = nullptr;
    controles::sText* txtFechaFIN = nullptr;
    controles::sCheck* Check3 = nullptr;  // "SIN TRAMITAR"
    controles::sCheck* Check4 = nullptr;  // "CON TRAMITES"
    controles::sCheck* Check5 = nullptr;  // tracking: products of each quotation
    controles::sCheck* Check6 = nullptr;  // tracking: products still to be quoted
    controles::sText* txtClavePERSONA = nullptr;  // timing
    controles::sLabel* lblPERSONA = nullptr;
    controles::sButton* btnIMPRIMIR = nullptr;
    controles::sButton* btnSALIR = nullptr;

    InformeSolicitudes Informe() const { return informe_; }
    // What the fields hold.
    FiltroGestiones Filtro() const;
    // "Imprimir": every press runs the query.
    void Imprimir();

protected:
    FormaGestionesInforme(InformeSolicitudes informe, QWidget* padre);
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Construye();
    void ValidaSolicitud(const QVariant& valor, bool* cancelar);

    InformeSolicitudes informe_;
    bool imprimiendo_ = false;
};

class SImpGestiones : public FormaGestionesInforme {
    Q_OBJECT
public:
    explicit SImpGestiones(QWidget* padre = nullptr);
};

class SImpTiemposG : public FormaGestionesInforme {
    Q_OBJECT
public:
    explicit SImpTiemposG(QWidget* padre = nullptr);
};

// Registers both windows in the form registry.
void RegistraInformesGestiones();

}  // namespace provexa::solicitudes
