#pragma once
// frmEntSolicPago, "Entrada por compra en parcialidades": a stored purchase receipt shown as the
// receipt window shows it, read-only, to mark it with a payment request ("Grabar") when it
// delivers only part of its order, or to remove the mark ("Cancelar"). The rules are the
// receipts' (solicitud_pago_entrada); the window holds the loading mark and the pending flag.

#include <QWidget>
#include <array>
#include <memory>

#include "accountinglink/contexto_sesion.h"
#include "catalogs/rejilla_datos.h"
#include "inventory/forms/vista_entrada.h"
#include "inventory/receipts/rejilla_facturas.h"
#include "inventory/receipts/solicitud_pago_entrada.h"

class QCheckBox;
class QRadioButton;

namespace provexa::controles {
class sButton;
class sFrame;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::catalogos {
class VistaRejilla;
}

namespace provexa::entradas {

// The figures under the grid (lblTCant, lblDescuento, SubTotal, Impuestos, TOTAL) are
// FigurasEntrada's.
class frmEntSolicPago : public QWidget, private AnfitrionFacturas, public FigurasEntrada {
    Q_OBJECT
public:
    explicit frmEntSolicPago(QWidget* padre = nullptr);
    ~frmEntSolicPago() override;

    std::array<controles::sText*, kCamposEntrada> rtxtbox1{};
    std::array<QRadioButton*, 2> Option1{};
    std::array<controles::sLabel*, 7> Label3{};
    controles::sLabel* lblProveedor = nullptr;
    controles::sLabel* lblReferencia = nullptr;
    controles::sFrame* Frame2 = nullptr;  // expenses
    catalogos::VistaRejilla* dtb = nullptr;
    controles::sFrame* fraFacturas = nullptr;
    catalogos::VistaRejilla* fgFacturas = nullptr;
    controles::sLabel* lblTotalFac = nullptr;
    controles::sLabel* lblNombreDirectorio = nullptr;
    controles::sButton* cmdAceptarFac = nullptr;
    QCheckBox* chkOrdenPagada = nullptr;
    controles::sText* txtFecha = nullptr;
    controles::sButton* cmdFacturas = nullptr;
    controles::sButton* btnOTRO = nullptr;
    controles::sButton* btnGRABAR = nullptr;
    controles::sButton* btnCancelar = nullptr;
    controles::sButton* btnSALIR = nullptr;

    catalogos::RejillaDatos& Rejilla() { return datos_; }
    // Leaving the folio field: the receipt of the folio typed, when it is a partial one.
    void SaleFolio();
    void MarcaSolicitud(bool marcada);  // chkOrdenPagada_Click
    void Grabar();
    void Cancelar();
    void Otro();
    void MuestraFacturas();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Construye();
    void Muestra(const EntradaParcial& p);
    void LimpiaPantalla();
    // The request date rule on the date typed: the date the field keeps. It may move the
    // session's process date (the supervisor's), so a handler makes its context after it.
    QDate FechaQueQueda() const;
    // The date kept is the one typed and the context's process date no longer comes after it;
    // false (the date set to today when `cambiaFecha`) when the request may not be written.
    bool FechaAceptada(const ContextoSesion& ctx, const QDate& queda, bool cambiaFecha);
    SolicitudPagoEntrada Solicitud() const;

    void MuestraTotal(const QString& total) override;
    void MuestraNombreDirectorio(const QString& nombre) override;
    QString NombreDirectorio(const FacturasEntrada& f, int factura, const QString& titulo) override;
    std::optional<std::pair<QString, QString>> BuscarDirectorio() override { return std::nullopt; }

    ConexionRef con_;
    PanelFacturasEntrada panelFacturas_;
    catalogos::RejillaDatos datos_;
    catalogos::RejillaDatos datosFacturas_;
    std::unique_ptr<RejillaFacturas> facturas_;
    std::optional<int64_t> version_;  // the version of the receipt loaded
    CifrasSolicitud cifras_;          // its figures the request records
    bool cargando_ = false;           // loading mark
    bool pendiente_ = false;          // pending flag
};

}  // namespace provexa::entradas
