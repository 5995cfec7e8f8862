#pragma once
// frmReporteRequisicionesporCuenta: prints what one warehouse issued against the budget in a
// period, day by day and account by account, filtered by the first four account levels.

#include <QList>
#include <QWidget>

class QComboBox;

namespace provexa {

namespace controles {
class NewSkin;
class sButton;
class sText;
}  // namespace controles

class frmReporteRequisicionesporCuenta : public QWidget {
    Q_OBJECT
public:
    explicit frmReporteRequisicionesporCuenta(QWidget* padre = nullptr);
    ~frmReporteRequisicionesporCuenta() override;

    // btnIMPRIMIR.
    void Imprime();

    controles::NewSkin* NewSkin1 = nullptr;
    QComboBox* CboAlmacen = nullptr;
    controles::sText* txtFechaINI = nullptr;
    controles::sText* txtFechaFIN = nullptr;
    QList<controles::sText*> sTxtCuenta;
    QList<controles::sText*> sTxtCentroCosto;  // shown; the report sets no condition from them
    controles::sButton* btnIMPRIMIR = nullptr;
    controles::sButton* btnSALIR = nullptr;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool imprimiendo_ = false;
};

}  // namespace provexa
