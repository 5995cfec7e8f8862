#pragma once
// "REQUISICIONES de ALMACEN": the warehouse requisition window, in its standard variant
// (frmREQUISICIONES) and its extended one (frmRequisicionesNueva, with the stock per warehouse
// beside the lines). Both are this one window over ControladorRequisicion; the variant decides
// the grid's layout and the rules that differ. The window shows what the controller holds and
// calls it from its handlers.

#include <QList>
#include <QWidget>
#include <array>
#include <memory>

#include "core/forms/registro_formas.h"
#include "inventory/requisitions/controlador_requisicion.h"
#include "inventory/requisitions/eventos_lineas_requisicion.h"
#include "inventory/requisitions/rutinas_proceso_requisicion.h"

class QGridLayout;
class QHBoxLayout;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;

namespace provexa::controles {
class NewSkin;
class sCheck;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::ui {
class ActivacionVentana;
class BtnBarra;
class BotonMultiEstilo;
}  // namespace provexa::ui

namespace provexa::catalogos {
class VistaRejilla;
}

namespace provexa::requisiciones {

class FrmRequisiciones : public QWidget, public FormaConContexto, public AnfitrionLineasRq {
    Q_OBJECT
public:
    explicit FrmRequisiciones(VarianteRequisicion variante, QWidget* padre = nullptr);
    ~FrmRequisiciones() override;

    controles::NewSkin* NewSkin1 = nullptr;
    QRadioButton* opcSALIDA = nullptr;
    QRadioButton* opcENTRADA = nullptr;
    controles::sLabel* slabel1 = nullptr;           // "Tipo de Salida:" / "Tipo de Entrada:"
    std::array<controles::sText*, 8> stxtCES{};     // members 0, 1, 2, 3, 6 and 7
    std::array<controles::sLabel*, 3> slblCES{};
    controles::sText* txtClaveDire = nullptr;
    controles::sLabel* lblNomTitDire = nullptr;
    controles::sText* txtClaveDepa = nullptr;
    controles::sLabel* lblNomTitDepa = nullptr;
    controles::sLabel* lblCuentaMayor = nullptr;
    controles::sText* txtCuentaMAYOR = nullptr;
    controles::sLabel* lblNomctas = nullptr;
    controles::sLabel* lblCentroCosto = nullptr;
    QList<controles::sText*> txtCentrodeCostos;
    controles::sText* txtReferencia = nullptr;
    controles::sText* txtOrdenCompra = nullptr;
    controles::sCheck* ChReqNoProcesadas = nullptr;
    controles::sLabel* MensajeALTA = nullptr;
    controles::sLabel* MensajeACTUALIZADA = nullptr;
    controles::sLabel* MensajeBAJA = nullptr;
    controles::sLabel* lblRenglones = nullptr;
    std::array<controles::sLabel*, 1> lblTCant{};
    controles::sLabel* TOTAL = nullptr;
    ui::BotonMultiEstilo* btnIMPRIMIR = nullptr;
    ui::BotonMultiEstilo* btnPROCESAR = nullptr;
    catalogos::VistaRejilla* Lineas = nullptr;  // "dtb" (standard) or "FG" (extended)
    QTableWidget* FgALMACEN = nullptr;          // extended: the stock per warehouse
    ui::BtnBarra* BtnBarra1 = nullptr;

    ControladorRequisicion& Controlador() { return *ctl_; }
    cCuerpoDetalle& Documento() { return ctl_->Documento; }
    // The lines grid's events (products, quantities, stock, Delete, the line commit).
    EventosLineasRq& EventosLineas() { return *eventos_; }
    // False when the window could not be prepared (it is not shown).
    bool Preparada() const { return preparada_; }

    // The activation steps; run when the window comes active from another window.
    void Form_Activate();
    // The plain user's flag is the opener's, before the first activation.
    void AplicaAntesDeMostrar(const ContextoApertura& contexto) override;

    // Entering the lines grid: the header checks before the lines are typed.
    void EntraLineas();

    // Grabar: the save, told in the status line when it stored the requisition.
    void Guarda();
    // Procesar: the requisition shown is processed through the window's routines.
    void btnPROCESAR_Click();
    RutinasProcesoRq& RutinasProceso() { return rutinasProceso_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The window built in steps, top to bottom.
    void Construye();
    void ConstruyeMiembros();
    QGridLayout* ConstruyeTipoYClaves();
    QGridLayout* ConstruyeArea();
    QGridLayout* ConstruyeFolio();
    QHBoxLayout* ConstruyeLineas();
    void ConstruyePie(QVBoxLayout* raiz);
    // The major account and cost-centre boxes as the accounting link asks.
    void AjustaEnlaceContable();
    void Conecta();
    void ConectaArea();
    void Muestra();
    void Enfoca(FocoRequisicion foco, int caja = 0);
    void BuscaClave(int miembro, bool porClave);
    void ValidaClave(int miembro, const QVariant& valor, bool* cancelar);

    // What the lines grid asks of the window.
    void MarcaCambio() override;
    void Refresca() override { Muestra(); }
    std::optional<QString> BuscaProducto(bool numerico, const QString& texto) override;
    void FocoABarra() override;
    void FocoATipo() override;
    void LineaAyuda(const QString& texto) override;
    bool NoProcesadas() const override;
    void MuestraAlmacenes(const std::optional<std::vector<QStringList>>& filas) override;
    void TooltipRejilla(const QString& texto) override;

    std::unique_ptr<ControladorRequisicion> ctl_;
    std::unique_ptr<EventosLineasRq> eventos_;
    bool preparada_ = false;
    bool descargada_ = false;
    std::unique_ptr<ui::ActivacionVentana> activacion_;
    RutinasProcesoRq rutinasProceso_;
};

}  // namespace provexa::requisiciones
