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
#include "treasury/forms/marco_recibo.h"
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

// Fields of txtDato.
namespace datoant {
constexpr int kReferencia = 0, kUnidadResp = 1, kConcepto = 2, kNombre = 3, kFecha = 4, kBeneficiario = 5,
              kNivel1 = 6, kNivel2 = 7, kNivel3 = 8, kPoliza = 9, kTipoPoliza = 10, kFechaEjercido = 11;
constexpr int kCampos = 12;
}  // namespace datoant

// The grid's lines on a new receipt.
constexpr int kRenglonesAnterior = 8;

class VDfrmReciboSolPago : public QWidget, private AnfitrionLineasAnterior {
    Q_OBJECT
public:
    explicit VDfrmReciboSolPago(QWidget* padre = nullptr);
    ~VDfrmReciboSolPago() override;

    controles::NewSkin* NewSkin1 = nullptr;
    controles::sText* txtFolio = nullptr;
    std::array<controles::sText*, datoant::kCampos> txtDato{};
    QCheckBox* chkEjercer = nullptr;
    controles::sLabel* lblCuenta = nullptr;
    controles::sLabel* lblCCosto = nullptr;
    controles::sLabel* lblTOTAL = nullptr;
    controles::sLabel* lblTipo = nullptr;
    controles::sLabel* lblComprometido = nullptr;
    controles::sLabel* lblActualizado = nullptr;
    controles::sLabel* lblBaja = nullptr;
    controles::sLabel* lblAnterior = nullptr;
    controles::sLabel* lblSaldos = nullptr;
    controles::sFrame* fraContrasena = nullptr;
    QLineEdit* txtContrasena = nullptr;
    controles::sButton* btnAceptarContra = nullptr;
    catalogos::VistaRejilla* FG = nullptr;
    ui::BtnBarra* BARRA = nullptr;

    catalogos::RejillaDatos& Lineas() { return *lineas_; }
    RejillaLineasReciboAnterior& EventosLineas() { return *eventos_; }

    // Form state.
    bool ReciboNuevo = false;
    bool CambioEjercido = false;
    bool Cancelando = false;
    bool CuentaAcoplada = false;
    int32_t PolizaAnterior = 0;
    QString TipoPolAnterior;
    QDate FechaEjercidoAnterior;
    const EstadoModos& Modos() const { return modos_; }

    // The authorisation key a negative amount asks for; tests replace it.
    std::function<bool(const QString& folio)> PideAutorizacion;

    // The toolbar's actions.
    void Alta();
    void Guarda();
    void EliminarRecibo();
    void Cambio();
    void Navega(RepositorioRecibos::Accion accion);
    void Cerrar();
    // Leaving the folio field.
    void SaleFolio();
    // F9 or F8 in the reference field.
    void TeclaReferencia(int tecla);
    void AceptaContrasena();
    // A changed value accepted in txtDato(i).
    void CambioDato(int i);
    void LimpiaPantalla();
    void HabilitaCaptura(bool habilita);
    bool CampoConValor(controles::sText* campo);
    // A stored receipt by folio, or by its reference when that is not 0; false when none is shown.
    bool CargarRecibo(int32_t folio, int32_t referencia);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Construye();
    void Conecta();
    void EntraDato(int i);
    void CambioNivel(int nivel);
    void AplicaModos(const EventoModos& evento);
    void MuestraModos();
    void MuestraEstatus(const EstatusRecibo* estatus);
    void MuestraRecibo(const Recibo& r);
    void LiberaFolios();
    int32_t FolioEnPantalla() const;
    QDate FechaDe(int i) const;
    QStringList Niveles() const;
    PantallaAnterior LeePantalla() const;
    void PonFoco(FocoAnterior foco);
    void QuitaEjercido(const PantallaAnterior& p);
    bool AcopladaNivel1() const;

    // What the grid asks of the window.
    EncabezadoLineasAnterior EncabezadoLineas() const override;
    const EstadoModos& ModosLineas() const override { return modos_; }
    bool CancelandoLineas() const override { return Cancelando; }
    bool LineasEditables() const override { return capturaHabilitada_; }
    bool PermiteAgregarLinea() const override;
    QString TituloLineas() const override { return windowTitle(); }
    void MuestraNombreLinea(const QString& nombre) override;
    void MuestraTotalLineas(const QString& total) override;
    void FocoGuardar() override;
    void FocoLineas() override;

    ConexionRef con_;
    RepositorioRecibos repo_;
    std::unique_ptr<catalogos::RejillaDatos> lineas_;
    std::unique_ptr<RejillaLineasReciboAnterior> eventos_;
    ConfiguracionAnterior cfg_;
    EstadoModos modos_;
    MarcasRecibo marcas_;
    bool capturaHabilitada_ = true;
    bool liberado_ = false;
    bool cargando_ = false;             // the loader fills the fields: their handlers wait
    std::optional<Recibo> reciboCargado_;  // the stored receipt on screen
};

}  // namespace provexa::recibos
