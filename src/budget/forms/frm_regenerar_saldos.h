#pragma once
// frmRegenerarSaldos: regenerates the commitment ledger and the committed-budget tables for the
// account and cost centre typed in the level boxes (both empty: the whole ledger), with a
// progress bar; the form cannot be closed while a run is active.

#include <QList>
#include <QWidget>

class QLabel;
class QProgressBar;
class QGroupBox;

namespace provexa {

namespace controles {
class NewSkin;
class sButton;
class sLabel;
class sText;
}  // namespace controles

class frmRegenerarSaldos : public QWidget {
    Q_OBJECT
public:
    explicit frmRegenerarSaldos(QWidget* padre = nullptr);
    ~frmRegenerarSaldos() override;

    // The run of btnAceptar.
    void Regenera();
    bool Procesando() const { return procesando_; }

    controles::NewSkin* NewSkin1 = nullptr;
    QList<controles::sText*> sText2;
    QList<controles::sText*> CentroCosto;
    controles::sLabel* sLblCuenta = nullptr;
    controles::sLabel* sLblCCosto = nullptr;
    QGroupBox* frProceso = nullptr;
    QProgressBar* PBMenu = nullptr;
    controles::sLabel* lblProceso = nullptr;
    controles::sLabel* lblCuenta = nullptr;
    controles::sLabel* lblCCosto = nullptr;
    controles::sLabel* lblPartida = nullptr;
    controles::sButton* btnAceptar = nullptr;
    controles::sButton* sbtnSalir = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Habilita(bool si);
    void LimpiaProgreso();

    bool procesando_ = false;
    bool cajasCCosto_ = true;  // the cost-centre boxes may be used
};

}  // namespace provexa
