#pragma once
// The concentrate windows: frmGenerarConcentradoSol ("Concentrado de Solicitudes de MATERIALES y
// SERVICIOS") lists the candidate requests, processes the ones marked "Incluir" into a product
// summary against the stock, prints it and generates the concentrate; frmCancelacionConcentradoSMS
// cancels a concentrate and frmImpresionConcentradoSMS prints one, both by its folio. What they
// decide and store lives in requests/concentrado_solicitudes and requests/listado_solicitudes.

#include <QList>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "requests/colas_solicitudes.h"
#include "requests/concentrado_solicitudes.h"

class QGridLayout;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;

namespace provexa::controles {
class sButton;
class sCheck;
class sFrame;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::solicitudes {

class FiltroAreaSMS;

class frmGenerarConcentradoSol : public QWidget {
    Q_OBJECT
public:
    explicit frmGenerarConcentradoSol(QWidget* padre = nullptr);
    ~frmGenerarConcentradoSol() override;

    std::array<controles::sCheck*, 6> Check1{};  // types 1 to 5
    controles::sText* txtFechaINI = nullptr;
    controles::sText* txtFechaFIN = nullptr;
    controles::sText* txtHoraINI = nullptr;
    controles::sText* txtHoraFIN = nullptr;
    FiltroAreaSMS* Area = nullptr;
    controles::sText* txtClavePERSONA = nullptr;
    controles::sLabel* lblPERSONA = nullptr;
    controles::sText* txtAgrupador = nullptr;
    controles::sLabel* lblNomAgrupador = nullptr;
    QTableWidget* FG = nullptr;
    controles::sLabel* lblSolicitudes = nullptr;
    controles::sButton* btnListar = nullptr;
    controles::sButton* btnPROCESAR = nullptr;
    controles::sButton* btnSALIR = nullptr;
    controles::sFrame* fraSeleccion = nullptr;
    QTableWidget* fgProductos = nullptr;
    controles::sButton* btnImprimir = nullptr;
    controles::sButton* btnCancelar = nullptr;
    controles::sButton* btnGenerar = nullptr;
    controles::sText* txtConsecutivo = nullptr;

    // "Ver Solicitudes": every press runs the query.
    void Listar();
    // "Procesar": the summary of the requests marked "Incluir"; they stay the set generated.
    void Procesar();
    // The product listing.
    void ImprimirListado();
    // "Generar".
    void Generar();
    // Marks or unmarks the candidate row (0 for the first) in "Incluir".
    void MarcaIncluir(int fila, bool incluir);
    // The folios marked "Incluir", in grid order.
    QList<int32_t> Incluidas() const;
    // Double-click on a candidate row: its products in a balloon.
    void VerProductos(int fila);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The options (types, dates, attendant), the grids, the foot and the handlers.
    void ConstruyeTipos(QGridLayout* go);
    void ConstruyeFechas(QGridLayout* go);
    void ConstruyeAtencion(QGridLayout* go);
    void ConstruyeRejillas(QVBoxLayout* raiz);
    void ConstruyePie(QVBoxLayout* raiz);
    void ConectaControles();
    void LimpiaProductos();
    std::vector<ProductoConcentrado> ProductosDeRejilla() const;

    std::vector<FilaCola> filas_;
    std::optional<FiltroListado> filtroListado_;  // the filters of the listing shown
    QList<int32_t> procesadas_;  // the set frozen by the last processing
    bool listadoImpreso_ = false;
    QStackedWidget* pila_ = nullptr;
};

// Cancellation (`cancelacion` true) or printout of a concentrate by its folio.
class VentanaFolioConcentrado : public QWidget {
    Q_OBJECT
public:
    controles::sText* txtConsecutivo = nullptr;
    controles::sLabel* lblFechaCaptura = nullptr;
    controles::sLabel* lblObservaciones = nullptr;
    controles::sButton* btnPROCESAR = nullptr;  // cancellation window
    controles::sButton* btnIMPRIMIR = nullptr;  // printing window
    controles::sButton* btnSALIR = nullptr;

    // The folio check of leaving the field; true when the folio is a concentrate.
    bool RevisaFolio();
    // "Procesar" of the cancellation window.
    void Cancelar();
    // "Imprimir" of the printing window.
    void Imprimir();

protected:
    VentanaFolioConcentrado(bool cancelacion, QWidget* padre);

private:
    double NumeroEscrito() const;  // the field's numeric value
    int32_t Folio() const;          // the folio once the check accepted it
    bool cancelacion_;
};

class frmCancelacionConcentradoSMS : public VentanaFolioConcentrado {
    Q_OBJECT
public:
    explicit frmCancelacionConcentradoSMS(QWidget* padre = nullptr);
};

class frmImpresionConcentradoSMS : public VentanaFolioConcentrado {
    Q_OBJECT
public:
    explicit frmImpresionConcentradoSMS(QWidget* padre = nullptr);
};

// Registers the three concentrate windows and the request list in the form registry.
void RegistraFormasConcentrado();

}  // namespace provexa::solicitudes
