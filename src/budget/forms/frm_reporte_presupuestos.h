#pragma once
// frmReportePresupuestos: the budget report workbook of the accounts and cost centres filtered
// level by level (lists and ranges such as 1,3,5-9, remembered per user), fitted to the pages
// given, saved in the program folder and opened in the spreadsheet application.

#include <QList>
#include <QWidget>

class QLabel;

namespace provexa {

namespace controles {
class NewSkin;
class sButton;
class sText;
}  // namespace controles

class frmReportePresupuestos : public QWidget {
    Q_OBJECT
public:
    explicit frmReportePresupuestos(QWidget* padre = nullptr);
    ~frmReportePresupuestos() override;

    // btnImprimir: builds and saves the workbook; its file, or "" when none was written.
    QString GenerarReportePresupuestos();

    controles::NewSkin* Encabezado1 = nullptr;
    QList<controles::sText*> sText2;
    QList<QLabel*> lblCuenta;
    QList<controles::sText*> CentroCosto;
    QList<QLabel*> lblCCosto;
    controles::sText* txtAlto = nullptr;
    controles::sText* txtAncho = nullptr;
    controles::sButton* btnImprimir = nullptr;
    controles::sButton* btnSalir = nullptr;
    // Whether the saved workbook is opened in the spreadsheet application (off in tests).
    bool abreLibro = true;

private:
    bool ocupado_ = false;
};

}  // namespace provexa
