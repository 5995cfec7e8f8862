#pragma once
// The frame the order follow-up windows share: the order folio and its check, the order's
// header (purchasing number, quotation, warehouse, request, supplier, type options), the
// read-only grid of its lines with the three totals, the clearing of the window and "Otro" /
// "Salir". Each window adds its action (SCancOrdenCOMPRA, SFechaLiberacionOC, SDefineOCPagada,
// SReimprimeOC).
//
// Showing the order once it is found is the loader's work (CargaOrden, one per window, set with
// EstableceCargaOrden): it reads `Documento`, fills the header labels and hands the lines to
// MuestraRenglones, which works out the totals.

#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "purchasing/carga_orden_seguimiento.h"
#include "purchasing/forms/cabeza_orden.h"
#include "purchasing/seguimiento_orden.h"

class QGridLayout;
class QHBoxLayout;
class QRadioButton;
class QTableWidget;

namespace provexa {
class cCuerpoDetalle;
}

namespace provexa::compras {

class MarcoSeguimientoOC : public QWidget, public CamposCabezaOrden {
    Q_OBJECT
public:
    using Ventana = seguimiento::VentanaSeguimiento;
    static constexpr int kColumnasFG = 14;

    ~MarcoSeguimientoOC() override;

    Ventana Tipo() const { return ventana_; }

    // The loader of a window's order (CargaOrden); called with the order loaded in `Documento`
    // and the grid emptied.
    using CargadorOrden = std::function<void(MarcoSeguimientoOC&)>;
    static void EstableceCargaOrden(Ventana ventana, CargadorOrden cargador);

    controles::sText* txtOrdenCompra = nullptr;
    controles::sText* TxtCONSECUTIVO = nullptr;
    controles::sText* txtGRUPO = nullptr;
    controles::sText* txtNUMERO = nullptr;
    controles::sLabel* lblCotizacion = nullptr;
    controles::sLabel* lblFechaOrdenCompra = nullptr;
    std::array<QRadioButton*, 6> Option1{};  // 1..5 the request types
    controles::sButton* btnOTRO = nullptr;  // not in the reprint window
    controles::sButton* btnSALIR = nullptr;
    cCuerpoDetalle* Documento = nullptr;

    // For the loader: the order's lines into the grid (those with a quantity above 0, in
    // order), then CalculaTotales; and an option painted as the order's.
    void MuestraRenglones(std::vector<seguimiento::RenglonOrden> renglones);
    void MarcaOpcion(std::array<QRadioButton*, 6>& grupo, int indice);
    void MarcaOpcion(std::array<QRadioButton*, 3>& grupo, int indice);
    // For the loader: the order as loaded, which the window's actions act on (cleared with the
    // window).
    void GuardaOrden(seguimiento::OrdenSeguimiento orden) { orden_ = std::move(orden); }
    const std::optional<seguimiento::OrdenSeguimiento>& OrdenCargada() const { return orden_; }

    // The frame's procedures.
    bool ValidaFolio();   // the folio field's check; false keeps the focus there
    void CargaFolio();    // the order of the folio into the window (the field left)
    void LimpiaPantalla();
    void LimpiaGrid();
    void CalculaTotales();
    void Otro();
    void Salir();

    QString DatosBITdeOC() const { return seguimiento::DatosBITdeOC(renglones_); }
    const std::vector<seguimiento::RenglonOrden>& Renglones() const { return renglones_; }
    const seguimiento::TotalesOrden& Totales() const { return totales_; }
    int RenglonesMostrados() const { return int(renglones_.size()); }
    QString EstatusOrden() const { return estatus_; }
    int32_t Folio() const;
    bool Cargando() const { return cargando_; }

signals:
    // The order shown changed (loaded or cleared).
    void OrdenMostrada(bool hayOrden);

protected:
    MarcoSeguimientoOC(Ventana ventana, const QString& titulo, const QString& nombre, QWidget* padre);

    // The window's own action button, placed before "Otro".
    void PonAccion(controles::sButton* boton);
    // A row of the window's own controls under the header.
    QHBoxLayout* ZonaPropia() const { return zonaPropia_; }

    // What each window adds.
    // The folio's order as read by the folio check, found with or without lines: false refuses
    // it (the window has told why) and the focus stays in the folio.
    virtual bool AceptaFolio(const seguimiento::FolioValidado&) { return true; }
    // After the loader, for an order not cancelled: false refuses it (the window has told why
    // and cleared itself); nothing else follows.
    virtual bool AceptaCargada() { return true; }
    virtual void TrasCargar() {}           // after the loader, for an order accepted
    virtual void AlCancelada() {}          // a cancelled order was loaded (after the warning)
    virtual void LimpiaPropios() {}        // LimpiaPantalla's step for the window's controls
    // "Otro" (salir false) or "Salir": a pending change is asked about; false stops.
    virtual bool AntesDeDejar(bool salir) { return true; }

    void closeEvent(QCloseEvent* e) override;

    controles::sButton* accion_ = nullptr;
    bool cambiado_ = false;
    bool buscando_ = false;

private:
    void Construye(const QString& titulo);
    void DatosNuevos(long codigo);
    // The paid window and the payment request load at once and clear themselves after "Otro".
    bool ComoPagada() const { return ventana_ == Ventana::Pagada || ventana_ == Ventana::SolicitudPago; }
    void MuestraRenglon(int fila, const seguimiento::RenglonOrden& r);

    Ventana ventana_;
    std::vector<seguimiento::RenglonOrden> renglones_;
    seguimiento::TotalesOrden totales_;
    std::optional<seguimiento::OrdenSeguimiento> orden_;
    QString estatus_;
    QHBoxLayout* zonaPropia_ = nullptr;
    QHBoxLayout* botones_ = nullptr;
    bool cargando_ = false;
    bool primeraEntrada_ = true;
    bool validado_ = false;  // the change check accepted the folio on this exit
};

}  // namespace provexa::compras
