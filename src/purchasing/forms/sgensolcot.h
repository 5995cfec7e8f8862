#pragma once
// SGenSolCOT, "Generación de SOLICITUDES de COTIZACION": the purchasing office sends an
// authorised ordinary or urgent request to up to six suppliers. The purchasing queue opens it
// with the request number; the window loads the request, takes the suppliers and the lines to
// quote, stores the quotations, prints a page for each and, when asked, writes their workbooks.
// Contract and assigned requests are refused; their buttons hand the request to the request form.

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "core/forms/registro_formas.h"
#include "purchasing/carga_cotizacion.h"
#include "purchasing/cursor_cotizacion.h"
#include "purchasing/documento_cotizacion.h"

class QRadioButton;
class QTableView;

namespace provexa::controles {
class sButton;
class sCheck;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::compras {

class ModeloLineasCotizacion;

class SGenSolCOT : public QWidget, public FormaConContexto {
    Q_OBJECT
public:
    explicit SGenSolCOT(QWidget* padre = nullptr);
    ~SGenSolCOT() override;

    static constexpr int kProveedores = 6;

    controles::sText* txtConsecutivo = nullptr;
    controles::sLabel* lblConsecCOMPRAS = nullptr;
    controles::sText* txtGRUPO = nullptr;
    std::array<QRadioButton*, 3> Option1{};  // 1 "Ordinaria", 2 "Urgente"
    std::array<controles::sText*, kProveedores + 1> txtProveedor{};  // 1 to 6
    std::array<controles::sLabel*, kProveedores + 1> lblNombreProveedor{};
    controles::sCheck* chkExcel = nullptr;
    QTableView* FG = nullptr;
    controles::sButton* btnGENERAR = nullptr;
    controles::sButton* btnMODIFICAR = nullptr;
    controles::sButton* btnASIGNAR = nullptr;
    controles::sButton* btnVerSMS = nullptr;
    controles::sButton* btnEsCONTRATO = nullptr;
    controles::sButton* btnSALIR = nullptr;
    controles::sButton* btnOTRO = nullptr;

    // The request handed in by the purchasing queue: loaded when it is not the one shown.
    void AplicaDespuesDeMostrar(const ContextoApertura& contexto) override;
    // Loads the request whose number the field holds.
    void CargaSolicitud();
    // The generate button's work after its confirmation.
    void GeneraSolicitudesCotizacion();
    // The workbooks of the last generation; each one is opened. The files written, by their
    // full names.
    QStringList GenerarArchivos();

    const ModeloLineasCotizacion& Modelo() const { return *modelo_; }
    // The request loaded, if any.
    const std::optional<SolicitudACotizar>& Solicitud() const { return solicitud_; }
    // How a written workbook is opened (tests replace it).
    std::function<void(const QUrl&)> abreArchivo;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Construye();
    void Limpia();
    void SaleProveedor(int k);
    void ValidaProveedor(int k, bool* cancelar);
    void HabilitaRejilla();
    void RevisaSeleccion();
    // The generate button follows the lines: enabled once they are complete, else disabled with
    // the reason as its tip.
    void ActualizaGenerar();
    void Mueve(TeclaCotizacion tecla);
    void PonCursor(int fila, int columna);
    int UltimaLinea() const;
    void Generar();
    void Modificar();
    void Entrega(bool contrato, bool alFrente);
    std::vector<int32_t> Proveedores() const;

    ModeloLineasCotizacion* modelo_ = nullptr;
    std::optional<SolicitudACotizar> solicitud_;
    int32_t direccion_ = 0;
    bool dandoAltaProveedor_ = false;  // SWDandoAltaProv
    // The supplier field whose catalogue search is open: the leave of another supplier field
    // meanwhile is ignored once.
    int buscandoEn_ = 0;
    std::optional<DocumentosCotizacion> documentos_;
};

void RegistraSGenSolCOT();

namespace textos::cotizacion {
inline const QString kCaption = QStringLiteral("Generación de SOLICITUDES de COTIZACION");
inline const QString kConfirmaGenerar = QStringLiteral(
    "Verifique que todos los datos estén correctos para generar e imprimir la SOLICITUD DE COTIZACION, todo está correcto ?");
inline const QString kTituloVerifique = QStringLiteral("VERIFIQUE");
inline const QString kProveedorObligatorio =
    QStringLiteral("Debe de especificar el proveedor para generar la SOLICITUD DE COTIZACION...");
inline const QString kTituloProveedor = QStringLiteral("PROVEEDOR");
inline const QString kProveedorNoExiste = QStringLiteral("El Proveedor %1 no está dado de alta, desea darlo de ALTA ? ");
inline const QString kAyudaConsecutivo = QStringLiteral("Número del consecutivo de la SOLICITUD DE MATERIALES Y SERVICIOS");
inline const QString kAyudaProveedor = QStringLiteral("Indique la clave del Proveedor 1-99999.");
inline const QString kAyudaMarca = QStringLiteral(
    "Indique si el producto se va a cotizar, oprima la barra espaciadora o haga click con el mouse para marcar/desmarcar");
}  // namespace textos::cotizacion

}  // namespace provexa::compras
