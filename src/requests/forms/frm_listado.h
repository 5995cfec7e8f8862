#pragma once
// frmListadoSMS (" Solicitudes de MATERIALES y SERVICIOS"): the authorised requests of a date
// range, optionally of one direction, sub-direction or department, with the products of a
// listed request in a balloon on double-click. It changes nothing and prints nothing.

#include <QWidget>

#include "requests/forms/filtro_area_sms.h"

class QTableWidget;

namespace provexa::controles {
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::solicitudes {

// Shows a request's products in a modal balloon below `ancla`; a fixed-width font keeps the
// list report's columns. Nothing for an empty text.
void MuestraProductosSMS(QWidget* padre, QWidget* ancla, const QString& titulo, const QString& texto, bool letraFija,
                         long altoTwips, long anchoTwips);

class frmListadoSMS : public QWidget {
    Q_OBJECT
public:
    explicit frmListadoSMS(QWidget* padre = nullptr);
    ~frmListadoSMS() override;

    FiltroAreaSMS* Area = nullptr;
    controles::sText* txtFechaINI = nullptr;
    controles::sText* txtFechaFIN = nullptr;
    QTableWidget* FG = nullptr;
    controles::sLabel* lblSolicitudes = nullptr;
    controles::sButton* btnListar = nullptr;
    controles::sButton* btnPROCESAR = nullptr;
    controles::sButton* btnSALIR = nullptr;

    // "Ver Solicitudes": every press runs the query.
    void Listar();
    // Double-click on a row: its products in a balloon.
    void VerProductos(int fila);

private:
    bool llenando_ = false;
};

void RegistraFormaListadoSMS();

}  // namespace provexa::solicitudes
