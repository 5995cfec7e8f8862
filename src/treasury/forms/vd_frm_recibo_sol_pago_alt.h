#pragma once
// VDfrmReciboSolPagoAlt, "RECIBO OFICIAL": the official receipt window. It opens on a new receipt
// with a folio reserved for this workstation, moves through the stored receipts with the record
// toolbar, loads a typed folio, and switches the capture modes (F9, F8, F7 in the reference
// field). Without an accounting database configured it does not stay open; without the
// accounting connection it stays open without account boxes, grid layout or folio.

#include <QDate>
#include <QList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "catalogs/rejilla_datos.h"
#include "core/sesion.h"
#include "treasury/recibos/lineas_recibo.h"
#include "treasury/recibos/modos_captura.h"
#include "treasury/forms/ventana_recibo.h"
#include "treasury/recibos/carga_recibo.h"
#include "treasury/recibos/ejercido_recibo.h"
#include "treasury/recibos/guarda_recibo.h"
#include "treasury/recibos/recibo.h"
#include "treasury/recibos/rejilla_facturas_recibo.h"
#include "treasury/recibos/rejilla_lineas_recibo.h"
#include "treasury/recibos/rejilla_retenciones_recibo.h"

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace provexa::controles {
class NewSkin;
class sButton;
class sFrame;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::ui {
class ActivacionVentana;
class BotonMultiEstilo;
class BtnBarra;
}  // namespace provexa::ui

namespace provexa::catalogos {
class VistaRejilla;
}

namespace provexa::recibos {

// Rows of the grids (the heading rows are the grid's own headings).
constexpr int kRenglonesLineas = 28;
constexpr int kRenglonesRetenciones = 5;

class VDfrmReciboSolPagoAlt : public VentanaRecibo,
                              private AnfitrionLineasRecibo,
                              private AnfitrionFacturasRecibo,
                              private AnfitrionRetencionesRecibo {
    Q_OBJECT
public:
    explicit VDfrmReciboSolPagoAlt(QWidget* padre = nullptr);
    ~VDfrmReciboSolPagoAlt() override;

    // False when the window refused to open (no accounting database configured).
    bool Preparada() const { return preparada_; }

    controles::sText* cboTipo = nullptr;
    QList<controles::sText*> txtCtaProveedor, txtCtaGastosXComprobar, txtCtaIVA;
    controles::sLabel* lblCuentaProveedor = nullptr;
    controles::sLabel* lblGastosXComprobar = nullptr;
    controles::sLabel* lblTituloGastosXComprobar = nullptr;
    controles::sLabel* lblCuentaIVA = nullptr;
    controles::sLabel* lblTituloCuentaIVA = nullptr;
    controles::sLabel* lblTituloImporteIVA = nullptr;
    controles::sText* txtImporteIVA = nullptr;
    controles::sLabel* lblCuenta = nullptr;  // the account name of the lines grid
    controles::sLabel* lblCCosto = nullptr;
    controles::sLabel* lblCuentaCentroCosto = nullptr;  // the name of the key cell just left
    controles::sLabel* lblMeta = nullptr;
    controles::sLabel* lblActividad = nullptr;
    controles::sLabel* lblTOTAL = nullptr;
    controles::sLabel* lblTotalRet = nullptr;
    controles::sLabel* lblTotalFac = nullptr;
    controles::sLabel* lblNombreDirectorio = nullptr;
    controles::sLabel* lblCuentaRet = nullptr;  // the retentions grid's caption
    controles::sButton* cmdFacturas = nullptr;
    controles::sButton* cmdRetenciones = nullptr;
    QWidget* fraPrincipal = nullptr;  // everything but the record toolbar: disabled under the invoices
    controles::sFrame* fraFacturas = nullptr;
    controles::sButton* cmdAceptarFac = nullptr;
    controles::sFrame* fraRetenciones = nullptr;
    catalogos::VistaRejilla* FG = nullptr;
    catalogos::VistaRejilla* fgFacturas = nullptr;
    catalogos::VistaRejilla* fgRetenciones = nullptr;
    ui::BotonMultiEstilo* btnIMPRIMIR = nullptr;

    catalogos::RejillaDatos& Lineas() { return *lineas_; }
    catalogos::RejillaDatos& Retenciones() { return *retenciones_; }
    catalogos::RejillaDatos& Facturas() { return *facturas_; }
    // The lines grid's events (none without the accounting connection).
    RejillaLineasRecibo* EventosLineas() { return eventosLineas_.get(); }
    RejillaFacturasRecibo& EventosFacturas() { return *eventosFacturas_; }
    // The heading over each column of the lines grid (its first heading row).
    const QStringList& GruposLineas() const { return gruposLineas_; }

    // Form state.
    QString EstatusRecibo;

    // GUARDAR: the checks, then the save; a new receipt only after it was stored.
    void Guarda() override;
    // "Relación de Facturas": the invoices over the budget lines, the rest of the receipt disabled
    // until "Aceptar"; `fila` the invoice row made current.
    void AbreFacturas(int fila = 0);
    void CierraFacturas();
    // Leaving the folio field.
    void SaleFolio() override;
    // A key in the reference field (F9, F8, F7 as the handlers number them).
    void TeclaReferencia(int tecla);

    // The header fields as their handlers run them.
    void ValidaTipo();
    void CambioNivelCuenta(QList<controles::sText*>& cajas, controles::sLabel* nombre, int nivel);
    void CambioDato(int i);
    void TeclaDato(int i, int* tecla);
    int TipoSeleccionado() const;

    void LimpiaPantalla() override;
    void HabilitaCaptura(bool habilita);
    // `lblTOTAL` again from the lines, the retentions and the VAT amount.
    void ActualizaTotal();
    // The accounts search of the lines grid (F3).
    void BuscaCuenta();
    // Loads a stored receipt by folio or reference; false when none was found or the read failed.
    bool CargarRecibo(int32_t folio, const QString& referencia);

protected:
    bool CargaFolio(int32_t folio) override { return CargarRecibo(folio, QString()); }
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The window built in steps, top to bottom.
    void Construye();
    QGridLayout* ConstruyeEncabezado();
    QGridLayout* ConstruyeEjercido();
    controles::sFrame* ConstruyeLineas();
    controles::sFrame* ConstruyeRetenciones();
    void ConstruyeFacturas();
    QHBoxLayout* ConstruyePie();
    // Once the masks are read: the account boxes and the grids' layout.
    void ConstruyeCuentas(const QString& mascara);
    void ConstruyeRejillas(const QString& mascaraCuenta, const QString& mascaraCCosto);
    void Conecta();
    void AlActivarse(bool activa);
    void AjustaAnchosLineas();
    PantallaRecibo LeePantalla() const;
    void MuestraRecibo(const Recibo& r) override;
    ResultadoCancelacion CancelaCargado() override;
    void PonFocoChequeo(const ChequeoRecibo& c);
    void LineasGananFoco();
    void ColocaFacturas();
    // GUARDAR while CAMBIO is on: the exercised data taken off.
    void QuitaEjercido(const PantallaRecibo& p, bool baja);

    // What the lines grid asks of the window.
    int TipoDelRecibo() const override { return TipoSeleccionado(); }
    int MesRecibo() const override;
    const EstadoModos& ModosRecibo() const override { return modos_; }
    QString TextoRetenciones() const override;
    QString TextoImporteIva() const override;
    void MuestraNombresLinea(const DecisionMovimiento& d) override;
    void MuestraTotalRecibo(const QString& total) override;
    std::optional<QString> BuscaCuentaLinea() override;
    void FocoLineas() override;

    // What the invoices grid asks of the window.
    void MuestraTotalFacturas(const QString& total) override;
    void MuestraNombreDirectorio(const QString& nombre) override;
    void MuestraAyudaFactura(const QString& ayuda) override;
    std::optional<std::pair<QString, QString>> BuscarDirectorio() override;

    // What the retentions grid asks of the window.
    void MuestraCuentaRetencion(const QString& nombre) override;
    void MuestraTotalRetenciones(const QString& total) override;
    void FocoRetenciones() override;

    std::unique_ptr<catalogos::RejillaDatos> lineas_;
    std::unique_ptr<catalogos::RejillaDatos> retenciones_;
    std::unique_ptr<catalogos::RejillaDatos> facturas_;
    std::unique_ptr<RejillaLineasRecibo> eventosLineas_;
    std::unique_ptr<RejillaFacturasRecibo> eventosFacturas_;
    std::unique_ptr<RejillaRetencionesRecibo> eventosRetenciones_;
    QStringList gruposLineas_;
    std::optional<int64_t> versionCargada_;  // the row version of the receipt loaded
    bool preparada_ = false;
    ConfiguracionLineas lineasCfg_;
    QDate fechaRecordada_;     // the receipt date when its field got the focus
    bool conCuentas_ = false;
    controles::sFrame* marcoLineas_ = nullptr;  // where the invoices frame opens  // the accounting connection was there at opening
    bool liberado_ = false;    // the reservations and the connection were released at closing
    std::unique_ptr<ui::ActivacionVentana> activacion_;
};

namespace textos {
inline const QString kSinContabilidad = QStringLiteral(
    "NO EXISTE el registro de CONTABILIDAD o no se ha definido la BASE DE DATOS de Vantrel, entre a DATOS GENERALES - "
    "EMPRESA y registre la base de datos...");
inline const QString kCuentaNoExiste = QStringLiteral("La cuenta especificada no existe");
inline const QString kCambioFecha =
    QStringLiteral("Esta cambiando la fecha, se borraran todos los detalles. ¿Desea continuar?");
inline const QString kSinMascara =
    QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta");
}  // namespace textos

}  // namespace provexa::recibos
