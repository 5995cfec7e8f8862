#pragma once
// frmListadoSMS (" Solicitudes de MATERIALES y SERVICIOS"): the authorised requests of a date
// range, optionally of one direction, sub-direction or department, with the products of a
// listed request in a balloon on double-click. It changes nothing and prints nothing.
//
// The area filter (direction, sub-direction, department) behaves the same here and in the
// concentrate window; FiltroAreaSMS wires it for both.

#include <QObject>
#include <QWidget>

class QGridLayout;
class QTableWidget;

namespace provexa::controles {
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::solicitudes {

// The three area fields with their name labels, placed in rows `fila` to `fila + 2` of the grid
// layout: a direction with sub-directions enables and restricts the sub-direction field, one
// without enables the department field; the department's look-up is restricted to the
// direction; Esc leaving the direction or sub-direction closes the window.
class FiltroAreaSMS : public QObject {
    Q_OBJECT
public:
    FiltroAreaSMS(QWidget* ventana, QGridLayout* rejilla, int fila);

    controles::sText* txtClaveDire = nullptr;
    controles::sText* txtClaveSubDire = nullptr;
    controles::sText* txtClaveDepa = nullptr;
    controles::sLabel* lblNomTitDire = nullptr;
    controles::sLabel* lblNomTitSubDire = nullptr;
    controles::sLabel* lblNomTitDepa = nullptr;

    int Direccion() const;
    int Subdireccion() const;
    int Departamento() const;
    // The direction key was accepted.
    void CambioDireccion();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* ventana_;
};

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

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool llenando_ = false;
};

void RegistraFormaListadoSMS();

}  // namespace provexa::solicitudes
