#pragma once
// VDfrmReciboSolPago, "RECIBO OFICIAL": the earlier official receipt window. A narrower header
// whose budget account's first three levels sit under "Cuenta:", a fixed nine-column budget
// grid, two capture modes (F9 ANTERIOR, F8 SALDOS INICIALES) and the record toolbar; it saves,
// loads, exercises and cancels receipts in the same tables as VDfrmReciboSolPagoAlt.

#include <QDate>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "catalogs/rejilla_datos.h"
#include "core/sesion.h"
#include "treasury/forms/ventana_recibo.h"
#include "treasury/recibos/modos_captura.h"
#include "treasury/recibos/recibo.h"
#include "treasury/recibos/recibo_anterior.h"
#include "treasury/recibos/rejilla_lineas_recibo_anterior.h"

class QCheckBox;
class QLineEdit;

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

namespace provexa::catalogos {
class VistaRejilla;
}

namespace provexa::recibos {

// The header account's three levels among the fields of txtDato.
namespace datoant {
constexpr int kNivel1 = 6, kNivel2 = 7, kNivel3 = 8;
}  // namespace datoant

// The grid's lines on a new receipt.
constexpr int kRenglonesAnterior = 8;

class VDfrmReciboSolPago : public VentanaRecibo, private AnfitrionLineasAnterior {
    Q_OBJECT
public:
    explicit VDfrmReciboSolPago(QWidget* padre = nullptr);
    ~VDfrmReciboSolPago() override;

    controles::sLabel* lblCuenta = nullptr;
    controles::sLabel* lblCCosto = nullptr;
    controles::sLabel* lblTOTAL = nullptr;
    catalogos::VistaRejilla* FG = nullptr;

    catalogos::RejillaDatos& Lineas() { return *lineas_; }
    RejillaLineasReciboAnterior& EventosLineas() { return *eventos_; }

    // Form state.
    bool CuentaAcoplada = false;


    // The toolbar's actions.
    void Guarda() override;
    // Leaving the folio field.
    void SaleFolio() override;
    // F9 or F8 in the reference field.
    void TeclaReferencia(int tecla);
    // A changed value accepted in txtDato(i).
    void CambioDato(int i);
    void LimpiaPantalla() override;
    void HabilitaCaptura(bool habilita);
    // A stored receipt by folio, or by its reference when that is not 0; false when none is shown.
    bool CargarRecibo(int32_t folio, int32_t referencia);

protected:
    bool CargaFolio(int32_t folio) override { return CargarRecibo(folio, 0); }
    void closeEvent(QCloseEvent* e) override;

private:
    void Construye();
    void Conecta();
    void EntraDato(int i);
    void CambioNivel(int nivel);
    void MuestraRecibo(const Recibo& r) override;
    ResultadoCancelacion CancelaCargado() override;
    QStringList Niveles() const;
    PantallaAnterior LeePantalla() const;
    void PonFoco(FocoAnterior foco);
    void QuitaEjercido(const PantallaAnterior& p);
    bool AcopladaNivel1() const;

    // What the grid asks of the window.
    EncabezadoLineasAnterior EncabezadoLineas() const override;
    const EstadoModos& ModosRecibo() const override { return modos_; }
    void MuestraNombreLinea(const QString& nombre) override;
    void MuestraTotalLineas(const QString& total) override;
    void FocoLineas() override;

    std::unique_ptr<catalogos::RejillaDatos> lineas_;
    std::unique_ptr<RejillaLineasReciboAnterior> eventos_;
    ConfiguracionAnterior cfg_;
    bool liberado_ = false;
    bool cargando_ = false;             // the loader fills the fields: their handlers wait
};

}  // namespace provexa::recibos
