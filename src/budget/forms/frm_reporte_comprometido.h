#pragma once
// frmReporteComprometido: prints, for a period, the official receipts and purchase orders that
// commit budget or that were exercised, by account and cost centre or as a plain list,
// filtered by account and cost-centre levels (lists and ranges such as 1,3,5-9).

#include <QList>
#include <QWidget>

class QGroupBox;
class QLabel;
class QRadioButton;

namespace provexa {

namespace controles {
class NewSkin;
class sButton;
class sText;
}  // namespace controles

class frmReporteComprometido : public QWidget {
    Q_OBJECT
public:
    explicit frmReporteComprometido(QWidget* padre = nullptr);
    ~frmReporteComprometido() override;

    // btnIMPRIMIR.
    void ImprimirComprometido();

    controles::NewSkin* NewSkin1 = nullptr;
    controles::sText* txtFechaINI = nullptr;
    controles::sText* txtFechaFIN = nullptr;
    QRadioButton* OptComprometido = nullptr;
    QRadioButton* optEjecido = nullptr;
    QGroupBox* frOrdenado = nullptr;
    QList<QRadioButton*> opOrdenado;
    QList<controles::sText*> sTxtCuenta;
    QList<QLabel*> lblCuenta;
    QList<controles::sText*> sTxtCentroCosto;
    QList<QLabel*> lblCCosto;
    controles::sButton* btnIMPRIMIR = nullptr;
    controles::sButton* btnSALIR = nullptr;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void PreparaCajas(const QList<controles::sText*>& cajas, int tipo, const QString& prefijo, bool filtraTeclas);

    bool imprimiendo_ = false;
};

}  // namespace provexa
