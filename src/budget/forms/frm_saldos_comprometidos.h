#pragma once
// frmSaldosComprometidos: the available-budget enquiry. The user filters accounts and cost
// centres level by level (lists and ranges such as 1,3,5-9), gives a month, runs the enquiry
// into the grid (it may be stopped) and prints it in detail or as a summary; the filter can be
// remembered per user.

#include <QList>
#include <QWidget>
#include <vector>

#include "budget/presupuesto_disponible.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class QTableWidget;

namespace provexa {

namespace controles {
class NewSkin;
class sButton;
class sCheck;
class sLabel;
class sText;
}  // namespace controles

class frmSaldosComprometidos : public QWidget {
    Q_OBJECT
public:
    explicit frmSaldosComprometidos(QWidget* padre = nullptr);
    ~frmSaldosComprometidos() override;

    // btnGenerar and btnImprimir.
    void ConsultarPresupuestoDisponible();
    void Imprime();
    // chkRecordarUltimaConsulta: restores the stored filter, or empties every level box.
    void RecuerdaFiltro(bool recordar);

    controles::NewSkin* NewSkin1 = nullptr;
    QGroupBox* frCuentas = nullptr;
    QList<controles::sText*> sText2;
    QList<QLabel*> lblCuenta;
    QList<controles::sText*> CentroCosto;
    QList<QLabel*> lblCCosto;
    controles::sText* txtMesProceso = nullptr;
    controles::sText* txtAnoProceso = nullptr;
    QGroupBox* frOrdenado = nullptr;
    QRadioButton* opOrdenado0 = nullptr;
    QRadioButton* opOrdenado1 = nullptr;
    QTableWidget* FG = nullptr;
    controles::sCheck* chkRecordarUltimaConsulta = nullptr;
    controles::sCheck* chkResumen = nullptr;
    controles::sLabel* lblRegistros = nullptr;
    controles::sButton* btnGenerar = nullptr;
    controles::sButton* btnCancelar = nullptr;
    controles::sButton* btnImprimir = nullptr;
    controles::sButton* btnSalir = nullptr;

    const std::vector<RenglonDisponible>& Renglones() const { return renglones_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void PreparaCajas(const QList<controles::sText*>& cajas, int tipo, const QString& prefijo);
    static QString Clave(const QString& prefijo, int i);

    std::vector<RenglonDisponible> renglones_;
    bool detener_ = false;
    bool ocupado_ = false;
    bool cerrarAlTerminar_ = false;
};

}  // namespace provexa
