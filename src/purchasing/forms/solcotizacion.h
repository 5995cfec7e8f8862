#pragma once
// SolCotizacion, "Solicitud de COTIZACION": the purchasing office types in a supplier's answer to
// a request for quotation, found by purchasing number, group and number: who quoted, currency,
// form of payment, remarks, date and time, the unit, brand, delivery days and price of each line,
// and the structured payment terms. The window keeps to the screen; the capture rules check,
// compute and save.

#include <QStyledItemDelegate>
#include <QWidget>
#include <array>
#include <memory>

#include "core/condiciones.h"
#include "purchasing/cotizacion_capturada.h"
#include "purchasing/llave_cotizacion.h"
#include "purchasing/teclas_captura.h"

class QRadioButton;
class QTableView;
class QVBoxLayout;

namespace provexa::ui {
class BtnBarra;
}
namespace provexa::controles {
class sButton;
class sCheck;
class sFrame;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::compras {

class ModeloCapturaCotizacion;

// The cell editor of the capture grid hands Enter and Right to the window, which moves the
// cursor as the key table says after the cell is committed.
class EditorCapturaCotizacion : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override;

signals:
    void Tecla(TeclaCaptura tecla);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

class SolCotizacion : public QWidget {
    Q_OBJECT
public:
    explicit SolCotizacion(QWidget* padre = nullptr);
    ~SolCotizacion() override;

    controles::sText* txtConsecutivo = nullptr;
    controles::sText* txtGRUPO = nullptr;
    controles::sText* txtNumero = nullptr;
    controles::sLabel* lblSolicitud = nullptr;
    controles::sLabel* lblClaveProveedor = nullptr;
    controles::sLabel* lblNombreProveedor = nullptr;
    controles::sLabel* lblFechaELAB = nullptr;
    std::array<QRadioButton*, 3> Option1{};  // 1 "Ordinaria", 2 "Urgente"
    std::array<controles::sText*, 6> txtDatos{};
    controles::sLabel* lblNombreTipoMoneda = nullptr;
    controles::sCheck* chkGenCuadro = nullptr;
    QTableView* FG = nullptr;
    controles::sLabel* lblSubTOTAL = nullptr;
    controles::sLabel* lblImpuesto = nullptr;
    controles::sLabel* lblTOTAL = nullptr;
    controles::sButton* btnFormaPago = nullptr;
    controles::sButton* btnIMPRIMIR = nullptr;
    ui::BtnBarra* BtnBarra1 = nullptr;

    // The payment-terms frame.
    controles::sFrame* fraFormaPago = nullptr;
    std::array<controles::sText*, 2> txtFormaPago{};
    std::array<controles::sLabel*, 2> lblFormaPago{};
    controles::sText* txtPorc = nullptr;
    controles::sText* txtImporte = nullptr;
    std::array<controles::sText*, 2> txtDias{};
    std::array<controles::sText*, 2> txtPeriodos{};
    controles::sFrame* fraSaldoRestante = nullptr;
    controles::sText* txtDetalleFormaPago = nullptr;
    controles::sText* txtMonedaFormaPago = nullptr;
    controles::sLabel* lblMonedaFormaPago = nullptr;
    controles::sButton* btnFormaPagoOK = nullptr;

    // Loads the quotation of the key (as the key fields do once accepted).
    void Carga(const LlaveCotizacion& llave);
    const ModeloCapturaCotizacion& Modelo() const { return *modelo_; }
    bool Cambiado() const { return cambiado_; }
    bool TerminosDefinidos() const { return terminosDefinidos_; }
    // Prints the quotation as it stands on the screen, saved or not.
    void Imprime();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The window's controls, top to bottom, each part with its handlers.
    void Construye();
    void ConstruyeLlave(QVBoxLayout* raiz);
    void ConstruyeProveedor(QVBoxLayout* raiz);
    void ConstruyeDatos(QVBoxLayout* raiz);
    void ConstruyeRejilla(QVBoxLayout* raiz);
    void ConstruyePie(QVBoxLayout* raiz);
    void ConstruyeTerminos();
    void ConstruyeBarra(QVBoxLayout* raiz);
    void ConectaConsecutivo();
    void ConectaGrupoYNumero();
    void NuevaCaptura();
    // The quotation read (`hay`) shown, or the screen cleared for none.
    void Leida(bool hay);
    void MuestraCotizacion();
    void MuestraTotales();
    void HabilitaBarra(bool v);
    void AplicaTeclaRejilla(const EfectoTecla& e);
    void PonCursor(int fila, int columna);
    bool ValidaYGuarda();
    // Asks whether to save the changes; false when the user wants to stay (the check failed).
    bool PreguntaGuardar();
    void Navega(Desplazamiento d);
    // The payment-terms frame.
    void LimpiaFormaPago();
    void MuestraTerminos();
    void LeeTerminos();
    void EligeFormaPago(int linea);
    void CambiaPorcentaje();
    void CambiaImporte();
    void AceptaTerminos();

    ModeloCapturaCotizacion* modelo_ = nullptr;
    EditorCapturaCotizacion* editor_ = nullptr;
    CotizacionCapturada cotizacion_;
    TerminosPago terminos_;
    bool cargada_ = false;
    bool cargando_ = false;
    bool cambiado_ = false;
    bool totalesExcedidosAvisados_ = false;  // the blank totals were told
    bool terminosDefinidos_ = false;
    bool escribiendoTerminos_ = false;  // a value written by the advance steps starts no other step
    // A toolbar button is being pressed with the mouse: the purchasing-number field then neither
    // checks its value nor starts a new capture, so the button is never held back by it.
    bool barraPresionada_ = false;
    bool exentoMarca_ = false;
    int decimales_ = 2;
};

void RegistraSolCotizacion();

namespace textos::captura {
inline const QString kCaption = QStringLiteral("Solicitud de COTIZACION");
inline const QString kAyudaMoneda = QStringLiteral("Indique la clave del tipo de moneda  1-99");
inline const QString kAyudaHora = QStringLiteral("Hora en que se recibió la cotización");
inline const QString kAyudaConsecutivo = QStringLiteral("Número del consecutivo asignado por compras");
// The help line of a lines-grid column while its cell is edited; empty for the others.
QString AyudaColumnaCaptura(int columna);
}  // namespace textos::captura

}  // namespace provexa::compras
